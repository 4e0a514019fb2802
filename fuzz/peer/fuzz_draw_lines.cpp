// Feeds arbitrary bytes to the drawing game's line reader and one server
// connection, whole and cut into pieces (the first byte chooses the piece
// size), and checks what they promise: the same lines and replies however
// the bytes are cut, relayed strokes on the board, and relay lines that
// read back to the same fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "peer/draw_connection.h"
#include "peer/draw_wire.h"
#include "support/fuzz_check.h"

namespace {
using namespace zorbit;

struct Run {
  std::vector<std::string> reply, broadcast;
  bool close = false;
};

Run Drive(std::string_view bytes, std::size_t piece) {
  DrawNames names;
  DrawConnection c(names);
  Run run;
  for (std::size_t i = 0; i < bytes.size() && !run.close; i += piece) {
    auto out = c.Feed(bytes.substr(i, piece));
    run.reply.insert(run.reply.end(), out.reply.begin(), out.reply.end());
    run.broadcast.insert(run.broadcast.end(), out.broadcast.begin(), out.broadcast.end());
    run.close = out.close;
  }
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 11;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // Lines shorter than the cap: cutting does not change the verdict.
  const Run whole = Drive(bytes, bytes.size() + 1);
  const Run cut = Drive(bytes, piece);
  Check(whole.broadcast == cut.broadcast);
  Check(whole.reply == cut.reply);
  for (const std::string& line : whole.broadcast) {
    const auto relayed = ReadRelayLine(line);
    Check(relayed.has_value());
    const Stroke& s = relayed->stroke;
    for (int v : {s.x1, s.y1, s.x2, s.y2}) Check(v >= kBoardMin && v <= kBoardMax);
    Check(DrawRelayLine(relayed->name, s) == line);
  }
  if (const auto relayed = ReadRelayLine(bytes)) {
    for (int v : {relayed->stroke.x1, relayed->stroke.y1, relayed->stroke.x2, relayed->stroke.y2})
      Check(v >= kBoardMin && v <= kBoardMax);
  }
  return 0;
}
