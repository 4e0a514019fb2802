#include "protocol/connection/connection_manager.h"

#include <QString>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "protocol/connection/connection_texts.h"
#include "protocol/connection/proxy.h"
#include "protocol/connection/stream_resync.h"
#include "protocol/packet_frame.h"

namespace zorbit {
namespace {

constexpr int kFadeSteps = 30;

WireProtocol ProtocolOf(ConnectionMode mode) {
  switch (mode) {
    case ConnectionMode::kYcht: return WireProtocol::kYcht;
    case ConnectionMode::kCrvn: return WireProtocol::kCrvn;
    case ConnectionMode::kYmsg:
    case ConnectionMode::kDhtml: break;
  }
  return WireProtocol::kYmsg;
}

const char* ConnectingText(ConnectionMode mode) {
  switch (mode) {
    case ConnectionMode::kYcht: return conn_text::kConnectingYcht;
    case ConnectionMode::kCrvn: return conn_text::kConnectingCrvn;
    case ConnectionMode::kYmsg:
    case ConnectionMode::kDhtml: break;
  }
  return conn_text::kConnectingYmsg;
}

// The socket error as the Windows socket error number users know from the
// original platform's messages; Qt's own number where there is none.
int SocketErrorCode(QAbstractSocket::SocketError error) {
  using E = QAbstractSocket::SocketError;
  switch (error) {
    case E::ConnectionRefusedError: return 10061;
    case E::RemoteHostClosedError: return 10054;
    case E::HostNotFoundError: return 11001;
    case E::SocketAccessError: return 10013;
    case E::SocketResourceError: return 10055;
    case E::SocketTimeoutError: return 10060;
    case E::NetworkError: return 10050;
    case E::AddressInUseError: return 10048;
    case E::SocketAddressNotAvailableError: return 10049;
    default: return static_cast<int>(error);
  }
}

// Where the whole packets at the front of `b` reach `budget` bytes (at
// least one packet is taken), or b.size() when they end before that at
// bytes that are not a whole packet (the dispatcher keeps those).
std::size_t SliceEnd(WireProtocol protocol, std::string_view b, std::size_t budget) {
  std::size_t end = 0;
  do {
    const Frame f = NextFrame(protocol, b.substr(end));
    if (f.status != FrameStatus::kWhole) return b.size();
    end += f.length;
  } while (end < budget && end < b.size());
  return end;
}

}  // namespace

class ConnectionManager::Turn {
 public:
  explicit Turn(ConnectionManager& m) : m_(m) {
    if (m_.turn_depth_++ == 0) m_.slice_left_ = kDispatchSlice;
  }
  ~Turn() { --m_.turn_depth_; }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  ConnectionManager& m_;
};

ConnectionManager::ConnectionManager(ConnectionView& view, PacketSink& sink,
                                     PacketLog& log, ServerConfig servers,
                                     QObject* parent)
    : QObject(parent),
      view_(view),
      sink_(sink),
      log_(log),
      servers_(std::move(servers)),
      random_(DefaultRandom()) {
  for (std::size_t i = 0; i < sockets_.size(); ++i) {
    const auto mode = static_cast<ConnectionMode>(i);
    auto* s = new QTcpSocket(this);
    s->setReadBufferSize(kSocketReadBuffer);
    sockets_[i] = s;
    connect(s, &QAbstractSocket::stateChanged, this,
            [this, mode](QAbstractSocket::SocketState st) { OnStateChanged(mode, st); });
    connect(s, &QAbstractSocket::connected, this, [this, mode] { OnConnected(mode); });
    connect(s, &QIODevice::readyRead, this, [this, mode] { OnReadyRead(mode); });
    connect(s, &QAbstractSocket::disconnected, this, [this, mode] { OnDisconnected(mode); });
    connect(s, &QAbstractSocket::errorOccurred, this,
            [this, mode](QAbstractSocket::SocketError e) { OnError(mode, e); });
  }
  sockets_[0]->setObjectName(QStringLiteral("Ymsg"));
  sockets_[1]->setObjectName(QStringLiteral("dhtml"));
  sockets_[2]->setObjectName(QStringLiteral("YCHT"));
  sockets_[3]->setObjectName(QStringLiteral("CRVN"));
}

ConnectionManager::~ConnectionManager() {
  // Closing the sockets while this object goes away reports nothing.
  closing_ = true;
  quiet_close_ = true;
  for (QTcpSocket* s : sockets_) {
    s->disconnect(this);
    s->abort();
  }
}

QTcpSocket& ConnectionManager::socket(ConnectionMode mode) {
  return *sockets_[Index(mode)];
}

PacketContext ConnectionManager::Context() const {
  PacketContext ctx;
  ctx.mode = mode_;
  ctx.own_id = login_.own_id;
  ctx.session = session_;
  return ctx;
}

// ---------------------------------------------------------------- sending

void ConnectionManager::Connect(ConnectionMode mode, const LoginDetails& login) {
  mode_ = mode;
  login_ = login;
  // A new stream: nothing of the old one may be read as its beginning.
  ++generation_;
  pending_.clear();
  paused_dropped_ = 0;
  compact_at_ = kPausedCompactStep;
  deferred_.clear();
  deferred_bytes_ = 0;

  QTcpSocket& s = socket(mode);
  quiet_close_ = true;
  s.abort();
  quiet_close_ = false;
  SocketState& st = state(mode);
  st = SocketState{};

  const Endpoint server = ChooseEndpoint(servers_, mode, crvn_address_, random_);
  if (options_.proxy_on) {
    const std::uint16_t proxy_port = ParseProxyPort(options_.proxy_port);
    if (proxy_port == 0) {
      view_.AppendChatLine(conn_text::kBadProxyPort + options_.proxy_port);
      return;
    }
    view_.AppendChatLine(conn_text::kAttemptingProxy + options_.proxy_address + ":" +
                         options_.proxy_port + conn_text::kForConnectionWith +
                         server.host + conn_text::kOnPort + std::to_string(server.port));
    view_.AppendChatLine("");
    tunnel_request_ = BuildTunnelRequest(server.host, server.port);
    st.via_proxy = true;
    conn_state_ = kWaitingForProxy;
    s.connectToHost(QString::fromLatin1(options_.proxy_address), proxy_port);
  } else {
    view_.AppendChatLine(conn_text::kAttemptingConnection + server.host +
                         conn_text::kOnPort + std::to_string(server.port));
    s.connectToHost(QString::fromLatin1(server.host), server.port);
  }
  if (view_.ScrollOn()) view_.ScrollChatToEnd();
}

void ConnectionManager::SendPacket(std::string_view bytes) {
  if (bytes.empty()) return;
  sent_bytes_ += static_cast<std::int64_t>(bytes.size());
  if (!AnySocketOpen()) return;
  view_.CountSent(static_cast<std::int64_t>(bytes.size()));
  QTcpSocket& s = socket(mode_);
  if (s.state() == QAbstractSocket::ConnectedState)
    s.write(bytes.data(), static_cast<qint64>(bytes.size()));
  log_.LogPacket(bytes, PacketDirection::kOutgoing);
}

void ConnectionManager::WriteStraight(ConnectionMode mode, std::string_view bytes) {
  QTcpSocket& s = socket(mode);
  if (!bytes.empty() && s.state() == QAbstractSocket::ConnectedState)
    s.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void ConnectionManager::SendFirstPacket(ConnectionMode mode, bool straight) {
  const std::string packet = BuildConnectLogin(mode, login_.own_id, login_.password,
                                               login_.cookie, login_.room);
  if (straight)
    WriteStraight(mode, packet);
  else
    SendPacket(packet);
}

void ConnectionManager::Disconnect() {
  SendLogoff();
  session_.Clear();
  dhtml().disconnectFromHost();
  // YCHT has no chat logoff and no session id: the socket is the session.
  YCHT().disconnectFromHost();
}

void ConnectionManager::SendLogoff() {
  if (session_.empty()) return;
  const std::string logoff = BuildChatLogoff(Context());
  // A mode without a chat logoff leaves nothing: the client stays where it is.
  if (logoff.empty()) return;
  SendPacket(logoff);
  // The logoff leaves the room.
  view_.SetInRoom(false);
  view_.SetStatusText(conn_text::kLeftChatRoom, StatusTone::kNormal);
}

void ConnectionManager::SendKeepAlive() {
  const PacketContext ctx = Context();
  SendPacket(BuildChatKeepAlive(ctx));
  if (mode_ == ConnectionMode::kYmsg) SendPacket(BuildMessengerKeepAlive(ctx));
}

void ConnectionManager::CloseSockets() {
  for (QTcpSocket* s : sockets_) s->abort();
  // Nothing of the closed streams is dispatched any more.
  deferred_.clear();
  deferred_bytes_ = 0;
}

bool ConnectionManager::AnySocketOpen() const {
  for (const QTcpSocket* s : sockets_)
    if (s->state() == QAbstractSocket::ConnectedState) return true;
  return false;
}

bool ConnectionManager::LoginInProgress() const {
  for (const QTcpSocket* s : sockets_) {
    const auto st = s->state();
    if (st == QAbstractSocket::HostLookupState || st == QAbstractSocket::ConnectingState)
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- events

void ConnectionManager::OnStateChanged(ConnectionMode, QAbstractSocket::SocketState st) {
  if (st == QAbstractSocket::ConnectingState) view_.SetStatusBarColour(kYellow);
}

void ConnectionManager::OnConnected(ConnectionMode mode) {
  SocketState& st = state(mode);
  st.error_reported = false;
  conn_state_ = kWaitingForProxy;
  view_.ClearOnlineFriends();
  if (st.via_proxy) {
    st.proxy_answer.clear();
    st.tunnel_refused = false;
    WriteStraight(mode, tunnel_request_);
    return;
  }
  view_.StartTicker();
  if (mode != ConnectionMode::kYmsg) view_.FadeStatusBarToScheme(kFadeSteps);
  view_.SetStatusText(ConnectingText(mode), StatusTone::kNormal);
  conn_state_ = kLoginSent;
  // The DHTML and YCHT logins go straight to the socket.
  SendFirstPacket(mode, mode == ConnectionMode::kDhtml || mode == ConnectionMode::kYcht);
}

void ConnectionManager::OnDisconnected(ConnectionMode mode) {
  if (!quiet_close_ && !closing_) DrainBeforeClose();
  SocketState& st = state(mode);
  const bool error_reported = std::exchange(st.error_reported, false);
  if (quiet_close_ || closing_ || error_reported) {
    // Nothing to report (a new attempt closing the old socket, the
    // shutdown, or an error already shown), but the connection is over, and
    // with it the session: a session id left behind would make the next
    // login ignore the reply that completes it.
    session_.Clear();
    if (!closing_) view_.SetInRoom(false);
    return;
  }
  if (options_.message_sounds) view_.PlaySound(conn_text::kUhOhSound);
  view_.StopTicker();
  view_.FadeStatusBar(kOlive, kFadeSteps);
  if (!session_.empty()) SendPacket(BuildChatLogoff(Context()));
  view_.SetInRoom(false);
  session_.Clear();
  view_.ScrollChatToEnd();
  view_.SetStatusText(conn_text::kDisconnectedStatus, StatusTone::kNormal);
  view_.AppendChatLine(conn_text::kDisconnectedLine);
}

void ConnectionManager::OnError(ConnectionMode mode, QAbstractSocket::SocketError error) {
  // A peer closing is the disconnect event's to report.
  if (error == QAbstractSocket::RemoteHostClosedError || quiet_close_ || closing_) return;
  DrainBeforeClose();
  if (options_.message_sounds) view_.PlaySound(conn_text::kErrorSound);
  view_.StopTicker();
  view_.FadeStatusBar(kRed, kFadeSteps);
  view_.SetStatusText(conn_text::kErrorStatus + std::to_string(SocketErrorCode(error)),
                      StatusTone::kNormal);
  view_.AppendChatLine(conn_text::kErrorLine);
  view_.ShowLoginDialog();
  // Handled: the disconnect that may follow raises nothing further.
  state(mode).error_reported = true;
  view_.ScrollChatToEnd();
}

// ---------------------------------------------------------------- reading

void ConnectionManager::OnReadyRead(ConnectionMode mode) {
  if (dispatching_) {
    // A handler runs a nested event loop: what arrives waits for it to
    // return. Loop until the socket is empty, as bytes that arrive while
    // the loop runs raise no new read event of their own.
    QTcpSocket& s = socket(mode);
    for (;;) {
      const QByteArray data = s.readAll();
      if (data.isEmpty()) break;
      view_.CountReceived(data.size());
      deferred_bytes_ += static_cast<std::size_t>(data.size());
      deferred_.push_back({mode, std::string(data.constData(), static_cast<std::size_t>(data.size()))});
      if (OverCap(mode)) return;
    }
    return;
  }
  // The bytes are read in a turn of their own, after what waits: a read
  // event coming in the same pass of the event loop as that turn does not
  // add a second slice to it.
  PostContinuation();
}

void ConnectionManager::PostContinuation() {
  if (continuation_posted_) return;
  continuation_posted_ = true;
  QMetaObject::invokeMethod(this, &ConnectionManager::ContinueReading, Qt::QueuedConnection);
}

void ConnectionManager::ContinueReading() {
  continuation_posted_ = false;
  // Inside a handler's nested event loop nothing is dispatched; the reading
  // that runs the handler asks again when it returns.
  if (dispatching_) return;
  Turn turn(*this);
  Pump();
}

void ConnectionManager::Pump() {
  while (!dispatching_ && slice_left_ > 0) {
    if (!deferred_.empty()) {
      DeferredChunk chunk = std::move(deferred_.front());
      deferred_.pop_front();
      deferred_bytes_ -= chunk.bytes.size();
      ProcessChunk(chunk.mode, std::move(chunk.bytes), chunk.log);
      continue;
    }
    if (!ReadSome()) break;
  }
  if (!dispatching_ && MoreToRead()) PostContinuation();
}

bool ConnectionManager::ReadSome() {
  for (std::size_t i = 0; i < sockets_.size(); ++i) {
    QTcpSocket& s = *sockets_[i];
    if (s.bytesAvailable() <= 0) continue;
    const QByteArray data = s.read(static_cast<qint64>(std::min(slice_left_, kDispatchSlice)));
    if (data.isEmpty()) continue;
    view_.CountReceived(data.size());
    ProcessChunk(static_cast<ConnectionMode>(i),
                 std::string(data.constData(), static_cast<std::size_t>(data.size())));
    return true;
  }
  return false;
}

bool ConnectionManager::MoreToRead() const {
  if (!deferred_.empty()) return true;
  return std::any_of(sockets_.begin(), sockets_.end(),
                     [](const QTcpSocket* s) { return s->bytesAvailable() > 0; });
}

void ConnectionManager::DrainBeforeClose() {
  // A reading pass under way (or a handler's nested loop) goes on by
  // itself; the closing socket's buffer is at most kSocketReadBuffer.
  if (dispatching_ || turn_depth_ > 0) return;
  Turn turn(*this);
  slice_left_ = std::numeric_limits<std::size_t>::max();
  Pump();
}

void ConnectionManager::ProcessProxyAnswer(ConnectionMode mode, const std::string& b) {
  SocketState& st = state(mode);
  if (st.tunnel_refused) return;
  st.proxy_answer += b;
  const ProxyVerdict verdict = JudgeProxyAnswer(st.proxy_answer);
  if (verdict == ProxyVerdict::kIncomplete) return;
  // The answer's bytes are dropped, with any server bytes after them.
  st.proxy_answer.clear();
  st.proxy_answer.shrink_to_fit();
  if (verdict == ProxyVerdict::kRefused) {
    st.tunnel_refused = true;
    view_.AppendChatLine(conn_text::kProxyRefused);
    return;
  }
  if (mode != ConnectionMode::kYmsg) view_.FadeStatusBarToScheme(kFadeSteps);
  view_.SetStatusText(conn_text::kConnectingYmsg, StatusTone::kNormal);
  conn_state_ = kLoginSent;
  SendFirstPacket(mode, mode != ConnectionMode::kYmsg);
}

void ConnectionManager::ProcessChunk(ConnectionMode mode, std::string b, bool log) {
  // 2. The proxy's answer to the tunnel request.
  if (conn_state_ == kWaitingForProxy) {
    ProcessProxyAnswer(mode, b);
    return;
  }
  // 3.1 What waited goes in front.
  bool scroll_switched_off = false;
  if (!paused_ && !pending_.empty()) {
    if (view_.ScrollOn()) {
      view_.SetScrollOn(false);
      scroll_switched_off = true;
    }
    b.insert(0, pending_);
    pending_.clear();
  }
  // 3.2 While paused everything is only kept (room lines of a flood only
  // up to a bound).
  if (paused_) {
    pending_ += b;
    if (pending_.size() >= compact_at_) CompactPaused(mode);
    OverCap(mode);
    return;
  }
  // 3.3 YMSG: the answer to the login request.
  if (mode == ConnectionMode::kYmsg &&
      (conn_state_ == kLoginSent || conn_state_ == kLoginSent2)) {
    if (login_answer_) login_answer_(b);
    conn_state_ = kLoggedIn;
  }
  // 3.4 - 3.6 Whole packets to the dispatcher, finding the next packet
  // boundary after bytes that are not one.
  const bool normal = mode == ConnectionMode::kYmsg ? conn_state_ == kLoggedIn
                                                    : conn_state_ == kLoginSent;
  DeliverStream(mode, std::move(b), normal, log);
  // 3.5 YMSG: "Scroll" back on.
  if (scroll_switched_off && mode == ConnectionMode::kYmsg) view_.SetScrollOn(true);
}

void ConnectionManager::DeliverStream(ConnectionMode mode, std::string b, bool normal, bool log) {
  const WireProtocol protocol = ProtocolOf(mode);
  const std::string_view magic = LayoutOf(protocol).magic;
  // Each pass hands over the bytes from a packet boundary, or finds the
  // next boundary in bytes that do not start with the magic. Bytes kept
  // from a boundary are dispatched at once: the server may send nothing
  // more for a long time, and a whole packet must not wait for that.
  while (!b.empty()) {
    if (normal && b.starts_with(magic)) {
      if (mode == ConnectionMode::kCrvn && session_.empty()) session_.TakeFromCrvn(b);
      if (NextFrame(protocol, b).status != FrameStatus::kWhole) {
        // An incomplete packet waits for the rest.
        pending_ = std::move(b);
        OverCap(mode);
        return;
      }
      // The turn's slice is used up: the rest waits for the next turn, in
      // front of what arrived after it.
      if (slice_left_ == 0) {
        deferred_bytes_ += b.size();
        deferred_.push_front({mode, std::move(b), log});
        return;
      }
      const std::size_t end = SliceEnd(protocol, b, slice_left_);
      slice_left_ -= std::min(end, slice_left_);
      if (end < b.size()) {
        deferred_bytes_ += b.size() - end;
        deferred_.push_front({mode, b.substr(end), log});
        b.resize(end);
      }
      pending_.clear();
      if (log) log_.LogPacket(b, PacketDirection::kIncoming);
      // A new connection begun by a handler owns the stream from now on.
      if (!RunDispatcher(mode, b)) return;
      // The dispatcher keeps an incomplete packet; what does not start with
      // the magic is searched for the next boundary.
      if (pending_.empty() || pending_.starts_with(magic)) return;
      b = std::move(pending_);
      pending_.clear();
    }
    // Keep the bytes from the next place a packet may start; drop the rest.
    const std::size_t at = FindResyncPoint(b, magic);
    if (at == std::string::npos) return;
    b.erase(0, at);
    // A possible start cut off at the end of the bytes (or any start while
    // the login is not done) waits for the next read.
    if (!normal || !b.starts_with(magic)) {
      pending_ = std::move(b);
      return;
    }
  }
}

bool ConnectionManager::RunDispatcher(ConnectionMode mode, std::string_view bytes) {
  const std::uint64_t generation = generation_;
  std::string rest;
  dispatching_ = true;
  sink_.Dispatch(mode, bytes, rest);
  dispatching_ = false;
  if (generation != generation_) return false;
  pending_ = std::move(rest);
  return true;
}

bool ConnectionManager::OverCap(ConnectionMode mode) {
  if (pending_.size() + deferred_bytes_ <= kMaxPendingInput) return false;
  pending_.clear();
  pending_.shrink_to_fit();
  deferred_.clear();
  deferred_bytes_ = 0;
  view_.AppendChatLine(conn_text::kInputOverflowLine);
  socket(mode).abort();
  return true;
}

void ConnectionManager::CompactPaused(ConnectionMode mode) {
  const WireProtocol protocol = ProtocolOf(mode);
  // The whole packets from the front; what follows the last one (an
  // incomplete packet, bytes that are not one) is kept as it is.
  struct Piece {
    std::size_t at, length;
    bool room;
  };
  std::vector<Piece> pieces;
  std::size_t at = 0;
  for (;;) {
    const Frame f = NextFrame(protocol, std::string_view(pending_).substr(at));
    if (f.status != FrameStatus::kWhole) break;
    pieces.push_back({at, f.length, IsRoomLineSelector(protocol, f.selector)});
    at += f.length;
  }
  // The newest room lines stay, up to the bound.
  std::size_t room_bytes = 0;
  std::vector<bool> keep(pieces.size(), true);
  std::int64_t dropped = 0;
  for (std::size_t i = pieces.size(); i-- > 0;) {
    if (!pieces[i].room) continue;
    room_bytes += pieces[i].length;
    if (room_bytes > kMaxPausedRoomBytes) {
      keep[i] = false;
      ++dropped;
    }
  }
  if (dropped > 0) {
    std::string kept;
    kept.reserve(pending_.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (keep[i]) kept.append(pending_, pieces[i].at, pieces[i].length);
    kept.append(pending_, at, std::string::npos);
    pending_ = std::move(kept);
    paused_dropped_ += dropped;
  }
  compact_at_ = pending_.size() + kPausedCompactStep;
}

void ConnectionManager::SetPaused(bool paused) {
  paused_ = paused;
  if (paused) return;
  compact_at_ = kPausedCompactStep;
  if (paused_dropped_ > 0) {
    view_.AppendChatLine(std::to_string(paused_dropped_) + conn_text::kPausedLinesDropped);
    paused_dropped_ = 0;
  }
}

void ConnectionManager::ResumeDispatch() {
  SetPaused(false);
  if (dispatching_) return;
  Turn turn(*this);
  if (!pending_.empty()) {
    std::string b = std::move(pending_);
    pending_.clear();
    DeliverStream(mode_, std::move(b), /*normal=*/true, /*log=*/false);
  }
  Pump();
}

bool ConnectionManager::DispatchTypedPacket(std::string_view bytes) {
  if (dispatching_) return false;
  Turn turn(*this);
  std::string rest;
  dispatching_ = true;
  sink_.Dispatch(ConnectionMode::kYmsg, bytes, rest);
  dispatching_ = false;
  Pump();
  return true;
}

}  // namespace zorbit

#include "moc_connection_manager.cpp"
