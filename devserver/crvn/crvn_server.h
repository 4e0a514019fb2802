#pragma once
// The bundled server's CRVN server: the chat port (8866) with rooms of its
// own, the account port (8100) and the address file of the web port.
//
// Chat port: every packet the server writes carries the connection's four
// session bytes at bytes 8..11. A connection logs in with command 1 (1 id,
// 81 password, 104 room); a wrong password gets a notice (1, key 41) and
// the connection closes; a good one gets a notice and enters the room
// (49: 104 room, 256 population, 257 occupants by commas; the others get
// 50: 32 id, 104 room). Then 36 joins another room, 33 is a room line
// passed to the others in the sender's room (31 sender, 104 room, 41 text,
// 124 kind; back to the sender too when it asks with 70 = "1"), 48 a
// private message (31 sender, 41 text), 64 the user location reply, 172
// the statistics, 160 the user report (for key 32 without key 260; actions
// get a server message, 171 key 200), 67 the room names (41, by commas),
// 54 nothing. A connection that closes leaves its room (51: 32 id).
//
// Account port: one packet, one answer (key 100; "OK ..." on success,
// "NOT OK ..." otherwise), then the connection closes at once. 255 creates
// an account (1 name, 81 password), 254 changes a password (1 id, 81 old,
// 82 new).
//
// Reading is bounded on both ports (kMaxInput).
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "devserver/accounts.h"
#include "devserver/listeners.h"
#include "devserver/room_model.h"

namespace zorbit::devserver::crvn {

// The address file's text: "$IP$" and the chat server's address.
inline constexpr const char* kAddressPath = "/~zorbit/servip.txt";
std::string AddressFileText(std::string_view address);
// The web route of the address file (GET /~zorbit/servip.txt).
std::optional<WebAnswer> AnswerAddressFile(std::string_view head, std::string_view address);

// One account-port request's answer packet (key 100), from the request
// packet. Creates or changes the account in `accounts`.
std::string AnswerAccountRequest(Accounts& accounts, std::string_view packet);

class CrvnServer : public QObject, private RoomEvents {
  Q_OBJECT
 public:
  static constexpr std::size_t kMaxInput = 256 * 1024;

  explicit CrvnServer(Accounts& accounts, QObject* parent = nullptr);
  ~CrvnServer() override;

  bool Listen(const QHostAddress& address, quint16 chat_port, quint16 account_port, QString* error);
  quint16 chat_port() const { return chat_.serverPort(); }
  quint16 account_port() const { return account_.serverPort(); }
  RoomModel& rooms() { return rooms_; }
  // Packets of `command` received on the chat port (tests).
  int received(std::uint8_t command) const;
  // The account port keeps its connections open without answering (a
  // server that never closes, for the client's deadline).
  void SetAccountSilent(bool silent) { account_silent_ = silent; }
  // Sends the logged-in `id` a buddy action (command 39: key 120 the
  // action, key 121 its argument, key 100 a success text when one is
  // given), as a buddy server does. False when `id` is not logged in.
  bool SendBuddyAction(std::string_view id, std::string_view action, std::string_view argument,
                       std::string_view success = {});

 private:
  struct Conn {
    std::string in;
    std::string id;  // lower-case; empty until logged in
    std::string session;  // four bytes
    std::int64_t since = 0;
  };
  void OnChatConnection();
  void OnAccountConnection();
  void OnReadyRead(QTcpSocket* socket);
  void OnGone(QTcpSocket* socket);
  void Handle(QTcpSocket* socket, Conn& conn, std::uint8_t command, std::string_view packet);
  void EnterRoom(QTcpSocket* socket, Conn& conn, std::string_view room);
  void Write(QTcpSocket* socket, const std::string& bytes);
  void TellRoom(const Room& room, std::string_view except_id, std::uint8_t command,
                const std::function<std::string(const std::string& session)>& build);
  Conn* ConnOf(std::string_view id, QTcpSocket** socket);

  void Joined(const Room& room, const Occupant& who) override;
  void Left(const Room& room, const Occupant& who) override;

  Accounts& accounts_;
  RoomModel rooms_;
  QTcpServer chat_;
  QTcpServer account_;
  std::map<QTcpSocket*, Conn> conns_;
  std::map<std::uint8_t, int> received_;
  std::uint32_t next_session_ = 0x5A000001;
  bool account_silent_ = false;
};

}  // namespace zorbit::devserver::crvn
