#pragma once
// `SendPrivateMessage` and the "IM Broadcast to room", sent from a queue on
// a timer instead of from nested waits, so nothing runs re-entrantly while
// a long PM or a broadcast goes out.
//
// Splitting: a text shorter than kPieceSize characters goes as one PM.
// Otherwise kPieceSize-character pieces go out kPieceGapMs apart, and then
// the rest, kPieceGapMs after the last whole piece; when the length is an
// exact multiple of kPieceSize that last PM is empty and is sent all the
// same.
//
// Broadcast: the names are copied when it starts and walked from the last
// to the first; per name, the echo line goes through the port, the text is
// sent as SendPrivateMessage(name, from, text), and the next name waits
// kBroadcastGapMs (after the name's last piece).
//
// Everything queued goes out in order (first in, first out). The first
// piece of a PM sent while nothing waits goes out at once, inside the
// call; later pieces go out when the ticker fires. Packets are built when
// they go out, for the mode the port's PacketContext names then
// (BuildPrivateMessage, with `from` as the sender id).
//
// Bounded: SendPrivateMessage and Broadcast refuse a text that would bring
// the queued bytes (texts and broadcast names) over the cap. Clear() drops
// everything (disconnect).
#include <QTimer>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/packet_builders.h"

namespace zorbit {

// One pending call on the owner's thread. CallAfter replaces a pending
// call; tests inject a ticker they advance by hand.
class PmTicker {
 public:
  virtual ~PmTicker() = default;
  virtual void CallAfter(int delay_ms, std::function<void()> fire) = 0;
  virtual void Cancel() = 0;
};

// The ticker of the running client: a single-shot QTimer.
class QtPmTicker final : public PmTicker {
 public:
  QtPmTicker();
  void CallAfter(int delay_ms, std::function<void()> fire) override;
  void Cancel() override;

 private:
  QTimer timer_;
  std::function<void()> fire_;
};

class PmSendPorts {
 public:
  virtual ~PmSendPorts() = default;
  // The mode, OwnId and SessionId as they are now.
  virtual PacketContext Context() = 0;
  // The connection's one send path.
  virtual void SendPacket(const std::string& packet) = 0;
  // A broadcast reaches `name`: the main display's echo line ("You tell "
  // + name + ": " in bold blue, then the text in purple).
  virtual void EchoBroadcast(std::string_view name, std::string_view text) = 0;
};

// The pieces a text is sent in (views into `text`).
std::vector<std::string_view> SplitPrivateMessage(std::string_view text);

class PmSendQueue {
 public:
  static constexpr std::size_t kPieceSize = 1024;
  static constexpr int kPieceGapMs = 300;
  static constexpr int kBroadcastGapMs = 300;
  static constexpr std::size_t kDefaultMaxQueuedBytes = 1 << 20;

  enum class Result {
    kSent,     // the first piece went out (later ones may wait)
    kQueued,   // waiting behind earlier sends
    kRefused,  // the queue would pass its byte cap; nothing was queued
  };

  // Both must outlive the queue.
  PmSendQueue(PmSendPorts& ports, PmTicker& ticker,
              std::size_t max_queued_bytes = kDefaultMaxQueuedBytes);
  ~PmSendQueue();

  Result SendPrivateMessage(std::string_view to, std::string_view from, std::string_view text);
  // `names`: the main user list as it is now (copied).
  Result Broadcast(std::vector<std::string> names, std::string_view from, std::string_view text);

  void Clear();

  std::size_t queuedBytes() const { return queued_bytes_; }
  // Pieces and broadcasts still waiting.
  std::size_t pendingJobs() const { return jobs_.size(); }
  bool waiting() const { return waiting_; }

 private:
  struct Job {
    // A piece: sent to `to`. A broadcast: `names` walked from the back.
    bool broadcast = false;
    std::string to;
    std::string from;
    std::string text;
    int gap_after_ms = 0;
    std::vector<std::string> names;
    std::size_t bytes = 0;  // what the job counts against the cap
  };

  void EnqueuePieces(bool at_front, std::string_view to, std::string_view from,
                     std::string_view text, int extra_gap_ms);
  void Pump();
  void OnTick();

  PmSendPorts& ports_;
  PmTicker& ticker_;
  std::size_t max_queued_bytes_;
  std::deque<Job> jobs_;
  std::size_t queued_bytes_ = 0;
  bool waiting_ = false;  // the ticker holds the next turn
  bool pumping_ = false;
  unsigned clears_ = 0;  // counts Clear(), so Pump notices one made by a port
};

}  // namespace zorbit
