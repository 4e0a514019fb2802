#pragma once
// The bundled server's sockets: one QTcpServer per port, each connection
// handed to its protocol's logic (YmsgSession, the web login answer).
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include "devserver/accounts.h"
#include "devserver/buddies/buddy_relay.h"
#include "devserver/pm/pm_relay.h"
#include "devserver/relay/room_relay.h"
#include "devserver/room_model.h"
#include "devserver/ymsg_session.h"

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
  QTcpServer server_;
};

// The HTTP web cookie login and the web buddy edits: reads one request
// (the head and, with a Content-Length, the body; at most kMaxRequestBytes
// in all), answers it and closes.
class WebLoginListener : public QObject {
  Q_OBJECT
 public:
  static constexpr qsizetype kMaxRequestBytes = 64 * 1024;

  explicit WebLoginListener(const Accounts& accounts, QObject* parent = nullptr);
  // Requests the buddy relay answers (the web edits) go there.
  void SetBuddyRelay(BuddyRelay* buddies) { buddies_ = buddies; }
  bool Listen(const QHostAddress& address, quint16 port);
  quint16 port() const { return server_.serverPort(); }
  QString error() const { return server_.errorString(); }

 private:
  void OnNewConnection();

  const Accounts& accounts_;
  BuddyRelay* buddies_ = nullptr;
  QTcpServer server_;
};

// The Content-Length of a request head; 0 without one, more than
// WebLoginListener::kMaxRequestBytes when it is not digits.
qsizetype RequestBodyLength(std::string_view head);

// The answer to one HTTP request head (everything up to the blank line).
std::string AnswerHttpRequest(const Accounts& accounts, std::string_view head);

}  // namespace zorbit::devserver
