#pragma once
// The drawing game server on its own thread (PeerListener): welcomes a
// connection, reads its login and strokes (DrawConnection) and relays
// every accepted stroke to every logged-in connection, the drawer
// included. All connections live on the one server thread, so a relay
// needs no lock and reaches everyone in order; writes never block: a
// connection whose unsent bytes pass kMaxQueued (a client that stopped
// reading) is dropped instead of holding the others up.
#include <QObject>
#include <map>
#include <memory>

#include "peer/draw_connection.h"
#include "peer/peer_listener.h"

namespace zorbit {

class DrawServer : public PeerListener {
  Q_OBJECT
 public:
  static constexpr int kMaxConnections = 64;
  // Connections from one peer address at a time, so one peer cannot take
  // every place.
  static constexpr int kMaxPerAddress = 8;
  // Silent connections that have not logged in are closed after this; a
  // logged-in player who only watches stays as long as the game runs (the
  // sockets keep TCP keep-alive on, so a vanished peer still goes).
  static constexpr int kIdleMs = 10 * 60 * 1000;
  static constexpr qint64 kMaxQueued = 256 * 1024;
  // A connection that has not logged in by then is closed.
  static constexpr int kLoginMs = 30000;

  DrawServer();
  ~DrawServer() override;

 private:
  void Accepted(QTcpSocket* socket) override;
  void Forget(QTcpSocket* socket) override;
  bool StaysWhenSilent(QTcpSocket* socket) const override;
  std::string RefusalLine() const override { return std::string(kDrawTooMany) + "\r\n"; }
  void Read(QTcpSocket* socket);
  void Write(QTcpSocket* socket, const std::vector<std::string>& lines);

  DrawNames names_;
  std::map<QTcpSocket*, std::unique_ptr<DrawConnection>> connections_;  // the server's thread only
};

}  // namespace zorbit
