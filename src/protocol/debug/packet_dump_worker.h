#pragma once
// The packet viewer's dump thread: one worker that formats the logged
// packets in the order they were logged, fed through a bounded queue. The
// tap (Post) only copies the bytes into the queue, so a flood costs the
// user-interface thread one copy per packet; when the queue is full the
// packet is counted as left out and the next dump says how many were.
// Finished lines come back to the owner's thread by one queued call per
// batch (linesReady), never one per packet.
#include <QObject>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "protocol/debug/packet_dump.h"

namespace zorbit {

namespace dump_text {
// The line put in front of the next dump after packets were left out.
inline constexpr const char* kLeftOutPrefix = "(";
inline constexpr const char* kLeftOutSuffix = " packets not shown: the viewer fell behind)";
}  // namespace dump_text

class PacketDumpWorker : public QObject {
  Q_OBJECT
 public:
  // The queue holds at most this many packets and this many bytes.
  static constexpr std::size_t kMaxQueuedPackets = 4096;
  static constexpr std::size_t kMaxQueuedBytes = 8u << 20;
  // Lines handed back in one batch at most (the rest follow in the next).
  static constexpr std::size_t kMaxBatchLines = 600;

  explicit PacketDumpWorker(QObject* parent = nullptr);
  ~PacketDumpWorker() override;

  // The tap: queues a copy of the packet (masked as the viewer shows it).
  // Any thread may call it.
  void Post(std::string_view packet, DumpDirection direction);
  // The lines formatted so far, in order (the owner's thread, on
  // linesReady).
  std::vector<std::string> TakeLines();
  // Packets waiting to be formatted or fetched (tests, benchmarks).
  bool Idle();

 signals:
  // Lines are ready to be taken (at most one call waits at a time).
  void linesReady();

 private:
  struct Item {
    std::string bytes;
    DumpDirection direction;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Item> queue_;
  std::size_t queued_bytes_ = 0;
  std::size_t left_out_ = 0;
  bool busy_ = false;
  bool stop_ = false;
  std::vector<std::string> ready_;
  bool signal_pending_ = false;
  std::thread thread_;
};

}  // namespace zorbit
