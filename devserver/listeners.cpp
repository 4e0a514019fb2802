#include "devserver/listeners.h"

#include <QPointer>
#include <QTcpSocket>
#include <cstdint>
#include <memory>

#include "devserver/web_cookies.h"

namespace zorbit::devserver {

YmsgListener::YmsgListener(ChatPort port, const Accounts& accounts, RoomModel& rooms, RoomRelay& relay,
                           PmRelay* pm, QObject* parent)
    : QObject(parent), chat_port_(port), accounts_(accounts), rooms_(rooms), relay_(relay), pm_(pm) {
  connect(&server_, &QTcpServer::newConnection, this, &YmsgListener::OnNewConnection);
}

bool YmsgListener::Listen(const QHostAddress& address, quint16 port) { return server_.listen(address, port); }

void YmsgListener::OnNewConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    auto session = std::make_shared<YmsgSession>(chat_port_, accounts_, rooms_);
    QPointer<QTcpSocket> weak(socket);
    relay_.Attach(
        session.get(),
        [weak](const std::string& bytes) {
          if (weak) weak->write(bytes.data(), static_cast<qint64>(bytes.size()));
        },
        // A socket already gone counts as full: its streams wait for the
        // detach.
        [weak]() -> std::size_t {
          return weak ? static_cast<std::size_t>(weak->bytesToWrite()) : SIZE_MAX;
        });
    if (pm_) pm_->Attach(*session);
    connect(socket, &QTcpSocket::bytesWritten, socket,
            [relay = &relay_, key = session.get()] { relay->Drained(key); });
    connect(socket, &QTcpSocket::readyRead, socket, [socket, session] {
      const QByteArray bytes = socket->readAll();
      const std::string reply = session->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      if (!reply.empty()) socket->write(reply.data(), static_cast<qint64>(reply.size()));
    });
    // The session (and its room place) goes with the socket; the relay
    // forgets the connection first, so the session's leave is told only to
    // the others. No context object: the listener may be half destroyed
    // when its sockets go, and the relay outlives it.
    connect(socket, &QObject::destroyed, [relay = &relay_, key = session.get()] { relay->Detach(key); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

WebLoginListener::WebLoginListener(const Accounts& accounts, QObject* parent)
    : QObject(parent), accounts_(accounts) {
  connect(&server_, &QTcpServer::newConnection, this, &WebLoginListener::OnNewConnection);
}

bool WebLoginListener::Listen(const QHostAddress& address, quint16 port) { return server_.listen(address, port); }

void WebLoginListener::OnNewConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    auto head = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
      head->append(socket->read(kMaxRequestBytes - head->size()));
      const qsizetype end = head->indexOf("\r\n\r\n");
      if (end < 0 && head->size() < kMaxRequestBytes) return;
      if (end < 0) {
        socket->write("HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n\r\n");
      } else {
        const std::string answer =
            AnswerHttpRequest(accounts_, std::string_view(head->constData(), static_cast<std::size_t>(end)));
        socket->write(answer.data(), static_cast<qint64>(answer.size()));
      }
      disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
      socket->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

std::string AnswerHttpRequest(const Accounts& accounts, std::string_view head) {
  const std::string_view line = head.substr(0, head.find("\r\n"));
  // "GET <target> HTTP/1.x"
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  if (line.substr(0, first) == "GET" && first != std::string_view::npos && last > first) {
    const std::string_view target = line.substr(first + 1, last - first - 1);
    if (target.substr(0, 14) == "/config/login?") return WebLoginAnswer(accounts, target);
  }
  return "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

}  // namespace zorbit::devserver
