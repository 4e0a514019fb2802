/*
 * Runs a QTcpServer on a QThread of its own, with home_ living on that thread as the parent of the
 * server, the sweep timer and every accepted socket. Start and Stop hand their work to the thread
 * through blocking queued calls, so the server is created and destroyed only there. Incoming
 * admits or refuses each connection against open_ and by_address_, DropConnection undoes those
 * counts once per socket, and SweepIdle drops sockets that are idle or past their deadline,
 * reading the times stored as socket properties.
 */
#include "peer/peer_listener.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace zorbit {
namespace {
constexpr const char* kLastActive = "zorbitLastActive";
constexpr const char* kDeadline = "zorbitDeadline";
constexpr const char* kAddress = "zorbitPeerAddress";
constexpr int kAcceptPauseMs = 200;
constexpr int kSweepMs = 1000;

qint64 NowMs() { return QDeadlineTimer::current().deadline(); }

// One text per peer address, an IPv4 address the same whether it came as
// IPv4 or mapped into IPv6.
QString AddressKey(const QHostAddress& address) {
  bool v4 = false;
  const quint32 ip = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip).toString() : address.toString();
}
}  // namespace

PeerListener::PeerListener(int max_connections, int idle_ms, int per_address, int deadline_ms)
    : max_connections_(max_connections), idle_ms_(idle_ms), per_address_(per_address), deadline_ms_(deadline_ms) {}

PeerListener::~PeerListener() {
  // Subclasses call Stop in their destructors; this is the last guard.
  if (thread_) {
    thread_->quit();
    thread_->wait();
    delete thread_;
  }
}

bool PeerListener::Start(quint16 port, const QHostAddress& address) {
  if (thread_) return true;
  error_.clear();
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("peer server"));
  home_ = new QObject;
  home_->moveToThread(thread_);
  // The thread's end deletes what lives on it.
  QObject::connect(thread_, &QThread::finished, home_, &QObject::deleteLater);
  thread_->start();
  bool ok = false;
  // The blocking call returns only after ListenOnThread has run, which is what makes capturing ok
  // by reference valid and lets error_ be read afterwards.
  QMetaObject::invokeMethod(home_, [this, port, address, &ok] { ListenOnThread(port, address, &ok); },
                            Qt::BlockingQueuedConnection);
  // On a failed bind the thread is ended and both pointers cleared, so running() is false and
  // Start may be called again.
  if (!ok) {
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    home_ = nullptr;
  }
  return ok;
}

void PeerListener::ListenOnThread(quint16 port, const QHostAddress& address, bool* ok) {
  server_ = new QTcpServer(home_);
  server_->setMaxPendingConnections(64);
  if (!server_->listen(address, port)) {
    error_ = server_->errorString().toStdString();
    delete server_;
    server_ = nullptr;
    *ok = false;
    return;
  }
  port_ = server_->serverPort();
  QObject::connect(server_, &QTcpServer::newConnection, home_, [this] { Incoming(); });
  QObject::connect(server_, &QTcpServer::acceptError, home_, [this](QAbstractSocket::SocketError) {
    // Out of descriptors (or a like failure): wait instead of spinning.
    server_->pauseAccepting();
    QTimer::singleShot(kAcceptPauseMs, home_, [this] {
      if (server_) server_->resumeAccepting();
    });
  });
  auto* sweep = new QTimer(home_);
  QObject::connect(sweep, &QTimer::timeout, home_, [this] { SweepIdle(); });
  sweep->start(kSweepMs);
  *ok = true;
}

void PeerListener::Incoming() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    const QString address = AddressKey(socket->peerAddress());
    const bool full = open_.load() >= max_connections_;
    // by_address_[address] inserts a zero count for an unseen address; a refused connection
    // removes it again below.
    const bool greedy = per_address_ > 0 && by_address_[address] >= per_address_;
    if (full || greedy) {
      // Refused connections never join the served ones.
      const std::string line = RefusalLine();
      if (!line.empty()) socket->write(line.data(), static_cast<qint64>(line.size()));
      socket->disconnectFromHost();
      QTimer::singleShot(1000, socket, [socket] { socket->abort(); });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      // disconnectFromHost can close at once and emit disconnected before the connect above, so a
      // socket already unconnected is deleted here instead.
      if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
      if (by_address_[address] == 0) by_address_.erase(address);
      continue;
    }
    ++open_;
    ++by_address_[address];
    // Re-parenting to home_ is what lets SweepIdle and StopOnThread find the socket among home_'s
    // direct children; refused sockets stay with the server and are never seen there.
    socket->setParent(home_);
    socket->setProperty(kAddress, address);
    socket->setProperty(kLastActive, Now());
    SetDeadline(socket, deadline_ms_);
    QObject::connect(socket, &QTcpSocket::disconnected, home_, [this, socket] { DropConnection(socket); });
    Accepted(socket);
  }
}

qint64 PeerListener::Now() const { return clock_ ? clock_() : NowMs(); }

void PeerListener::Touch(QTcpSocket* socket) { socket->setProperty(kLastActive, Now()); }

void PeerListener::SetDeadline(QTcpSocket* socket, qint64 ms) {
  socket->setProperty(kDeadline, ms > 0 ? Now() + ms : qint64{0});
}

void PeerListener::DropConnection(QTcpSocket* socket) {
  // One drop per socket: a disconnect after a drop finds it marked.
  if (socket->property("zorbitDropped").toBool()) return;
  socket->setProperty("zorbitDropped", true);
  --open_;
  const QString address = socket->property(kAddress).toString();
  if (const auto it = by_address_.find(address); it != by_address_.end() && --it->second <= 0) by_address_.erase(it);
  Forget(socket);
  // Cutting the connections to home_ keeps a disconnected signal raised by abort from reaching
  // DropConnection again.
  socket->disconnect(home_);
  socket->abort();
  socket->deleteLater();
}

void PeerListener::SweepIdle() {
  const qint64 now = Now();
  for (QTcpSocket* socket : home_->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
    if (socket->property("zorbitDropped").toBool()) continue;
    // A deadline holds even for a connection that may stay silent.
    const qint64 deadline = socket->property(kDeadline).toLongLong();
    const bool past_deadline = deadline > 0 && now > deadline;
    // For example with idle_ms 30000, a socket last touched at 1000 is dropped by the sweep at
    // 32000, since 31000 exceeds 30000.
    const bool idle = !StaysWhenSilent(socket) && now - socket->property(kLastActive).toLongLong() > idle_ms_;
    if (past_deadline || idle) DropConnection(socket);
  }
}

void PeerListener::StopOnThread() {
  if (server_) server_->close();
  for (QTcpSocket* socket : home_->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
    if (!socket->property("zorbitDropped").toBool()) DropConnection(socket);
  delete server_;
  server_ = nullptr;
}

void PeerListener::Stop() {
  if (!thread_) return;
  // home_ and its children are deleted through the finished-to-deleteLater connection made in
  // Start, so only the pointer is cleared here.
  QMetaObject::invokeMethod(home_, [this] { StopOnThread(); }, Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  home_ = nullptr;
  port_ = 0;
}

}  // namespace zorbit

#include "moc_peer_listener.cpp"
