#pragma once
// The bundled server's sockets: one QTcpServer per port, each connection
// handed to its protocol's logic (YmsgSession, the web login answer).
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/accounts.h"
#include "devserver/buddies/buddy_relay.h"
#include "devserver/pm/pm_relay.h"
#include "devserver/webcam/webcam_relay.h"
#include "devserver/relay/room_relay.h"
#include "devserver/room_model.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {
class RoomListsRelay;
}  // namespace zorbit::devserver

namespace zorbit::devserver {

// The messenger port or the DHTML chat port. Every connection takes part
// in the relays (which must outlive the listener): it hears its room's
// lines, joins and leaves, and its private messages and typing notices go
// to their targets (when there is a PM relay).
class YmsgListener : public QObject {
  Q_OBJECT
 public:
  // Without `pm` the connections' private messages and typing notices go
  // nowhere.
  YmsgListener(ChatPort port, const Accounts& accounts, RoomModel& rooms, RoomRelay& relay,
               PmRelay* pm = nullptr, QObject* parent = nullptr);
  // The connections' buddy lists and presence (the relay must outlive the
  // listener).
  void SetBuddyRelay(BuddyRelay* buddies) { buddies_ = buddies; }
  // The connections' room invitations and created rooms (the relay must
  // outlive the listener).
  void SetRoomListsRelay(RoomListsRelay* room_lists) { room_lists_ = room_lists; }
  // The connections' webcam tokens and invitations (the relay must outlive
  // the listener).
  void SetWebcamRelay(WebcamRelay* webcam) { webcam_ = webcam; }
  bool Listen(const QHostAddress& address, quint16 port);
  quint16 port() const { return server_.serverPort(); }
  QString error() const { return server_.errorString(); }

 private:
  void OnNewConnection();

  ChatPort chat_port_;
  const Accounts& accounts_;
  RoomModel& rooms_;
  RoomRelay& relay_;
  PmRelay* pm_;
  BuddyRelay* buddies_ = nullptr;
  RoomListsRelay* room_lists_ = nullptr;
  WebcamRelay* webcam_ = nullptr;
  QTcpServer server_;
};

// One answer of the web port. With `pace_bytes` set, the answer goes out
// `pace_bytes` at a time, one piece every `pace_ms` (a slow server for the
// clients' deadlines); otherwise all at once. The connection closes after it.
struct WebAnswer {
  std::string bytes;
  std::size_t pace_bytes = 0;
  int pace_ms = 0;
  // After `bytes`, this many filler bytes, written as the client reads
  // them (a huge body that is never held in memory).
  std::size_t filler_bytes = 0;
  // The first `first_piece` bytes go out alone, the rest `pace_ms` later
  // (an answer cut within its status line).
  std::size_t first_piece = 0;
  // The connection stays open after the answer (a server that never
  // closes); it ends when the client closes it.
  bool keep_open = false;
};

// A service of the web port: the answer to a request (its head up to the
// blank line, and its body), or nothing when the request is not its own.
using WebRoute = std::function<std::optional<WebAnswer>(std::string_view head, std::string_view body)>;

// The web port: the HTTP web cookie login and every service added as a
// route (the buddy edits, pictures, directories). Reads one request (the
// head and, with a Content-Length, the body; at most kMaxRequestBytes in
// all), answers it and closes. Routes are asked in the order they were
// added; the web login answers what none of them takes.
class WebLoginListener : public QObject {
  Q_OBJECT
 public:
  static constexpr qsizetype kMaxRequestBytes = 64 * 1024;

  explicit WebLoginListener(const Accounts& accounts, QObject* parent = nullptr);
  void AddRoute(WebRoute route) { routes_.push_back(std::move(route)); }
  bool Listen(const QHostAddress& address, quint16 port);
  quint16 port() const { return server_.serverPort(); }
  QString error() const { return server_.errorString(); }

 private:
  void OnNewConnection();
  // Writes `answer` (paced when it asks) and closes the socket.
  void Send(QTcpSocket* socket, WebAnswer answer);

  const Accounts& accounts_;
  std::vector<WebRoute> routes_;
  QTcpServer server_;
};

// The request target of a head's "GET <target> HTTP/1.x" line; empty for
// any other method or a malformed line.
std::string_view GetTarget(std::string_view head);

// A whole "200 OK" answer with `body` (Content-Length set).
std::string OkAnswer(std::string_view body, std::string_view content_type = "text/plain");

// The Content-Length of a request head; 0 without one, more than
// WebLoginListener::kMaxRequestBytes when it is not digits.
qsizetype RequestBodyLength(std::string_view head);

// The answer to one HTTP request head (everything up to the blank line).
std::string AnswerHttpRequest(const Accounts& accounts, std::string_view head);

}  // namespace zorbit::devserver
