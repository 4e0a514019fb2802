#include "peer/draw_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace zorbit {

DrawServer::DrawServer() : PeerListener(kMaxConnections, kIdleMs, kMaxPerAddress) {}

DrawServer::~DrawServer() { Stop(); }

void DrawServer::Accepted(QTcpSocket* socket) {
  socket->setReadBufferSize(64 * 1024);
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  connections_[socket] = std::make_unique<DrawConnection>(names_);
  connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
  QTimer::singleShot(kLoginMs, socket, [this, socket] {
    const auto it = connections_.find(socket);
    if (it != connections_.end() && !it->second->logged_in()) DropConnection(socket);
  });
  Write(socket, {kDrawWelcome});
}

void DrawServer::Forget(QTcpSocket* socket) { connections_.erase(socket); }

bool DrawServer::StaysWhenSilent(QTcpSocket* socket) const {
  const auto it = connections_.find(socket);
  return it != connections_.end() && it->second->logged_in();
}

void DrawServer::Write(QTcpSocket* socket, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  // No flush here: the socket sends when the thread's loop next polls, so
  // the strokes of one busy pass go out to each peer in one write.
  socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void DrawServer::Read(QTcpSocket* socket) {
  auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  const QByteArray bytes = socket->readAll();
  Touch(socket);
  DrawConnection::Output out =
      it->second->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!out.reply.empty()) Write(socket, out.reply);
  if (!out.broadcast.empty()) {
    std::vector<QTcpSocket*> slow;
    for (auto& [peer, connection] : connections_) {
      if (!connection->logged_in()) continue;
      if (peer->bytesToWrite() > kMaxQueued) {
        slow.push_back(peer);
        continue;
      }
      Write(peer, out.broadcast);
    }
    for (QTcpSocket* peer : slow)
      if (peer != socket) DropConnection(peer);
    if (std::find(slow.begin(), slow.end(), socket) != slow.end()) out.close = true;
  }
  if (out.close) {
    // The error line goes out before the close; a peer that does not take
    // it is cut off a little later.
    connections_.erase(socket);
    socket->disconnectFromHost();
    QTimer::singleShot(5000, socket, [this, socket] { DropConnection(socket); });
  }
}

}  // namespace zorbit

#include "moc_draw_server.cpp"
