#pragma once
// A YMSG chat port whose connections take part in the room relay: the
// session answers each client as YmsgListener's do, and the relay passes
// room messages on to the others in the room.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include "devserver/accounts.h"
#include "devserver/relay/room_relay.h"
#include "devserver/room_model.h"
#include "devserver/ymsg_session.h"

namespace zorbit::devserver {

// The relay must outlive the listener.
class RelayListener : public QObject {
  Q_OBJECT
 public:
  RelayListener(ChatPort port, const Accounts& accounts, RoomModel& rooms, RoomRelay& relay,
                QObject* parent = nullptr);
  bool Listen(const QHostAddress& address, quint16 port);
  quint16 port() const { return server_.serverPort(); }

 private:
  void OnNewConnection();

  ChatPort chat_port_;
  const Accounts& accounts_;
  RoomModel& rooms_;
  RoomRelay& relay_;
  QTcpServer server_;
};

}  // namespace zorbit::devserver
