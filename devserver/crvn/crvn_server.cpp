/*
 * Runs a CRVN chat listener and a separate account listener on Qt TCP servers. Each chat
 * connection gets a four-byte session number and a Conn in conns_. ReadPackets splits their input
 * into frames, which are counted in received_ and passed to Handle; Handle requires a login before
 * any other command and answers with CRVN writers. Room membership lives in rooms_, which calls
 * back Joined and Left so the other occupants hear of arrivals and departures. Account connections
 * get one answer: the first whole frame goes to AnswerAccountRequest, and then the socket is
 * closed.
 */
#include "devserver/crvn/crvn_server.h"

#include <QDateTime>

#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "devserver/packet_reader.h"
#include "protocol/packet_frame.h"

namespace zorbit::devserver::crvn {
namespace {

constexpr std::string_view kZeroSession{"\0\0\0\0", 4};

std::string Session(std::uint32_t n) {
  std::string s;
  // Most significant byte first: 0x01020304 gives the bytes 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((n >> shift) & 0xFF));
  return s;
}

std::string Notice(std::string_view session, std::string_view text) {
  return CrvnWriter(CrvnCommand::kLogin, session).Field("41", text).Finish();
}

std::string ServerMessage(std::string_view session, std::string_view text) {
  return CrvnWriter(CrvnCommand::kServerMessage, session).Field("200", text).Finish();
}

std::string Occupants(const Room& room) {
  std::string out;
  for (const Occupant& o : room.occupants) {
    // Comma-separated ids, in the order of the room's occupants.
    if (!out.empty()) out += ',';
    out += o.id;
  }
  return out;
}

}  // namespace

std::string AddressFileText(std::string_view address) { return "$IP$" + std::string(address); }

std::optional<WebAnswer> AnswerAddressFile(std::string_view head, std::string_view address) {
  // Only the address path is answered; any other target returns nullopt so other handlers can take
  // it.
  if (GetTarget(head) != kAddressPath) return std::nullopt;
  return WebAnswer{OkAnswer(AddressFileText(address))};
}

std::string AnswerAccountRequest(Accounts& accounts, std::string_view packet) {
  const auto header = ParseCrvnHeader(packet);
  const CrvnPairs pairs(CrvnPayload(packet));
  auto answer = [](std::string_view text) {
    return CrvnWriter(CrvnCommand::kCreateAccount, kZeroSession).Field("100", text).Finish();
  };
  // A packet whose header does not parse gets "NOT OK Bad request", whatever its command.
  if (!header) return answer("NOT OK Bad request");
  const std::string name = pairs.Get("1");
  if (header->command == static_cast<std::uint8_t>(CrvnCommand::kCreateAccount)) {
    const std::string password = pairs.Get("81");
    if (name.empty() || name.size() > Accounts::kMaxFieldBytes || password.empty() ||
        password.size() > Accounts::kMaxFieldBytes || name.find_first_of(" :\r\n") != std::string::npos)
      return answer("NOT OK Invalid user name or password");
    // PasswordOf also returns the shared any-id password for unlisted names, so while one is set
    // every new name counts as taken.
    if (accounts.PasswordOf(name)) return answer("NOT OK User name taken");
    accounts.Add(name, password);
    return answer("OK Account Created");
  }
  if (header->command == static_cast<std::uint8_t>(CrvnCommand::kChangePassword)) {
    const auto current = accounts.PasswordOf(name);
    const std::string fresh = pairs.Get("82");
    // Key 81 must match the current password. Under a shared any-id password, an unlisted name can
    // pass with that password and becomes a listed account.
    if (!current || *current != pairs.Get("81")) return answer("NOT OK Wrong password");
    if (fresh.empty() || fresh.size() > Accounts::kMaxFieldBytes) return answer("NOT OK Invalid new password");
    accounts.Add(name, fresh);
    return answer("OK Password Changed");
  }
  return answer("NOT OK Unknown request");
}

CrvnServer::CrvnServer(Accounts& accounts, QObject* parent) : QObject(parent), accounts_(accounts) {
  // rooms_ reports joins and leaves to this object until the destructor clears it.
  rooms_.SetEvents(this);
  connect(&chat_, &QTcpServer::newConnection, this, &CrvnServer::OnChatConnection);
  connect(&account_, &QTcpServer::newConnection, this, &CrvnServer::OnAccountConnection);
}

CrvnServer::~CrvnServer() {
  chat_.close();
  account_.close();
  // Room callbacks stop before the sockets go, and each socket is cut off from this object's slots
  // before abort, so neither Joined, Left nor OnGone runs during destruction.
  rooms_.SetEvents(nullptr);
  for (auto& [socket, conn] : conns_) {
    socket->disconnect(this);
    socket->abort();
  }
}

bool CrvnServer::Listen(const QHostAddress& address, quint16 chat_port, quint16 account_port, QString* error) {
  if (!chat_.listen(address, chat_port)) {
    if (error) *error = QStringLiteral("CRVN chat port %1: %2").arg(chat_port).arg(chat_.errorString());
    return false;
  }
  if (!account_.listen(address, account_port)) {
    if (error) *error = QStringLiteral("CRVN account port %1: %2").arg(account_port).arg(account_.errorString());
    // The chat port is closed again, so a failed start leaves neither port listening.
    chat_.close();
    return false;
  }
  return true;
}

int CrvnServer::received(std::uint8_t command) const {
  const auto it = received_.find(command);
  // A command never received counts 0.
  return it == received_.end() ? 0 : it->second;
}

void CrvnServer::OnChatConnection() {
  while (QTcpSocket* socket = chat_.nextPendingConnection()) {
    Conn conn;
    conn.session = Session(next_session_++);
    // The id stays empty until a login succeeds, which is what Handle checks.
    conns_[socket] = std::move(conn);
    connect(socket, &QIODevice::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { OnGone(socket); });
  }
}

void CrvnServer::OnAccountConnection() {
  while (QTcpSocket* socket = account_.nextPendingConnection()) {
    // The input buffer is shared with the lambda and lives as long as the connection's slot.
    auto in = std::make_shared<std::string>();
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QIODevice::readyRead, this, [this, socket, in] {
      const QByteArray data = socket->readAll();
      in->append(data.constData(), static_cast<std::size_t>(data.size()));
      // While silent, input keeps accumulating but no answer is sent.
      if (account_silent_) return;
      const Frame f = NextFrame(WireProtocol::kCrvn, *in);
      // It keeps waiting while the frame is incomplete and the input is within kMaxInput. Past
      // that size, or on any other status, it answers as if the packet were empty.
      if (f.status == FrameStatus::kNeedMore && in->size() <= kMaxInput) return;
      const std::string answer = f.status == FrameStatus::kWhole
                                     ? AnswerAccountRequest(accounts_, std::string_view(*in).substr(0, f.length))
                                     : AnswerAccountRequest(accounts_, {});
      socket->write(answer.data(), static_cast<qint64>(answer.size()));
      socket->disconnectFromHost();
      // One answer per connection: the socket is closed after writing and the buffer is emptied.
      in->clear();
    });
  }
}

void CrvnServer::OnGone(QTcpSocket* socket) { DropConnection(conns_, rooms_, socket); }

void CrvnServer::Write(QTcpSocket* socket, const std::string& bytes) {
  socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void CrvnServer::OnReadyRead(QTcpSocket* socket) {
  auto buffer = [this, socket] { return InputOf(conns_, socket); };
  ReadPackets(socket, WireProtocol::kCrvn, kMaxInput, buffer, [this, socket](const Frame& f, const std::string& packet) {
    const auto it = conns_.find(socket);
    // The Conn can be gone between frames, for example after a login failure closed the socket, so
    // it is looked up for every packet.
    if (it == conns_.end()) return;
    // Each frame is counted before handling, including frames sent before a login.
    ++received_[f.selector];
    Handle(socket, it->second, f.selector, packet);
  });
}

void CrvnServer::EnterRoom(QTcpSocket* socket, Conn& conn, std::string_view room) {
  Occupant who;
  who.id = conn.id;
  const JoinResult result = rooms_.Join(room, who);
  if (!result.room) {
    Write(socket, ServerMessage(conn.session, "You cannot enter that room."));
    return;
  }
  Write(socket, CrvnWriter(CrvnCommand::kRoomEntered, conn.session)
                    .Field("104", result.room->name)
                    .Field("256", std::to_string(result.room->occupants.size()))
                    .Field("257", Occupants(*result.room))
                    .Finish());
}

void CrvnServer::Handle(QTcpSocket* socket, Conn& conn, std::uint8_t command, std::string_view packet) {
  const CrvnPairs pairs(CrvnPayload(packet));
  if (command == static_cast<std::uint8_t>(CrvnCommand::kLogin)) {
    // A second login on the same connection is ignored.
    if (!conn.id.empty()) return;
    const std::string id = pairs.Get("1");
    const auto password = accounts_.PasswordOf(id);
    // Example: id "Demo" with password "demo" matches account "demo", and conn.id becomes "demo".
    if (id.empty() || !password || *password != pairs.Get("81")) {
      Write(socket, Notice(conn.session, "Invalid user name or password."));
      socket->disconnectFromHost();
      return;
    }
    // Stored in lower case so that ConnOf and TellRoom compare by plain equality.
    conn.id = LowerAscii(id);
    conn.since = QDateTime::currentSecsSinceEpoch();
    Write(socket, Notice(conn.session, "Welcome to the Zorbit CRVN server, " + conn.id + "."));
    const std::string room = pairs.Get("104");
    if (!room.empty()) EnterRoom(socket, conn, room);
    return;
  }
  // Every command before a successful login is dropped silently.
  if (conn.id.empty()) return;
  switch (static_cast<CrvnCommand>(command)) {
    case CrvnCommand::kJoinRoom: EnterRoom(socket, conn, pairs.Get("104")); return;
    case CrvnCommand::kRoomMessage: {
      const Room* room = rooms_.RoomOf(conn.id);
      if (!room) return;
      const std::string text = pairs.Get("41");
      const std::string kind = pairs.Get("124");
      const std::string room_name = room->name;
      const std::string sender = conn.id;
      auto build = [&](const std::string& session) {
        return CrvnWriter(CrvnCommand::kRoomMessage, session)
            .Field("31", sender).Field("104", room_name).Field("41", text).Field("124", kind).Finish();
      };
      // With key 70 set to "1", the sender gets its own message too; otherwise the sender is left
      // out.
      const bool echo = pairs.Get("70") == "1";
      TellRoom(*room, echo ? std::string_view{} : std::string_view(sender), command, build);
      return;
    }
    case CrvnCommand::kPrivateMessage: {
      QTcpSocket* to = nullptr;
      // A message to an id that is not connected is dropped without a reply.
      if (Conn* target = ConnOf(pairs.Get("32"), &to))
        Write(to, CrvnWriter(CrvnCommand::kPrivateMessage, target->session)
                      .Field("31", conn.id).Field("41", pairs.Get("41")).Finish());
      return;
    }
    case CrvnCommand::kUserLocation: {
      QTcpSocket* other = nullptr;
      const Conn* target = ConnOf(pairs.Get("32"), &other);
      // An id that is not connected is reported as "nowhere" since "never".
      const Room* room = target ? rooms_.RoomOf(target->id) : nullptr;
      Write(socket, CrvnWriter(CrvnCommand::kUserLocation, conn.session)
                        .Field("32", pairs.Get("32"))
                        .Field("104", room ? room->name : "nowhere")
                        .Field("43", target ? std::to_string(target->since) : "never")
                        .Finish());
      return;
    }
    case CrvnCommand::kServerStats:
      Write(socket, CrvnWriter(CrvnCommand::kServerStats, conn.session)
                        .Field("301", std::to_string(next_session_ - 0x5A000001))
                        .Field("302", "0").Field("303", "today").Field("304", "0")
                        .Field("305", std::to_string(conns_.size())).Field("306", "0").Finish());
      return;
    case CrvnCommand::kAdmin: {
      // Any request carrying key 260 is refused with a server message.
      if (pairs.Has("260")) {
        Write(socket, ServerMessage(conn.session, "You are not an administrator."));
        return;
      }
      QTcpSocket* other = nullptr;
      const Conn* target = ConnOf(pairs.Get("32"), &other);
      const Room* room = target ? rooms_.RoomOf(target->id) : nullptr;
      Write(socket, CrvnWriter(CrvnCommand::kAdmin, conn.session)
                        .Field("32", pairs.Get("32")).Field("104", room ? room->name : "nowhere")
                        .Field("43", target ? std::to_string(target->since) : "never")
                        .Field("47", target ? "127.0.0.1" : "").Field("160", "user").Finish());
      return;
    }
    case CrvnCommand::kRoomList: {
      std::string names;
      // The room list is always these two names; it is not read from rooms_.
      for (const char* r : {"Zorbit Lounge:1", "Corvane Cafe:1"}) {
        if (!names.empty()) names += ',';
        names += r;
      }
      Write(socket, CrvnWriter(CrvnCommand::kRoomList, conn.session).Field("41", names).Finish());
      return;
    }
    default:
      return;
  }
}

bool CrvnServer::SendBuddyAction(std::string_view id, std::string_view action, std::string_view argument,
                                 std::string_view success) {
  QTcpSocket* socket = nullptr;
  const Conn* conn = ConnOf(id, &socket);
  // False when the id has no logged-in connection.
  if (!conn) return false;
  CrvnWriter packet(CrvnCommand::kBuddyMessage, conn->session);
  packet.Field("120", action).Field("121", argument);
  if (!success.empty()) packet.Field("100", success);
  Write(socket, packet.Finish());
  return true;
}

CrvnServer::Conn* CrvnServer::ConnOf(std::string_view id, QTcpSocket** socket) {
  const std::string lower = LowerAscii(id);
  // Returns the first matching connection; an empty id never matches, even a Conn that has not
  // logged in.
  for (auto& [s, conn] : conns_) {
    if (!lower.empty() && conn.id == lower) {
      *socket = s;
      return &conn;
    }
  }
  return nullptr;
}

void CrvnServer::TellRoom(const Room& room, std::string_view except_id, std::uint8_t,
                          const std::function<std::string(const std::string& session)>& build) {
  const std::string except = LowerAscii(except_id);
  // Every connection of each occupant gets its own packet, built with that connection's session.
  for (const Occupant& o : room.occupants) {
    const std::string lower = LowerAscii(o.id);
    if (lower == except) continue;
    for (auto& [socket, conn] : conns_)
      if (conn.id == lower) Write(socket, build(conn.session));
  }
}

void CrvnServer::Joined(const Room& room, const Occupant& who) {
  const std::string name = room.name;
  const std::string id = who.id;
  // The newcomer is left out; only the occupants already in the room hear of the join.
  TellRoom(room, who.id, 0, [&](const std::string& session) {
    return CrvnWriter(CrvnCommand::kUserJoined, session).Field("32", id).Field("104", name).Finish();
  });
}

void CrvnServer::Left(const Room& room, const Occupant& who) {
  const std::string id = who.id;
  // The leaving occupant is left out, in case it is still listed among the occupants.
  TellRoom(room, who.id, 0, [&](const std::string& session) {
    return CrvnWriter(CrvnCommand::kUserLeft, session).Field("32", id).Finish();
  });
}

}  // namespace zorbit::devserver::crvn

#include "moc_crvn_server.cpp"
