/*
 * Each accepted socket gets its own YmsgSession, attached to the room relay with a writer that
 * reaches the socket. Bytes read are fed to the session, its reply is written back, and the relay
 * then observes the same bytes. When the socket is destroyed, the relay detaches the session.
 */
#include "devserver/relay/relay_listener.h"

#include <QPointer>
#include <QTcpSocket>
#include <memory>

namespace zorbit::devserver {

RelayListener::RelayListener(ChatPort port, const Accounts& accounts, RoomModel& rooms,
                             RoomRelay& relay, QObject* parent)
    : QObject(parent), chat_port_(port), accounts_(accounts), rooms_(rooms), relay_(relay) {
  connect(&server_, &QTcpServer::newConnection, this, &RelayListener::OnNewConnection);
}

bool RelayListener::Listen(const QHostAddress& address, quint16 port) {
  return server_.listen(address, port);
}

void RelayListener::OnNewConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    // The readyRead lambda holds this shared_ptr, so the session lives as long as that connection
    // and dies with the socket.
    auto session = std::make_shared<YmsgSession>(chat_port_, accounts_, rooms_);
    QPointer<QTcpSocket> weak(socket);
    // A QPointer turns a relay write to an already deleted socket into a no-op.
    relay_.Attach(session.get(), [weak](const std::string& bytes) {
      if (weak) weak->write(bytes.data(), static_cast<qint64>(bytes.size()));
    });
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, session] {
      const QByteArray bytes = socket->readAll();
      const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      const std::string reply = session->Feed(view);
      // The session's own reply is written before the relay observes the same bytes, so it reaches
      // this client ahead of anything Observe sends.
      if (!reply.empty()) socket->write(reply.data(), static_cast<qint64>(reply.size()));
      relay_.Observe(session.get(), view);
    });
    // The session (and its room place) goes with the socket; the relay
    // forgets it first, however the socket ends.
    connect(socket, &QObject::destroyed, [relay = &relay_, key = session.get()] { relay->Detach(key); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

}  // namespace zorbit::devserver
