/*
 * Sends private messages and room broadcasts from a first-in, first-out deque of jobs, pausing
 * between pieces through a PmTicker instead of blocking. SendPrivateMessage and Broadcast check
 * the byte cap, append jobs and call Pump. Pump sends from the front until a job sets waiting_,
 * and OnTick clears waiting_ and pumps again. The pumping_ flag and the clears_ counter let ports
 * send or clear from inside their own calls without starting a second pump.
 */
#include "presence/pm/pm_send_queue.h"

namespace zorbit {

QtPmTicker::QtPmTicker() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    // Copies the callback first, because firing reaches Pump, which may call CallAfter and replace
    // fire_ while this call is still running.
    const std::function<void()> fire = fire_;
    if (fire) fire();
  });
}

void QtPmTicker::CallAfter(int delay_ms, std::function<void()> fire) {
  fire_ = std::move(fire);
  timer_.start(delay_ms);
}

void QtPmTicker::Cancel() {
  timer_.stop();
  fire_ = nullptr;
}

std::vector<std::string_view> SplitPrivateMessage(std::string_view text) {
  constexpr std::size_t kPiece = PmSendQueue::kPieceSize;
  // Text shorter than a piece, empty text included, gives one piece. With 1024, 2500 characters
  // give 1024, 1024 and 452, and 2048 give 1024, 1024 and an empty rest.
  if (text.size() < kPiece) return {text};
  std::vector<std::string_view> pieces;
  pieces.reserve(text.size() / kPiece + 1);
  while (text.size() >= kPiece) {
    pieces.push_back(text.substr(0, kPiece));
    text.remove_prefix(kPiece);
  }
  pieces.push_back(text);  // the rest; empty for an exact multiple
  return pieces;
}

PmSendQueue::PmSendQueue(PmSendPorts& ports, PmTicker& ticker, std::size_t max_queued_bytes)
    : ports_(ports), ticker_(ticker), max_queued_bytes_(max_queued_bytes) {}

// Cancels the pending tick, whose callback captures this queue.
PmSendQueue::~PmSendQueue() { ticker_.Cancel(); }

void PmSendQueue::EnqueuePieces(bool at_front, std::string_view to, std::string_view from,
                                std::string_view text, int extra_gap_ms) {
  const std::vector<std::string_view> pieces = SplitPrivateMessage(text);
  std::vector<Job> jobs;
  jobs.reserve(pieces.size());
  for (const std::string_view piece : pieces) {
    Job job;
    job.to = std::string(to);
    job.from = std::string(from);
    job.text = std::string(piece);
    // Only full pieces wait kPieceGapMs after themselves, so for 2500 characters the gaps are 300,
    // 300 and 0.
    job.gap_after_ms = piece.size() == kPieceSize ? kPieceGapMs : 0;
    job.bytes = piece.size();
    queued_bytes_ += job.bytes;
    jobs.push_back(std::move(job));
  }
  // SplitPrivateMessage returns at least one piece, so back() exists; a broadcast's per-name wait
  // lands after that name's last piece.
  jobs.back().gap_after_ms += extra_gap_ms;
  if (at_front) {
    // push_front keeps references to the other jobs valid.
    for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) jobs_.push_front(std::move(*it));
  } else {
    for (Job& job : jobs) jobs_.push_back(std::move(job));
  }
}

PmSendQueue::Result PmSendQueue::SendPrivateMessage(std::string_view to, std::string_view from,
                                                    std::string_view text) {
  // The free room is the cap minus the queued bytes, clamped at zero so the unsigned subtraction
  // cannot wrap. With a cap of 1048576 and 1048000 queued, a 600-byte text is refused.
  if (text.size() > max_queued_bytes_ - std::min(queued_bytes_, max_queued_bytes_))
    return Result::kRefused;
  // Taken before enqueueing: kSent only when nothing was queued, no tick is pending and no pump is
  // running, so the first piece goes out inside this call.
  const bool idle = jobs_.empty() && !waiting_ && !pumping_;
  EnqueuePieces(false, to, from, text, 0);
  Pump();
  return idle ? Result::kSent : Result::kQueued;
}

PmSendQueue::Result PmSendQueue::Broadcast(std::vector<std::string> names, std::string_view from,
                                           std::string_view text) {
  if (names.empty()) return Result::kSent;
  std::size_t bytes = text.size();
  for (const std::string& name : names) bytes += name.size();
  if (bytes > max_queued_bytes_ - std::min(queued_bytes_, max_queued_bytes_))
    return Result::kRefused;
  const bool idle = jobs_.empty() && !waiting_ && !pumping_;
  Job job;
  job.broadcast = true;
  job.from = std::string(from);
  job.text = std::string(text);
  job.names = std::move(names);
  job.bytes = bytes;
  queued_bytes_ += bytes;
  jobs_.push_back(std::move(job));
  Pump();
  return idle ? Result::kSent : Result::kQueued;
}

void PmSendQueue::Clear() {
  jobs_.clear();
  queued_bytes_ = 0;
  waiting_ = false;
  ++clears_;
  ticker_.Cancel();
}

// Sends from the front of the queue until a job asks for a pause. A port
// that sends or clears from inside its call only changes the queue; the
// loop here goes on with whatever is at the front then.
void PmSendQueue::Pump() {
  if (pumping_) return;
  pumping_ = true;
  while (!waiting_ && !jobs_.empty()) {
    // A Clear made by a port during this turn bumps clears_, which tells the loop that the job it
    // held is gone.
    const unsigned clears = clears_;
    if (jobs_.front().broadcast) {
      Job& job = jobs_.front();
      if (job.names.empty()) {
        queued_bytes_ -= std::min(queued_bytes_, job.bytes);
        jobs_.pop_front();
        continue;
      }
      // Names are taken from the back. The name's bytes leave the count now, and from and text are
      // copied because a port may clear the queue and destroy the job.
      const std::string name = std::move(job.names.back());
      job.names.pop_back();
      job.bytes -= name.size();
      queued_bytes_ -= std::min(queued_bytes_, name.size());
      const std::string from = job.from;
      const std::string text = job.text;
      ports_.EchoBroadcast(name, text);
      if (clears != clears_) continue;
      // Pushes this name's pieces ahead of the broadcast job, so they go out next and the job
      // comes back to the front for the following name.
      EnqueuePieces(true, name, from, text, kBroadcastGapMs);
      continue;
    }
    // Moved out and popped before sending, so a port that enqueues or clears during SendPacket
    // sees a queue without this piece.
    Job piece = std::move(jobs_.front());
    jobs_.pop_front();
    queued_bytes_ -= std::min(queued_bytes_, piece.bytes);
    PacketContext context = ports_.Context();
    if (!piece.from.empty()) context.own_id = piece.from;
    const std::string packet = BuildPrivateMessage(context, piece.to, piece.text);
    if (!packet.empty()) ports_.SendPacket(packet);
    if (clears != clears_) continue;
    if (piece.gap_after_ms > 0) {
      waiting_ = true;
      ticker_.CallAfter(piece.gap_after_ms, [this] { OnTick(); });
    }
  }
  pumping_ = false;
}

void PmSendQueue::OnTick() {
  waiting_ = false;
  Pump();
}

}  // namespace zorbit
