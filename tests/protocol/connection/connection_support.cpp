/*
 * Test doubles for ConnectionManager. RecordingView turns every view call into strings and
 * counters, and RecordingSink cuts the bytes handed to Dispatch into whole frames and keeps them.
 * ScriptedPeer is a loopback TCP server that plays the chat server or the proxy. Bytes the peer
 * writes are read by the connection, counted through the view and handed to the sink. Send paces
 * itself on view.received, so the view it is given must be the one the connection reports to. The
 * packet builders make minimal YMSG, YCHT and CRVN frames, and Rig wires everything together; Open
 * runs before a test drives the connection.
 */
#include "connection_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "protocol/packet_frame.h"
#include "support/event_wait.h"

namespace zorbit::testing {
namespace {

// Gives six upper-case hex digits in red, green, blue order, so {255, 0, 16} gives "FF0010"; the
// 16-byte buffer leaves room for the terminator.
std::string Hex(Rgb c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.red, c.green, c.blue);
  return buf;
}

// Takes the low 16 bits of n, most significant byte first, so 300 gives bytes 0x01 0x2C; higher
// bits are masked off, so values above 65535 wrap.
std::string Be16(std::size_t n) {
  return {static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)};
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  return WaitFor(done, timeout_ms);
}

// The tone is ignored; only the text is kept, in call order.
void RecordingView::SetStatusText(const std::string& text, StatusTone) {
  statuses.push_back(text);
}
void RecordingView::SetStatusBarColour(Rgb colour) { events.push_back("colour " + Hex(colour)); }
void RecordingView::FadeStatusBar(Rgb target, int steps) {
  events.push_back("fade " + Hex(target) + " " + std::to_string(steps));
}
void RecordingView::FadeStatusBarToScheme(int steps) {
  events.push_back("fade scheme " + std::to_string(steps));
}
void RecordingView::SetScrollOn(bool on) {
  scroll_on = on;
  events.push_back(on ? "scroll on" : "scroll off");
}
bool RecordingView::HasLine(const std::string& text) const {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Any mode other than YCHT or CRVN is framed as YMSG. For example, bytes holding two whole packets
// and half of a third record two packets, and the half is left in pending for the next call.
void RecordingSink::Dispatch(ConnectionMode mode, std::string_view bytes, std::string& pending) {
  ++chunks;
  const WireProtocol p = mode == ConnectionMode::kYcht   ? WireProtocol::kYcht
                         : mode == ConnectionMode::kCrvn ? WireProtocol::kCrvn
                                                         : WireProtocol::kYmsg;
  for (;;) {
    const Frame f = NextFrame(p, bytes);
    if (f.status != FrameStatus::kWhole) break;
    packets.emplace_back(bytes.substr(0, f.length));
    // depth is raised around on_packet, so a handler that calls Dispatch again shows up as
    // max_depth 2; the view given to the handler points into bytes and is valid only during the
    // call.
    ++depth;
    max_depth = std::max(max_depth, depth);
    if (on_packet) on_packet(bytes.substr(0, f.length));
    --depth;
    bytes.remove_prefix(f.length);
  }
  // The loop stops at the first frame that is not whole; whatever remains, possibly nothing,
  // replaces pending.
  pending.assign(bytes);
}

// Port 0 lets the system pick a free loopback port, which port() then reports.
ScriptedPeer::ScriptedPeer() {
  server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
  QObject::connect(&server_, &QTcpServer::newConnection, [this] {
    // Each newly accepted socket replaces client_, and the read handler appends only while its
    // socket is still client_, so bytes from a replaced client are dropped.
    while (QTcpSocket* c = server_.nextPendingConnection()) {
      client_ = c;
      QObject::connect(c, &QIODevice::readyRead, [this, c] {
        const QByteArray d = c->readAll();
        if (c == client_) received_.append(d.constData(), static_cast<std::size_t>(d.size()));
      });
    }
  });
}

bool ScriptedPeer::WaitForClient(int timeout_ms) {
  return WaitUntil([this] { return client_ != nullptr; }, timeout_ms);
}

bool ScriptedPeer::WaitForReceived(std::size_t n, int timeout_ms) {
  return WaitUntil([this, n] { return received_.size() >= n; }, timeout_ms);
}

void ScriptedPeer::SendRaw(std::string_view bytes) {
  // Nothing is written until a client has been accepted; flush pushes the bytes out without
  // waiting for the event loop.
  if (!client_) return;
  client_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  client_->flush();
}

void ScriptedPeer::Send(std::string_view bytes, const RecordingView& view,
                        std::vector<std::size_t> sizes) {
  std::size_t i = 0;
  while (!bytes.empty()) {
    // The last size repeats, and 0 or a size past the end takes the rest. So 10 bytes with sizes
    // {3} go as 3, 3, 3 and 1, and with {4, 0} as 4 then 6.
    std::size_t n = sizes.empty() ? bytes.size() : sizes[std::min(i, sizes.size() - 1)];
    if (n == 0 || n > bytes.size()) n = bytes.size();
    // The target is taken from the client's own count before writing, so the wait ends only once
    // this piece has been read.
    const std::int64_t target = view.received + static_cast<std::int64_t>(n);
    SendRaw(bytes.substr(0, n));
    bytes.remove_prefix(n);
    ++i;
    // On a time-out the remaining bytes are not sent.
    if (!WaitUntil([&] { return view.received >= target; })) {
      ADD_FAILURE() << "the client did not read the " << n << " bytes sent";
      return;
    }
  }
}

void ScriptedPeer::Close() {
  if (client_) client_->disconnectFromHost();
}

ServerConfig AllOn(quint16 port) {
  ServerConfig c;
  // Both alternates of every role share one host and port, so whichever alternate the connection
  // picks reaches the peer.
  c.messenger = {{"127.0.0.1", "127.0.0.1"}, {port, port}};
  c.dhtml_chat = c.messenger;
  c.ycht_chat = c.messenger;
  c.crvn_host = "127.0.0.1";
  c.crvn_port = port;
  return c;
}

// Builds a 20-byte header: magic, four fixed bytes, payload length and service as big-endian
// 16-bit values, four zero bytes and four fixed bytes, then the payload.
std::string YmsgPacket(std::uint16_t service, std::string_view payload) {
  std::string p = "YMSG";
  p += std::string("\x00\x0B\x00\x00", 4);
  p += Be16(payload.size());
  p += Be16(service);
  p += std::string("\x00\x00\x00\x00", 4);
  p += std::string("\x01\x02\x03\x04", 4);
  p += payload;
  return p;
}

// Builds a 16-byte header: magic, four fixed bytes, the command as a big-endian 32-bit value, two
// zero bytes and the 16-bit payload length.
std::string YchtPacket(std::uint32_t command, std::string_view payload) {
  std::string p = "YCHT";
  p += std::string("\x00\x00\x01\x7D", 4);
  p += {static_cast<char>(command >> 24), static_cast<char>((command >> 16) & 0xFF),
        static_cast<char>((command >> 8) & 0xFF), static_cast<char>(command & 0xFF)};
  p += std::string("\x00\x00", 2);
  p += Be16(payload.size());
  p += payload;
  return p;
}

// Builds a 15-byte header: magic, four zero bytes, the session cut or zero-padded to four bytes
// ("ab" becomes "ab\0\0"), the 16-bit payload length and one command byte.
std::string CrvnPacket(std::uint8_t command, std::string_view session, std::string_view payload) {
  std::string p = "CRVN";
  p += std::string(4, '\0');
  std::string s(session);
  s.resize(4, '\0');
  p += s;
  p += Be16(payload.size());
  p += static_cast<char>(command);
  p += payload;
  return p;
}

void Rig::Open(ConnectionMode mode) {
  conn.SetServers(AllOn(peer.port()));
  conn.Connect(mode, LoginDetails{"me", "pw", "cookie", "room"});
  // The first bytes from the client are taken as its login; on a time-out the test fails and the
  // sink is left as it is.
  if (!peer.WaitForClient() || !WaitUntil([&] { return !peer.received().empty(); })) {
    ADD_FAILURE() << "the connection did not send its login";
    return;
  }
  if (mode == ConnectionMode::kYmsg) {
    // The login answer (a challenge); it is read as such, not dispatched.
    peer.Send(YmsgPacket(87, "challenge"), view);
    // Send returns only after the client has read the challenge, so the state can be checked at
    // once.
    EXPECT_EQ(conn.conn_state(), ConnectionManager::kLoggedIn);
  }
  // Packets from the opening are dropped, so tests see only what arrives afterwards.
  sink.packets.clear();
}

}  // namespace zorbit::testing
