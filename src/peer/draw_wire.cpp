/*
 * Implements both sides of the drawing protocol's text format. DrawLineReader cuts a byte stream
 * into CR LF lines under a length cap. The read functions parse LOGIN, DRAW and DRAWMSG lines, and
 * the builders write DRAW and DRAWMSG lines. The server refuses out-of-range coordinates, while
 * the client clamps relayed ones onto the board. DrawClientReader joins the line reader with relay
 * parsing for the client.
 */
#include "peer/draw_wire.h"

#include <algorithm>
#include <array>

#include "platform/file_case.h"

namespace zorbit {
namespace {

// With no blank, the whole line is the first word.
std::string_view FirstWord(std::string_view line) { return line.substr(0, line.find(' ')); }

// With no blank the rest is empty; any further blanks stay part of the rest.
std::string_view AfterFirstBlank(std::string_view line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
}

// Decimal digits with an optional "-", at most 10 digits.
std::optional<long long> Number(std::string_view t) {
  bool negative = false;
  if (!t.empty() && t.front() == '-') {
    negative = true;
    t.remove_prefix(1);
  }
  // At most 10 digits keeps the value below 10^10, well inside long long; an empty string or a
  // lone "-" is refused.
  if (t.empty() || t.size() > 10) return std::nullopt;
  long long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

// Inclusive range 1 to 500.
bool OnBoard(long long v) { return v >= kBoardMin && v <= kBoardMax; }

bool PlainWord(std::string_view w, std::size_t longest) {
  if (w.empty() || w.size() > longest) return false;
  return std::none_of(w.begin(), w.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Space, control bytes and DEL are refused; bytes above 0x7F are allowed.
    return u <= ' ' || u == 0x7F;
  });
}

}  // namespace

bool DrawLineReader::Feed(std::string_view bytes, const std::function<void(std::string_view)>& line) {
  if (failed_) return false;
  const auto fail = [this] {
    failed_ = true;
    partial_.clear();
    return false;
  };
  while (!bytes.empty()) {
    // A CR at the end of the last read and an LF at the start of this one.
    if (!partial_.empty() && partial_.back() == '\r' && bytes.front() == '\n') {
      partial_.pop_back();
      line(partial_);
      partial_.clear();
      bytes.remove_prefix(1);
      continue;
    }
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      // The extra byte leaves room for a trailing CR whose LF may come next, e.g. 512 bytes plus
      // CR makes 513 and is kept.
      if (partial_.size() + bytes.size() > kMaxDrawLine + 1) return fail();
      partial_.append(bytes);
      break;
    }
    // A finished line over 512 bytes fails even when it arrived whole in one read.
    if (partial_.size() + end > kMaxDrawLine) return fail();
    if (partial_.empty()) {
      // The line is passed straight from the read without copying.
      line(bytes.substr(0, end));
    } else {
      partial_.append(bytes.substr(0, end));
      line(partial_);
      partial_.clear();
    }
    // Skips the line and its CR LF.
    bytes.remove_prefix(end + 2);
  }
  return true;
}

DrawLine ReadDrawLine(std::string_view line) {
  DrawLine out;
  // "draw" is matched without regard to case; any other first word gives kSkip.
  if (!EqualsIgnoreCase(FirstWord(line), "draw")) return out;
  std::string_view rest = AfterFirstBlank(line);
  // A bare "DRAW" is skipped, not refused.
  if (rest.empty()) return out;
  std::array<long long, 4> v{};
  for (long long& value : v) {
    const std::size_t blank = rest.find(' ');
    // With no blank left, the rest is taken; a missing number is empty and refused, e.g. "DRAW 1 2
    // 3" gives kNotANumber.
    const auto n = Number(rest.substr(0, blank));
    if (!n) {
      out.kind = DrawLine::kNotANumber;
      return out;
    }
    value = *n;
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  }
  // The colour is one word (a colour name); anything else is refused.
  if (!std::all_of(v.begin(), v.end(), OnBoard) || !PlainWord(rest, kMaxColourWord)) {
    out.kind = DrawLine::kOutOfBounds;
    return out;
  }
  out.kind = DrawLine::kStroke;
  // After the bounds check every value lies in 1 to 500, so the casts to int keep them.
  out.stroke = Stroke{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                      static_cast<int>(v[3]), std::string(rest)};
  return out;
}

std::optional<std::string> ReadLoginLine(std::string_view line) {
  if (!EqualsIgnoreCase(FirstWord(line), "login")) return std::nullopt;
  const std::string_view name = AfterFirstBlank(line);
  if (name.empty() || name.size() > kMaxDrawName) return std::nullopt;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Unlike PlainWord, blanks may appear inside a name; only bytes below space and DEL refuse it.
    if (u < ' ' || u == 0x7F) return std::nullopt;
  }
  return std::string(name);
}

std::string DrawStrokeLine(const Stroke& s) {
  return "DRAW " + std::to_string(s.x1) + " " + std::to_string(s.y1) + " " + std::to_string(s.x2) + " " +
         std::to_string(s.y2) + " " + s.colour;
}

std::string DrawRelayLine(std::string_view name, const Stroke& s) {
  return "DRAWMSG " + std::string(name) + " " + std::to_string(s.x1) + " " + std::to_string(s.y1) + " " +
         std::to_string(s.x2) + " " + std::to_string(s.y2) + " " + s.colour;
}

std::optional<RelayedStroke> ReadRelayLine(std::string_view line) {
  // Matched with exact case, unlike the server's reading of LOGIN and DRAW.
  if (FirstWord(line) != "DRAWMSG") return std::nullopt;
  std::string_view rest = AfterFirstBlank(line);
  std::array<std::string_view, 5> tail;  // colour, y2, x2, y1, x1
  for (std::string_view& field : tail) {
    // Peels five fields from the end, e.g. "DRAWMSG ann lee 1 2 3 4 red" gives red, 4, 3, 2, 1 and
    // the name "ann lee"; fewer than five blanks give nullopt.
    const std::size_t blank = rest.rfind(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    field = rest.substr(blank + 1);
    rest = rest.substr(0, blank);
  }
  RelayedStroke out;
  out.name = std::string(rest);
  out.stroke.colour = std::string(tail[0]);
  std::array<int*, 4> targets{&out.stroke.y2, &out.stroke.x2, &out.stroke.y1, &out.stroke.x1};
  for (std::size_t i = 0; i < 4; ++i) {
    // Any non-numeric coordinate refuses the whole line; numbers off the board are clamped, e.g.
    // 900 becomes 500.
    const auto n = Number(tail[i + 1]);
    if (!n) return std::nullopt;
    *targets[i] = ClampToBoard(*n);
  }
  return out;
}

DrawClientReader::Read DrawClientReader::Feed(std::string_view bytes) {
  Read out;
  // ok is false once the line reader has failed, and stays false afterwards.
  out.ok = lines_.Feed(bytes, [&](std::string_view line) {
    // Every line, stroke or not, overwrites last, so it holds the read's final line.
    out.last = std::string(line);
    if (auto relayed = ReadRelayLine(line)) out.strokes.push_back(std::move(*relayed));
  });
  return out;
}

// E.g. -3 becomes 1 and 700 becomes 500.
int ClampToBoard(long long v) { return static_cast<int>(std::clamp<long long>(v, kBoardMin, kBoardMax)); }

}  // namespace zorbit
