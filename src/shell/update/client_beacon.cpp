/*
 * Runs a local socket server, open only to the same user, whose name is derived from a folder
 * path, so another process that knows that folder can reach it. The constructor wires each
 * incoming connection so that its readyRead calls Answer. Answer reads whole request lines and
 * either replies with the pid and build, or replies and then emits a signal. An unknown line, or
 * too many pending bytes without a line end, aborts the socket. Listen must succeed before any
 * connection arrives, and each socket is parented to the beacon and deleted once it disconnects.
 */
#include "shell/update/client_beacon.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace zorbit {
namespace {

constexpr qsizetype kMaxRequestLine = 64;

}  // namespace

std::string BeaconName(const std::string& folder) {
  // canonicalFilePath is empty for a folder that does not exist, so cleanPath supplies a
  // normalized form instead.
  QString path = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
  if (path.isEmpty()) path = QDir::cleanPath(QString::fromStdString(folder));
  const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
  return "zorbit-" + hash.left(16).toStdString();
}

ClientBeacon::ClientBeacon(std::string build, QObject* parent) : QObject(parent), build_(std::move(build)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      socket->setParent(this);
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
    }
  });
}

bool ClientBeacon::Listen(const std::string& folder) {
  const QString name = QString::fromStdString(BeaconName(folder));
  server_.close();
  if (server_.listen(name)) return true;
  // The first listen can fail because a client that died left the name behind; the name is removed
  // and listening is retried once.
  QLocalServer::removeServer(name);
  return server_.listen(name);
}

void ClientBeacon::Answer(QLocalSocket* socket) {
  while (socket->canReadLine()) {
    // readLine(65) returns at most 64 bytes, so a longer line arrives in pieces that do not match
    // any request.
    const QByteArray line = socket->readLine(kMaxRequestLine + 1).trimmed();
    if (line == "HELLO") {
      socket->write("ZORBIT " + QByteArray::number(QCoreApplication::applicationPid()) + " " +
                    QByteArray::fromStdString(build_) + "\n");
    } else if (line == "CLOSE") {
      socket->write("CLOSING\n");
      // The reply is flushed before the signal, so it is sent before whatever the signal's
      // receiver does next.
      socket->flush();
      emit closeRequested();
    } else if (line == "SMILEYS") {
      socket->write("RELOADING\n");
      socket->flush();
      emit smileyTableReplaced();
    } else {
      socket->abort();
      return;
    }
  }
  // Pending bytes beyond 64 that still hold no line end mean the request line is too long.
  if (socket->bytesAvailable() > kMaxRequestLine) socket->abort();
}

}  // namespace zorbit

#include "moc_client_beacon.cpp"
