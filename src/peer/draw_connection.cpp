/*
 * Holds one drawing-server connection's state. The first complete line must be a login, whose name
 * is claimed case-insensitively in the shared DrawNames. Later lines are read as DRAW strokes and
 * turned into relay lines for everyone. Feed gathers replies, broadcasts and a close flag; once
 * closed, each later Feed only asks to close.
 */
#include "peer/draw_connection.h"

#include "platform/text_search.h"

namespace zorbit {
bool DrawNames::Claim(const std::string& name) { return lower_.insert(markup::LowerAscii(name)).second; }
void DrawNames::Release(const std::string& name) { lower_.erase(markup::LowerAscii(name)); }

DrawConnection::~DrawConnection() {
  // name_ is set only after a successful Claim, so a refused login releases nothing.
  if (!name_.empty()) names_.Release(name_);
}

DrawConnection::Output DrawConnection::Feed(std::string_view bytes) {
  Output out;
  if (closed_) {
    out.close = true;
    return out;
  }
  const bool ok = reader_.Feed(bytes, [&](std::string_view line) {
    // Once a line asks to close, the remaining lines of the same read are ignored.
    if (!out.close) Line(line, out);
  });
  if (!ok) out.close = true;
  // Closing is sticky: every later Feed returns close without reading.
  closed_ = out.close;
  return out;
}

void DrawConnection::Line(std::string_view line, Output& out) {
  if (name_.empty()) {
    const auto name = ReadLoginLine(line);
    if (!name) {
      out.close = true;
    } else if (!names_.Claim(*name)) {
      out.reply.emplace_back(kDrawNameInUse);
      out.close = true;
    } else {
      name_ = *name;
      out.reply.emplace_back(kDrawLoginOk);
    }
    return;
  }
  const DrawLine draw = ReadDrawLine(line);
  switch (draw.kind) {
    // Lines that are not DRAW lines are ignored and keep the connection.
    case DrawLine::kSkip: return;
    case DrawLine::kNotANumber: out.close = true; return;
    case DrawLine::kOutOfBounds:
      out.reply.emplace_back(kDrawOutOfBounds);
      out.close = true;
      return;
    case DrawLine::kStroke: out.broadcast.push_back(DrawRelayLine(name_, draw.stroke)); return;
  }
}

}  // namespace zorbit
