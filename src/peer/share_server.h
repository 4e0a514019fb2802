#pragma once
// The file share server: serves the share list and the files of one
// folder on its own thread (PeerListener). A file is streamed as the
// socket drains (at most kAhead bytes wait in the socket), so memory stays
// flat whatever the file size, and exactly the announced size is sent.
//
// Every connection has a deadline: its request must be whole within
// `request_ms` of its coming, and a listing or file must then be taken
// within the time its size allows (`transfer`, the downloader's rule), so
// a peer that sends or reads a byte now and then frees its place in the
// end. One peer address holds at most `per_address` places.
#include <QObject>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "peer/peer_listener.h"
#include "peer/share_client.h"
#include "peer/share_connection.h"

class QFile;

namespace zorbit {

// How long and how many: the idle time, the places one peer address may
// hold, the time a request has to arrive whole, and the time a listing or
// file may take by its size (the downloader's rule: floor_ms,
// slowest_bytes_per_s, ceiling_ms).
struct ShareServerLimits {
  int idle_ms = 30000;
  int per_address = 4;
  int request_ms = 30000;
  DownloadDeadline transfer;
};

class ShareServer : public PeerListener {
  Q_OBJECT
 public:
  static constexpr int kMaxConnections = 32;
  static constexpr int kIdleMs = ShareServerLimits{}.idle_ms;
  static constexpr int kMaxPerAddress = ShareServerLimits{}.per_address;
  static constexpr qint64 kBlock = 256 * 1024;
  static constexpr qint64 kAhead = 1024 * 1024;
  using Limits = ShareServerLimits;

  // `log_file` (when given) is made, empty, on the first connection: the
  // file share's log, which holds no lines.
  explicit ShareServer(std::string shared_folder, std::string log_file = {}, const Limits& limits = Limits());
  ~ShareServer() override;

 signals:
  // From the server's thread (queued to the receiver's): a file started
  // and was sent whole.
  void sending(const std::string& path);
  void sent(const std::string& name);

 private:
  struct Serving {
    std::unique_ptr<ShareConnection> protocol;
    std::unique_ptr<QFile> file;
    std::string name;
    std::uint64_t left = 0;
  };
  void Accepted(QTcpSocket* socket) override;
  void Forget(QTcpSocket* socket) override;
  void Read(QTcpSocket* socket);
  void Pump(QTcpSocket* socket);
  void Finish(QTcpSocket* socket);

  std::string folder_;
  std::string log_file_;
  Limits limits_;
  std::map<QTcpSocket*, Serving> serving_;  // the server's thread only
};

}  // namespace zorbit
