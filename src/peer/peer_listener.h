#pragma once
// A listening TCP server on a thread of its own: the thread runs an event
// loop that accepts and serves every connection of the server (sockets
// are event-driven, so one thread serves any number of them, bounded by
// `max_connections`). Subclasses turn a connection's bytes into replies.
//
// Start binds at once and says whether it could (a port in use is
// reported, never replaced by another). A failing accept (out of
// descriptors) pauses accepting for a moment instead of spinning.
// Connections that say nothing for `idle_ms` are closed, so idle
// connections cannot hold the places for ever; a connection past its
// deadline (`deadline_ms` after it came, or what the subclass set) is
// closed however lively, so a peer that sends a byte now and then cannot
// either. One peer address holds at most `per_address` of the places, so
// one peer cannot lock everyone else out.
#include <QObject>
#include <QHostAddress>
#include <QThread>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QTcpServer;
class QTcpSocket;

namespace zorbit {

class PeerListener : public QObject {
  Q_OBJECT
 public:
  // `per_address` and `deadline_ms` 0: no such limit.
  PeerListener(int max_connections, int idle_ms, int per_address = 0, int deadline_ms = 0);
  ~PeerListener() override;

  // Binds `port` on every local address (0: any free port) and starts the
  // thread. False, with error(), when the port cannot be bound.
  bool Start(quint16 port, const QHostAddress& address = QHostAddress::AnyIPv4);
  // Closes every connection and the listening socket, ends the thread.
  void Stop();
  bool running() const { return thread_ != nullptr; }
  quint16 port() const { return port_; }
  const std::string& error() const { return error_; }
  // Connections open now (read from any thread).
  int open_connections() const { return open_.load(); }
  // The clock of the idle times, in milliseconds (tests move it on). Read
  // on the server's thread; set before Start.
  void SetClock(std::function<qint64()> now_ms) { clock_ = std::move(now_ms); }

 protected:
  // On the server's thread: a new connection; the subclass keeps it until
  // it closes it (DropConnection) or the peer goes.
  virtual void Accepted(QTcpSocket* socket) = 0;
  // On the server's thread: the connection is going (closed or dropped).
  virtual void Forget(QTcpSocket* socket) = 0;
  // The line sent to a connection refused because the server is full
  // ("" sends nothing).
  virtual std::string RefusalLine() const { return {}; }
  // On the server's thread, every connection at Stop.
  void DropConnection(QTcpSocket* socket);
  // The connection showed life: its idle time starts again.
  void Touch(QTcpSocket* socket);
  // The connection is closed `ms` from now, whatever it does (<= 0: no
  // deadline).
  void SetDeadline(QTcpSocket* socket, qint64 ms);
  // Whether a connection stays however long it is silent (none by default).
  virtual bool StaysWhenSilent(QTcpSocket* /*socket*/) const { return false; }
  int max_connections() const { return max_connections_; }

 private:
  void ListenOnThread(quint16 port, const QHostAddress& address, bool* ok);
  void StopOnThread();
  void Incoming();
  void SweepIdle();
  qint64 Now() const;

  const int max_connections_;
  const int idle_ms_;
  const int per_address_;
  const int deadline_ms_;
  // Open connections by peer address (the server's thread only).
  std::map<QString, int> by_address_;
  QThread* thread_ = nullptr;
  QObject* home_ = nullptr;  // lives on the thread; parent of the server side
  QTcpServer* server_ = nullptr;
  quint16 port_ = 0;
  std::string error_;
  std::atomic<int> open_{0};
  std::function<qint64()> clock_;
};

}  // namespace zorbit
