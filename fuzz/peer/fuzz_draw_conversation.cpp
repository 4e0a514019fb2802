// Plays a whole drawing game from arbitrary bytes: three players take turns
// sending chunks to their server connections (one DrawNames, as on the
// server's thread), the server's replies go back to the sender's client
// reader and every relay to every logged-in player's, as DrawServer writes
// them; a closed connection is replaced by a new one, and a hostile server
// may also send raw bytes to a client. Checks: no two logged-in players
// share a name, every relay names its sender and reads back to the same
// fields on the board, the clients read every relay as a stroke, and no
// reader keeps more than one line's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "peer/draw_connection.h"
#include "peer/draw_wire.h"
#include "platform/text_search.h"
#include "support/fuzz_check.h"

namespace {
using namespace zorbit;

constexpr std::size_t kPlayers = 3;

struct Player {
  std::unique_ptr<DrawConnection> server_side;
  DrawClientReader client;
  std::size_t relays_sent = 0;  // relay lines written to this client
  std::size_t strokes_read = 0;
};

void Deliver(Player& p, const std::vector<std::string>& lines, bool relays) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  const DrawClientReader::Read read = p.client.Feed(bytes);
  // Lines the server builds are shorter than the cap, so the client never
  // gives up on them.
  Check(read.ok);
  Check(p.client.buffered() == 0);
  p.strokes_read += read.strokes.size();
  if (relays) p.relays_sent += lines.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DrawNames names;
  Player players[kPlayers];
  for (Player& p : players) p.server_side = std::make_unique<DrawConnection>(names);

  std::size_t i = 0;
  while (i + 2 <= size) {
    const std::uint8_t op = data[i];
    const std::size_t length = data[i + 1];
    i += 2;
    const std::string_view chunk(reinterpret_cast<const char*>(data + i), std::min(length, size - i));
    i += chunk.size();
    Player& sender = players[op % kPlayers];

    if (op & 0x80) {
      // A hostile server writes raw bytes to this client: it reads them
      // within its bound, whatever they are.
      DrawClientReader hostile;
      const DrawClientReader::Read read = hostile.Feed(chunk);
      Check(hostile.buffered() <= kMaxDrawLine + 1);
      for (const RelayedStroke& r : read.strokes)
        for (int v : {r.stroke.x1, r.stroke.y1, r.stroke.x2, r.stroke.y2}) Check(v >= kBoardMin && v <= kBoardMax);
      continue;
    }

    DrawConnection::Output out = sender.server_side->Feed(chunk);
    const std::string name = sender.server_side->name();
    Check(name.size() <= kMaxDrawName);
    for (const std::string& line : out.broadcast) {
      Check(!name.empty());
      Check(line.size() <= kMaxDrawLine);
      const auto relayed = ReadRelayLine(line);
      Check(relayed.has_value());
      Check(relayed->name == name);
      const Stroke& s = relayed->stroke;
      for (int v : {s.x1, s.y1, s.x2, s.y2}) Check(v >= kBoardMin && v <= kBoardMax);
      Check(DrawRelayLine(relayed->name, s) == line);
    }
    Deliver(sender, out.reply, false);
    if (!out.broadcast.empty()) {
      for (Player& p : players)
        if (p.server_side->logged_in()) Deliver(p, out.broadcast, true);
    }
    if (out.close) {
      // The connection ends; its name is free again for the next one.
      sender.server_side.reset();
      if (!name.empty()) {
        Check(names.Claim(name));
        names.Release(name);
      }
      sender.server_side = std::make_unique<DrawConnection>(names);
    }

    for (std::size_t a = 0; a < kPlayers; ++a) {
      for (std::size_t b = a + 1; b < kPlayers; ++b) {
        const DrawConnection& x = *players[a].server_side;
        const DrawConnection& y = *players[b].server_side;
        if (x.logged_in() && y.logged_in()) Check(markup::LowerAscii(x.name()) != markup::LowerAscii(y.name()));
      }
    }
  }
  for (const Player& p : players) Check(p.strokes_read == p.relays_sent);
  return 0;
}
