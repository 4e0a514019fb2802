#pragma once
// The bundled server's YCHT chat server: its own rooms (a RoomModel of its
// own, apart from the YMSG ports'), listening on two ports of one address
// (127.0.0.2 by default, so 8001 does not clash with the DHTML chat port).
//
// A connection logs in with command 1 ("id" 0x01 cookie); only a cookie the
// web login issued for that id is accepted (VerifyCookie), anything else
// gets command 2 and the connection closes. A second command 1 is ignored.
// Then: 17 joins a room (the joiner gets the room-entered reply, the others
// a single join), 65 and 67 are room lines passed to the others in the
// sender's room, 69 a private message to the recipient's connections, 98
// nothing. A connection that closes leaves its room (18 to the others).
// Reading is bounded: more than kMaxInput undispatched bytes close the
// connection.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "devserver/accounts.h"
#include "devserver/room_model.h"

namespace zorbit::devserver::ycht {

class YchtServer : public QObject, private RoomEvents {
  Q_OBJECT
 public:
  static constexpr std::size_t kMaxInput = 256 * 1024;

  explicit YchtServer(const Accounts& accounts, QObject* parent = nullptr);
  ~YchtServer() override;

  // Opens both ports (0: any free one). False, with `error`, when either
  // fails.
  bool Listen(const QHostAddress& address, quint16 port1, quint16 port2, QString* error);
  quint16 port1() const { return servers_[0].serverPort(); }
  quint16 port2() const { return servers_[1].serverPort(); }
  RoomModel& rooms() { return rooms_; }
  // Logged-in connections.
  int logged_in() const;
  // Packets of command `command` received so far (tests: the keep-alive).
  int received(std::uint32_t command) const;
  // Logs every accepted login off again at once (command 1, then command
  // 2), as a server going down for maintenance does.
  void SetLogOffAfterLogin(bool on) { log_off_after_login_ = on; }

 private:
  struct Conn {
    std::string in;
    std::string id;  // lower-case; empty until logged in
  };
  void OnNewConnection(QTcpServer& server);
  void OnReadyRead(QTcpSocket* socket);
  void OnGone(QTcpSocket* socket);
  void Handle(QTcpSocket* socket, Conn& conn, std::uint32_t command, std::string_view payload);
  void TellRoom(const Room& room, std::string_view except_id, const std::string& bytes);
  void TellUser(std::string_view id, const std::string& bytes);

  // RoomEvents.
  void Joined(const Room& room, const Occupant& who) override;
  void Left(const Room& room, const Occupant& who) override;

  const Accounts& accounts_;
  RoomModel rooms_;
  std::array<QTcpServer, 2> servers_;
  std::map<QTcpSocket*, Conn> conns_;
  std::map<std::uint32_t, int> received_;
  bool log_off_after_login_ = false;
};

}  // namespace zorbit::devserver::ycht
