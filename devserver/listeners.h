#pragma once
// The bundled server's sockets: one QTcpServer per port, each connection
// handed to its protocol's logic (YmsgSession, the web login answer).
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include "devserver/accounts.h"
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
  QTcpServer server_;
};

// The HTTP web cookie login: reads one request head (at most
// kMaxRequestBytes), answers it and closes.
class WebLoginListener : public QObject {
  Q_OBJECT
 public:
  static constexpr qsizetype kMaxRequestBytes = 64 * 1024;

  explicit WebLoginListener(const Accounts& accounts, QObject* parent = nullptr);
  bool Listen(const QHostAddress& address, quint16 port);
  quint16 port() const { return server_.serverPort(); }
  QString error() const { return server_.errorString(); }

 private:
  void OnNewConnection();

  const Accounts& accounts_;
  QTcpServer server_;
};

// The answer to one HTTP request head (everything up to the blank line).
std::string AnswerHttpRequest(const Accounts& accounts, std::string_view head);

}  // namespace zorbit::devserver
