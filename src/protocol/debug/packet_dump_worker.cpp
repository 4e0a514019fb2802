/*
 * Formats dumps off the GUI thread. Post masks a packet on the caller's thread and queues it; one
 * worker thread, started in the constructor, turns queued packets into dump lines. The owner
 * collects finished lines with TakeLines after linesReady arrives. The queue, the ready lines, the
 * counters and the flags are all shared under one mutex. signal_pending_ stops Run from posting
 * another linesReady until TakeLines has run. The destructor sets stop_ and joins, so packets
 * still queued at that point are dropped.
 */
#include "protocol/debug/packet_dump_worker.h"

#include <QMetaObject>

#include <utility>

namespace zorbit {

PacketDumpWorker::PacketDumpWorker(QObject* parent) : QObject(parent) {
  // Started in the body, after every member is constructed, so Run only touches members that
  // already exist.
  thread_ = std::thread([this] { Run(); });
}

PacketDumpWorker::~PacketDumpWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker's wait predicate cannot miss it between its check and its
    // sleep.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PacketDumpWorker::Post(std::string_view packet, DumpDirection direction) {
  // Masking and copying happen before the lock is taken, so the lock is held only for the size
  // checks and the push.
  std::string copy = MaskedForViewer(packet);
  {
    std::lock_guard lock(mutex_);
    // A full queue drops the packet and only counts it. The worker reports that count as a line
    // before the next dump it formats.
    if (queue_.size() >= kMaxQueuedPackets || queued_bytes_ + copy.size() > kMaxQueuedBytes) {
      ++left_out_;
      return;
    }
    queued_bytes_ += copy.size();
    queue_.push_back({std::move(copy), direction});
  }
  wake_.notify_one();
}

std::vector<std::string> PacketDumpWorker::TakeLines() {
  std::lock_guard lock(mutex_);
  // Cleared first so Run posts a fresh signal for lines added after this batch.
  signal_pending_ = false;
  std::vector<std::string> out;
  // At most kMaxBatchLines lines leave per call, so the GUI never gets an unbounded batch. The
  // leftover lines re-post linesReady themselves.
  if (ready_.size() <= kMaxBatchLines) {
    out.swap(ready_);
  } else {
    out.assign(std::make_move_iterator(ready_.begin()),
               std::make_move_iterator(ready_.begin() + static_cast<std::ptrdiff_t>(kMaxBatchLines)));
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(kMaxBatchLines));
    // The rest goes with the next call.
    signal_pending_ = true;
    QMetaObject::invokeMethod(this, &PacketDumpWorker::linesReady, Qt::QueuedConnection);
  }
  return out;
}

bool PacketDumpWorker::Idle() {
  std::lock_guard lock(mutex_);
  // busy_ covers a packet taken off the queue but not yet turned into lines, so Idle is false
  // while formatting runs.
  return queue_.empty() && !busy_ && ready_.empty();
}

void PacketDumpWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Item item = std::move(queue_.front());
    queue_.pop_front();
    queued_bytes_ -= item.bytes.size();
    // The dropped count is taken along with the packet, so it is reported in front of that
    // packet's dump and restarts from zero for later drops.
    const std::size_t left_out = std::exchange(left_out_, 0);
    busy_ = true;
    // Formatting runs unlocked so Post and TakeLines are not blocked by it.
    lock.unlock();

    std::vector<std::string> lines = DumpPacketLines(item.bytes, item.direction);
    if (left_out > 0)
      lines.insert(lines.begin(), dump_text::kLeftOutPrefix + std::to_string(left_out) + dump_text::kLeftOutSuffix);

    lock.lock();
    busy_ = false;
    // A viewer that stopped taking lines does not make them pile up: the
    // lines waiting are capped like the queue.
    if (ready_.size() + lines.size() > kMaxQueuedPackets * 8) {
      ready_.clear();
      ready_.push_back(dump_text::kLeftOutPrefix + std::string("some") + dump_text::kLeftOutSuffix);
    }
    for (std::string& line : lines) ready_.push_back(std::move(line));
    if (!signal_pending_) {
      signal_pending_ = true;
      QMetaObject::invokeMethod(this, &PacketDumpWorker::linesReady, Qt::QueuedConnection);
    }
  }
}

}  // namespace zorbit

#include "moc_packet_dump_worker.cpp"
