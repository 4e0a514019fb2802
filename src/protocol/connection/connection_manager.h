#pragma once
// The four server connections `Ymsg`, `dhtml`, `YCHT` and `CRVN`: event-
// driven sockets on the user-interface thread. Opens the connection of a
// mode (directly or through an HTTP CONNECT tunnel), sends every outgoing
// packet (`SendPacket`), reads the received stream and hands whole packets
// to the mode's dispatcher, and reports connecting, connected, disconnect
// and socket errors through ConnectionView.
//
// Reading is not re-entrant: a packet handler that runs a nested event loop
// (a modal dialog) does not get dispatch run again underneath it. Bytes that
// arrive meanwhile wait, and are dispatched in order once it returns.
//
// Reading is sliced: one turn of the event loop hands the dispatcher about
// kDispatchSlice bytes of whole packets; the rest waits in order and goes
// on in the next turn (a queued call), so paints and input get through
// during a flood.
#include <QObject>
#include <QTcpSocket>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/connection/connection_view.h"
#include "protocol/connection/packet_log.h"
#include "protocol/connection/packet_sink.h"
#include "protocol/connection/server_config.h"
#include "protocol/packet_builders.h"
#include "protocol/session_id.h"
#include "state/connection_mode.h"

namespace zorbit {

// The settings the connections read (the main window copies them from the
// options: proxy tab, message sounds).
struct ConnectionOptions {
  bool proxy_on = false;
  std::string proxy_address = "127.0.0.1";
  std::string proxy_port = "80";
  bool message_sounds = false;
};

// What the first packet of a connection is built from.
struct LoginDetails {
  std::string own_id;    // `OwnId`
  std::string password;  // `Password` (CRVN login)
  std::string cookie;    // `Cookie` (DHTML and YCHT logins)
  std::string room;      // `CurrentRoom` (CRVN login)
};

class ConnectionManager : public QObject {
  Q_OBJECT
 public:
  // Received bytes kept undispatched (`PendingInput`, plus bytes waiting for
  // a handler to return) are capped at this size: a server that sends more
  // without it being dispatched is disconnected with a line in the chat
  // display. A whole packet is at most 65555 bytes, so only a long pause
  // of the chat display or a stuck handler comes near it.
  static constexpr std::size_t kMaxPendingInput = 8u << 20;
  // While `Paused` (the user selecting text in the display), whole room-line
  // packets are kept up to this many bytes, the newest ones: a flood during
  // a long pause costs lines the display would trim anyway, never the
  // connection. Every other packet is kept. The kept bytes are looked over
  // each time they have grown by kPausedCompactStep.
  static constexpr std::size_t kMaxPausedRoomBytes = 1u << 20;
  static constexpr std::size_t kPausedCompactStep = 2u << 20;
  // Received bytes handed to the dispatcher in one event-loop turn: the
  // turn ends at the first packet boundary at or after it (so at least one
  // packet goes through). Room lines cost some tens of microseconds each
  // through the incoming chain, so a slice of a few hundred lines keeps a
  // turn in the tens of milliseconds. Bytes that are not dispatched (the
  // pause collecting, stray bytes) do not count.
  static constexpr std::size_t kDispatchSlice = 64u << 10;
  // What a socket buffers ahead of the reading. While the reading is
  // behind, the rest waits in the system and then at the server (TCP flow
  // control) instead of piling up here.
  static constexpr qint64 kSocketReadBuffer = 256 << 10;

  // `ConnState`.
  static constexpr int kWaitingForProxy = 0;
  static constexpr int kLoginSent = 1;
  static constexpr int kLoginSent2 = 2;
  static constexpr int kLoggedIn = 3;

  ConnectionManager(ConnectionView& view, PacketSink& sink, PacketLog& log,
                    ServerConfig servers = ServerConfig{},
                    QObject* parent = nullptr);
  ~ConnectionManager() override;

  void SetOptions(const ConnectionOptions& options) { options_ = options; }
  const ConnectionOptions& options() const { return options_; }
  void SetServers(const ServerConfig& servers) { servers_ = servers; }
  const ServerConfig& servers() const { return servers_; }
  const std::string& crvn_address() const { return crvn_address_; }
  // The CRVN server found by the address look-up.
  void SetCrvnAddress(const std::string& address) { crvn_address_ = address; }
  // Replaces the random choice of host and port (tests).
  void SetRandom(RandomBelow random_below) { random_ = std::move(random_below); }
  // YMSG mode: the server's answer to the login request (the read that
  // arrives while `ConnState` is 1 or 2). `ConnState` becomes 3 after it.
  void SetLoginAnswerHandler(std::function<void(std::string_view)> handler) {
    login_answer_ = std::move(handler);
  }
  // `Closing`: set while shutting down; a disconnect then reports nothing.
  void SetClosing(bool closing) { closing_ = closing; }

  // The mode of the login dialog: the socket SendPacket writes to.
  ConnectionMode mode() const { return mode_; }
  void SetMode(ConnectionMode mode) { mode_ = mode; }

  // `Connect`: starts a connection attempt in `mode` (which becomes the
  // active mode).
  void Connect(ConnectionMode mode, const LoginDetails& login);
  // `SendPacket`: the single send path. An empty packet (a builder's
  // "nothing") sends nothing.
  void SendPacket(std::string_view bytes);
  // `Disconnect` (menu "Disconnect"): the chat logoff when there is a
  // session, clears the session and closes the `dhtml` and `YCHT` sockets.
  void Disconnect();
  // The chat logoff packet of the active mode when there is a session. It
  // leaves the room: the view gets SetInRoom(false) and the status text
  // "Left Chat Room..". A mode without a chat logoff sends and changes
  // nothing.
  void SendLogoff();
  // The chat keep-alive of the active mode, in YMSG mode also the messenger
  // keep-alive.
  void SendKeepAlive();
  // Closes all four sockets (shutdown).
  void CloseSockets();

  // Any of the four sockets connected.
  bool AnySocketOpen() const;
  // A connection attempt under way: a socket looking up or connecting, or
  // connected but still waiting for the proxy's answer.
  bool LoginInProgress() const;

  // `SessionId`, `OwnId` and the context every builder takes.
  SessionId& session() { return session_; }
  const SessionId& session() const { return session_; }
  const std::string& own_id() const { return login_.own_id; }
  PacketContext Context() const;

  int conn_state() const { return conn_state_; }
  void set_conn_state(int state) { conn_state_ = state; }
  // `SentBytes`: every byte handed to SendPacket.
  std::int64_t sent_bytes() const { return sent_bytes_; }
  const std::string& tunnel_request() const { return tunnel_request_; }

  // `PendingInput`.
  const std::string& pending_input() const { return pending_; }

  // `Paused`: while set, received bytes are only collected.
  bool paused() const { return paused_; }
  // Ending a pause tells how many room lines a flood cost it (see
  // kMaxPausedRoomBytes).
  void SetPaused(bool paused);
  // Resuming the chat display: clears `Paused` and dispatches what was
  // collected with the active mode's dispatcher, a slice now and the rest in
  // the next turns; an incomplete packet at the end stays in
  // `PendingInput`. Does nothing more while a dispatch is running (what was
  // collected goes out with the next read then).
  void ResumeDispatch();
  // The packet deconstructor: hands typed-in bytes to the YMSG dispatcher
  // as if received, without touching `PendingInput` (what the typed bytes
  // leave over is dropped). Returns false, dispatching nothing, while a
  // dispatch is running.
  bool DispatchTypedPacket(std::string_view bytes);

  // The sockets, by their established names.
  QTcpSocket& socket(ConnectionMode mode);
  QTcpSocket& Ymsg() { return *sockets_[0]; }
  QTcpSocket& dhtml() { return *sockets_[1]; }
  QTcpSocket& YCHT() { return *sockets_[2]; }
  QTcpSocket& CRVN() { return *sockets_[3]; }

 private:
  struct SocketState {
    bool error_reported = false;  // suppresses the disconnect that follows
    bool via_proxy = false;       // this attempt goes through the proxy
    bool tunnel_refused = false;
    std::string proxy_answer;     // collected until it can be judged
  };

  void OnStateChanged(ConnectionMode mode, QAbstractSocket::SocketState state);
  void OnConnected(ConnectionMode mode);
  void OnReadyRead(ConnectionMode mode);
  void OnDisconnected(ConnectionMode mode);
  void OnError(ConnectionMode mode, QAbstractSocket::SocketError error);

  // One entry into the reading from the event loop; the outermost gives
  // the turn its slice.
  class Turn;
  // Works through what waits (chunks kept back, then the sockets' bytes)
  // until the turn's slice is used up, and asks for another turn while
  // anything is left.
  void Pump();
  // Reads up to the rest of the slice from the first socket that has
  // bytes and processes them; false when no socket had any.
  bool ReadSome();
  bool MoreToRead() const;
  // Asks for a turn of reading (once until it runs).
  void PostContinuation();
  void ContinueReading();
  // What the server sent before a socket closed is handled before the
  // closing is reported.
  void DrainBeforeClose();

  // Reading steps for one received chunk.
  void ProcessChunk(ConnectionMode mode, std::string b, bool log = true);
  void ProcessProxyAnswer(ConnectionMode mode, const std::string& b);
  // Hands `b` to the dispatcher from each packet boundary in it: bytes that
  // do not start with the magic are dropped up to the next place a packet
  // may start, and what follows is dispatched at once, as often as needed.
  // An incomplete packet (or, before the login is done, anything) is left
  // in `PendingInput`. `normal`: the mode's normal state is reached; `log`:
  // the bytes handed over go to the packet log. Once the turn's slice is
  // used up, the bytes from the next packet boundary are kept back in
  // front of the deferred chunks.
  void DeliverStream(ConnectionMode mode, std::string b, bool normal, bool log);
  // Runs the dispatcher with the re-entrancy guard held; what it leaves
  // becomes `PendingInput`. False, leaving nothing, when a new connection
  // began meanwhile.
  bool RunDispatcher(ConnectionMode mode, std::string_view bytes);
  // Disconnects when the undispatched bytes exceed the cap; true then.
  bool OverCap(ConnectionMode mode);
  // Drops the oldest room-line packets kept while paused beyond
  // kMaxPausedRoomBytes (see there).
  void CompactPaused(ConnectionMode mode);
  void SendFirstPacket(ConnectionMode mode, bool straight);
  void WriteStraight(ConnectionMode mode, std::string_view bytes);
  SocketState& state(ConnectionMode mode) { return states_[Index(mode)]; }
  static std::size_t Index(ConnectionMode mode) { return static_cast<std::size_t>(mode); }

  ConnectionView& view_;
  PacketSink& sink_;
  PacketLog& log_;
  ServerConfig servers_;
  ConnectionOptions options_;
  RandomBelow random_;
  std::function<void(std::string_view)> login_answer_;

  std::array<QTcpSocket*, 4> sockets_{};
  std::array<SocketState, 4> states_{};
  ConnectionMode mode_ = ConnectionMode::kYmsg;
  LoginDetails login_;
  std::string crvn_address_;
  SessionId session_;
  int conn_state_ = kWaitingForProxy;
  std::int64_t sent_bytes_ = 0;
  std::string tunnel_request_;
  std::string pending_;
  bool paused_ = false;
  // Room lines dropped from what the pause kept, told on resuming; the kept
  // size at which they are looked over next.
  std::int64_t paused_dropped_ = 0;
  std::size_t compact_at_ = kPausedCompactStep;
  bool closing_ = false;
  bool quiet_close_ = false;  // Connect closing the old socket

  // Re-entrancy guard of the reading path.
  bool dispatching_ = false;
  // Received bytes not processed yet, in order: chunks that arrived while
  // a dispatch was running, and the rest of a chunk whose turn ended.
  struct DeferredChunk {
    ConnectionMode mode;
    std::string bytes;
    bool log = true;  // goes to the packet log when handed over
  };
  std::deque<DeferredChunk> deferred_;
  std::size_t deferred_bytes_ = 0;
  // Bytes the dispatcher may still get in this turn.
  std::size_t slice_left_ = 0;
  int turn_depth_ = 0;
  bool continuation_posted_ = false;
  // Bumped by Connect: a dispatch that began on an older connection does
  // not leave its remainder in `PendingInput`.
  std::uint64_t generation_ = 0;
};

}  // namespace zorbit
