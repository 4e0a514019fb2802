/*
 * Serves each accepted socket with its own ShareConnection, kept in serving_. Read feeds incoming
 * bytes to it and acts on the reply: it closes, writes a listing, or opens the file and starts
 * Pump. Pump refills the socket from the file each time bytes are written, until the announced
 * size has been sent, then closes and emits sent. Forget drops a socket's entry.
 */
#include "peer/share_server.h"

#include <QFile>
#include <QTcpSocket>
#include <vector>

namespace zorbit {

ShareServer::ShareServer(std::string shared_folder, std::string log_file, const Limits& limits)
    : PeerListener(kMaxConnections, limits.idle_ms, limits.per_address, limits.request_ms),
      folder_(std::move(shared_folder)),
      log_file_(std::move(log_file)),
      limits_(limits) {}

ShareServer::~ShareServer() { Stop(); }

void ShareServer::Accepted(QTcpSocket* socket) {
  if (!log_file_.empty()) {
    QFile log(QString::fromLocal8Bit(log_file_.data(), static_cast<qsizetype>(log_file_.size())));
    // Opening WriteOnly creates the file empty only when it is absent, so an existing log is not
    // touched.
    if (!log.exists()) log.open(QIODevice::WriteOnly);
  }
  serving_[socket].protocol = std::make_unique<ShareConnection>(folder_);
  // The socket is the connection's context, so both lambdas stop firing once the socket is
  // destroyed.
  connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
  connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { Pump(socket); });
}

void ShareServer::Forget(QTcpSocket* socket) { serving_.erase(socket); }

void ShareServer::Read(QTcpSocket* socket) {
  auto it = serving_.find(socket);
  if (it == serving_.end()) return;
  Serving& s = it->second;
  const QByteArray bytes = socket->readAll();
  if (s.file) return;  // a file is on its way; later bytes are ignored
  Touch(socket);
  ShareReply reply = s.protocol->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  switch (reply.action) {
    case ShareReply::kWait: return;
    case ShareReply::kClose: DropConnection(socket); return;
    case ShareReply::kSendList:
      // A listing gets its deadline from its byte length, just as a file does from its size.
      SetDeadline(socket, limits_.transfer.ForSize(reply.bytes.size()));
      socket->write(reply.bytes.data(), static_cast<qint64>(reply.bytes.size()));
      Finish(socket);
      return;
    case ShareReply::kSendFile: {
      auto file = std::make_unique<QFile>(QString::fromLocal8Bit(reply.path.data(), static_cast<qsizetype>(reply.path.size())));
      if (!file->open(QIODevice::ReadOnly)) {
        DropConnection(socket);
        return;
      }
      s.file = std::move(file);
      // left is the size found when the file was looked up. It is exactly what the header
      // announced, whatever the opened file holds.
      s.left = reply.size;
      s.name = reply.name;
      SetDeadline(socket, limits_.transfer.ForSize(reply.size));
      emit sending(reply.path);
      socket->write(reply.bytes.data(), static_cast<qint64>(reply.bytes.size()));
      // Sends the first blocks now; later blocks follow each bytesWritten.
      Pump(socket);
      return;
    }
  }
}

void ShareServer::Pump(QTcpSocket* socket) {
  auto it = serving_.find(socket);
  if (it == serving_.end() || !it->second.file) return;
  Serving& s = it->second;
  Touch(socket);
  std::vector<char> block;
  // With nothing drained yet, four 256 KiB blocks fill the 1 MiB lead, and the rest waits for the
  // next bytesWritten.
  while (s.left > 0 && socket->bytesToWrite() < kAhead) {
    // The last block is cut to what is left, so no more than the announced size is sent.
    const qint64 want = static_cast<qint64>(std::min<std::uint64_t>(s.left, kBlock));
    block.resize(static_cast<std::size_t>(want));
    const qint64 got = s.file->read(block.data(), want);
    if (got <= 0) {
      // The file shrank under us: the peer sees a short body.
      DropConnection(socket);
      return;
    }
    socket->write(block.data(), got);
    s.left -= static_cast<std::uint64_t>(got);
  }
  if (s.left == 0) {
    // The name is copied out of the entry before Finish starts closing the socket, and the signal
    // uses that copy.
    const std::string name = s.name;
    // Without the file, a later Pump returns at once. A later Read goes on to Feed, which answers
    // kClose because the connection is done.
    s.file.reset();
    Finish(socket);
    emit sent(name);
  }
}

void ShareServer::Finish(QTcpSocket* socket) {
  // Close once everything written has gone out.
  socket->disconnectFromHost();
}

}  // namespace zorbit

#include "moc_share_server.cpp"
