/*
 * Runs the YCHT chat server. Two QTcpServers feed new sockets into conns_, readyRead splits each
 * socket's bytes into packets, and Handle acts on each packet by its command. A login binds a
 * connection to a lower-case id that a web cookie vouches for. Later commands go to rooms_, whose
 * Joined and Left callbacks tell the other occupants. Every write to another user goes through
 * TellUser, which matches connections by that stored id.
 */
#include "devserver/ycht/ycht_server.h"

#include "devserver/web_cookies.h"
#include "devserver/ycht/ycht_replies.h"
#include "devserver/packet_reader.h"
#include "protocol/packet_frame.h"
#include "protocol/ycht_codec.h"

namespace zorbit::devserver::ycht {
namespace {

// Sent payloads separate fields with 0x01.
std::pair<std::string_view, std::string_view> SplitAt01(std::string_view payload) {
  // Splits at the first 0x01 only. With none, the whole payload is the first part and the second
  // part is empty.
  const std::size_t at = payload.find('\x01');
  if (at == std::string_view::npos) return {payload, {}};
  return {payload.substr(0, at), payload.substr(at + 1)};
}

}  // namespace

YchtServer::YchtServer(const Accounts& accounts, QObject* parent) : QObject(parent), accounts_(accounts) {
  // Registering here means joins and leaves in rooms_ call Joined and Left on this object.
  rooms_.SetEvents(this);
  for (QTcpServer& s : servers_)
    connect(&s, &QTcpServer::newConnection, this, [this, &s] { OnNewConnection(s); });
}

YchtServer::~YchtServer() {
  for (QTcpServer& s : servers_) s.close();
  // Nobody is told of the leaves any more.
  rooms_.SetEvents(nullptr);
  for (auto& [socket, conn] : conns_) {
    // This object's slots are cut off first, so a disconnected signal from abort cannot reach
    // OnGone while the destructor runs.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
}

bool YchtServer::Listen(const QHostAddress& address, quint16 port1, quint16 port2, QString* error) {
  const quint16 ports[2] = {port1, port2};
  for (int i = 0; i < 2; ++i) {
    if (!servers_[static_cast<std::size_t>(i)].listen(address, ports[i])) {
      if (error)
        *error = QStringLiteral("YCHT port %1: %2").arg(ports[i]).arg(servers_[static_cast<std::size_t>(i)].errorString());
      // Both servers are closed, so a failure on the second port does not leave the first one
      // listening.
      for (QTcpServer& s : servers_) s.close();
      return false;
    }
  }
  return true;
}

int YchtServer::logged_in() const {
  int n = 0;
  for (const auto& [socket, conn] : conns_) n += conn.id.empty() ? 0 : 1;
  return n;
}

int YchtServer::received(std::uint32_t command) const {
  const auto it = received_.find(command);
  return it == received_.end() ? 0 : it->second;
}

void YchtServer::OnNewConnection(QTcpServer& server) {
  // Drains every pending connection, since a single newConnection signal can stand for several.
  while (QTcpSocket* socket = server.nextPendingConnection()) {
    conns_[socket] = Conn{};
    connect(socket, &QIODevice::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { OnGone(socket); });
  }
}

void YchtServer::OnGone(QTcpSocket* socket) { DropConnection(conns_, rooms_, socket); }

void YchtServer::OnReadyRead(QTcpSocket* socket) {
  auto buffer = [this, socket] { return InputOf(conns_, socket); };
  ReadPackets(socket, WireProtocol::kYcht, kMaxInput, buffer, [this, socket](const Frame&, const std::string& packet) {
    // The connection is looked up again for each packet, and a socket no longer in conns_ gets no
    // handling.
    const auto it = conns_.find(socket);
    const auto header = ParseYchtHeader(packet);
    if (it == conns_.end() || !header) return;
    // Counted before Handle, so packets sent before login, and commands Handle ignores, are
    // counted too.
    ++received_[header->command];
    Handle(socket, it->second, header->command, YchtPayload(packet));
  });
}

void YchtServer::Handle(QTcpSocket* socket, Conn& conn, std::uint32_t command, std::string_view payload) {
  auto write = [socket](const std::string& bytes) { socket->write(bytes.data(), static_cast<qint64>(bytes.size())); };
  if (command == static_cast<std::uint32_t>(YchtCommand::kLogin)) {
    if (!conn.id.empty()) return;
    const auto [id, cookie] = SplitAt01(payload);
    const std::string vouched = VerifyCookie(accounts_, cookie);
    // VerifyCookie yields a lower-case id, so the claimed id is lowered before comparing: a claim
    // of Bob with a cookie issued for bob passes.
    if (vouched.empty() || vouched != LowerAscii(id)) {
      write(BuildYchtLoggedOff());
      socket->disconnectFromHost();
      return;
    }
    conn.id = vouched;
    // The reply echoes the id as the client sent it, while conn.id keeps the lower-case form used
    // for all matching.
    write(BuildYchtLoggedIn(id));
    // conn.id stays set here, so the connection counts as logged in until the close takes effect.
    if (log_off_after_login_) {
      write(BuildYchtLoggedOff());
      socket->disconnectFromHost();
    }
    return;
  }
  // Before login, every command other than login is dropped.
  if (conn.id.empty()) return;
  switch (static_cast<YchtCommand>(command)) {
    case YchtCommand::kJoinRoom: {
      Occupant who;
      who.id = conn.id;
      const JoinResult result = rooms_.Join(payload, who);
      // A refused join sends nothing back to the joiner.
      if (result.room) write(BuildYchtRoomEntered(*result.room));
      return;
    }
    case YchtCommand::kRoomMessage:
    case YchtCommand::kRoomEmote: {
      const Room* room = rooms_.RoomOf(conn.id);
      if (!room) return;
      const auto [claimed, text] = SplitAt01(payload);
      (void)claimed;  // the server's own record says where the sender is
      // The line goes to the sender's room on record, and the sender is excluded from it.
      TellRoom(*room, conn.id, BuildYchtRoomLine(room->name, conn.id, text,
                                                 command == static_cast<std::uint32_t>(YchtCommand::kRoomEmote)));
      return;
    }
    case YchtCommand::kPrivateMessage: {
      const auto [from, rest] = SplitAt01(payload);
      (void)from;
      // The payload reads from, 0x01, to, 0x01, text. The text keeps any further 0x01 bytes, and
      // the sender named in the message is always conn.id.
      const auto [to, text] = SplitAt01(rest);
      TellUser(to, BuildYchtPm(conn.id, to, text));
      return;
    }
    default:
      return;
  }
}

void YchtServer::TellRoom(const Room& room, std::string_view except_id, const std::string& bytes) {
  for (const Occupant& o : room.occupants) {
    // Both sides are lowered here because occupant ids are compared without relying on their
    // stored case.
    if (LowerAscii(o.id) == LowerAscii(except_id)) continue;
    TellUser(o.id, bytes);
  }
}

void YchtServer::TellUser(std::string_view id, const std::string& bytes) {
  const std::string lower = LowerAscii(id);
  // Writes to every connection logged in under that id, and to none when the user is offline.
  for (auto& [socket, conn] : conns_)
    if (conn.id == lower) socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void YchtServer::Joined(const Room& room, const Occupant& who) {
  // The joiner is left out of the notice, since TellRoom skips except_id.
  TellRoom(room, who.id, BuildYchtUserJoined(room, who.id));
}

void YchtServer::Left(const Room& room, const Occupant& who) {
  TellRoom(room, who.id, BuildYchtUserLeft(who.id));
}

}  // namespace zorbit::devserver::ycht

#include "moc_ycht_server.cpp"
