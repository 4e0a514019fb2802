#pragma once
// Test doubles for the connections: a recording view, a recording sink
// that cuts packets like a dispatcher, and a scripted loopback peer.
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/connection/connection_manager.h"
#include "protocol/connection/connection_view.h"
#include "protocol/connection/packet_sink.h"

namespace zorbit::testing {

// Runs the event loop until `done` or the (generous) time-out; returns
// done(). A slow machine only makes a test slower, never red.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 15000);

class RecordingView : public ConnectionView {
 public:
  void SetStatusText(const std::string& text, StatusTone) override;
  void SetStatusBarColour(Rgb colour) override;
  void FadeStatusBar(Rgb target, int steps) override;
  void FadeStatusBarToScheme(int steps) override;
  void AppendChatLine(const std::string& text) override { lines.push_back(text); }
  bool ScrollOn() const override { return scroll_on; }
  void SetScrollOn(bool on) override;
  void ScrollChatToEnd() override { ++scrolls; }
  void PlaySound(const std::string& file) override { sounds.push_back(file); }
  void ShowLoginDialog() override { ++login_dialogs; }
  void StartTicker() override { events.push_back("ticker on"); }
  void StopTicker() override { events.push_back("ticker off"); }
  void ClearOnlineFriends() override { ++friends_cleared; }
  void SetInRoom(bool in_room) override { events.push_back(in_room ? "in room" : "not in room"); }
  void CountSent(std::int64_t n) override { sent += n; }
  void CountReceived(std::int64_t n) override { received += n; }

  bool HasLine(const std::string& text) const;

  std::vector<std::string> lines;
  std::vector<std::string> statuses;
  std::vector<std::string> events;  // colours, fades, ticker, in room
  std::vector<std::string> sounds;
  bool scroll_on = true;
  int scrolls = 0;
  int login_dialogs = 0;
  int friends_cleared = 0;
  std::int64_t sent = 0;
  std::int64_t received = 0;
};

// Cuts whole packets with the protocol's framing and records them; the
// rest goes to pending input, as the dispatchers do.
class RecordingSink : public PacketSink {
 public:
  void Dispatch(ConnectionMode mode, std::string_view bytes, std::string& pending) override;
  std::vector<std::string> packets;
  // Called for every packet (after it is recorded).
  std::function<void(std::string_view)> on_packet;
  int depth = 0;      // handlers running now
  int max_depth = 0;  // most handlers ever running at once
  int chunks = 0;
};

// A loopback server standing in for a chat server or a proxy. It accepts one
// client at a time, records what the client sends, and sends bytes in the
// read sizes asked for.
class ScriptedPeer {
 public:
  ScriptedPeer();
  quint16 port() const { return server_.serverPort(); }
  bool WaitForClient(int timeout_ms = 15000);
  // What the client has sent so far.
  const std::string& received() const { return received_; }
  bool WaitForReceived(std::size_t n, int timeout_ms = 15000);
  // Sends `bytes` as separate reads of the given sizes (the last size
  // repeats; 0 or none: all at once), waiting after each until `view` has
  // counted it as received so that every piece is one read of the client.
  // The client handles a read in the event that counts it, so once Send
  // returns everything sent has been handled. A piece that does not arrive
  // fails the test.
  void Send(std::string_view bytes, const RecordingView& view,
            std::vector<std::size_t> sizes = {});
  // Sends without waiting.
  void SendRaw(std::string_view bytes);
  void Close();
  QTcpSocket* client() const { return client_; }

 private:
  QTcpServer server_;
  QTcpSocket* client_ = nullptr;
  std::string received_;
};

// Servers of every role on 127.0.0.1 at `port`.
ServerConfig AllOn(quint16 port);

// Simple packets.
std::string YmsgPacket(std::uint16_t service, std::string_view payload);
std::string YchtPacket(std::uint32_t command, std::string_view payload);
std::string CrvnPacket(std::uint8_t command, std::string_view session, std::string_view payload);

// A connection that is connected to `peer` in `mode` and has reached its
// normal state (YMSG: the login answer has been read).
struct Rig {
  RecordingView view;
  RecordingSink sink;
  PacketLog log;
  ScriptedPeer peer;
  ConnectionManager conn{view, sink, log};
  // Connects and waits for the first packet; YMSG mode also answers it.
  void Open(ConnectionMode mode);
};

}  // namespace zorbit::testing
