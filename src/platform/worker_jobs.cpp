#include "platform/worker_jobs.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <mutex>

namespace zorbit {

namespace {
const std::atomic<bool> kNeverCancelled{false};
}  // namespace

CancelToken CancelToken::Never() noexcept { return CancelToken(kNeverCancelled); }

bool WaitUntil(const CancelToken& token, QDeadlineTimer deadline, const std::function<bool()>& done) {
  if (done()) return true;
  QEventLoop loop;
  // The tick wakes the wait below at least every kPollMs, so the flag and the
  // deadline are looked at even when nothing else happens.
  QTimer tick;
  tick.start(CancelToken::kPollMs);
  while (!done()) {
    if (token.Cancelled() || deadline.hasExpired()) return false;
    loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

struct WorkerJobs::Gate {
  std::mutex mutex;
  WorkerJobs* owner = nullptr;
};

WorkerJobs::WorkerJobs(int max_running, QObject* parent)
    : QObject(parent), max_running_(max_running), gate_(std::make_shared<Gate>()) {
  gate_->owner = this;
}

WorkerJobs::~WorkerJobs() {
  {
    std::lock_guard lock(gate_->mutex);
    gate_->owner = nullptr;
  }
  CancelAll();
  // Results already posted are removed with this object's posted events.
}

WorkerJobs::JobId WorkerJobs::Enqueue(Entry entry) {
  Q_ASSERT(QThread::currentThread() == thread());
  entry.id = next_id_++;
  entry.cancel = std::make_shared<std::atomic<bool>>(false);
  const JobId id = entry.id;
  queued_.push_back(std::move(entry));
  StartQueued();
  return id;
}

void WorkerJobs::StartQueued() {
  while (!queued_.empty() && (max_running_ <= 0 || Running() < max_running_)) {
    running_.push_back(std::move(queued_.front()));
    queued_.pop_front();
    Launch(running_.back());
  }
}

void WorkerJobs::Launch(Entry& entry) {
  entry.thread = QThread::create(
      [run = std::move(entry.run), cancel = entry.cancel, gate = gate_, id = entry.id]() mutable {
        std::shared_ptr<void> outcome = run(CancelToken(*cancel));
        // The job's data ends here, on its own thread.
        run = nullptr;
        std::lock_guard lock(gate->mutex);
        WorkerJobs* owner = gate->owner;
        // A cancelled job posts too: the owner reaps its thread (and drops
        // the outcome).
        if (owner == nullptr) return;
        QMetaObject::invokeMethod(
            owner, [owner, id, outcome = std::move(outcome)]() mutable { owner->Finish(id, std::move(outcome)); },
            Qt::QueuedConnection);
      });
  entry.thread->start();
}

void WorkerJobs::Finish(JobId id, std::shared_ptr<void> outcome) {
  const auto it = std::find_if(running_.begin(), running_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == running_.end()) return;
  Entry entry = std::move(*it);
  running_.erase(it);
  // The thread posted this as its last step; it is ending.
  entry.thread->wait();
  delete entry.thread;
  const bool cancelled = entry.cancel->load();
  StartQueued();
  // Last: `deliver` may destroy this object.
  if (!cancelled) entry.deliver(std::move(outcome));
}

void WorkerJobs::Cancel(JobId id) {
  const auto queued = std::find_if(queued_.begin(), queued_.end(), [id](const Entry& e) { return e.id == id; });
  if (queued != queued_.end()) {
    queued_.erase(queued);
    return;
  }
  for (Entry& e : running_) {
    if (e.id == id) e.cancel->store(true, std::memory_order_release);
  }
}

void WorkerJobs::CancelAll() {
  queued_.clear();
  for (Entry& e : running_) e.cancel->store(true, std::memory_order_release);
  const QDeadlineTimer deadline(shutdown_wait_ms_);
  std::vector<Entry> running = std::move(running_);
  running_.clear();
  for (Entry& e : running) {
    if (e.thread->wait(deadline)) {
      delete e.thread;
    } else {
      // It ignored its token. It can reach nothing of ours; the thread object
      // goes once the thread has ended and this thread runs its events.
      qWarning("WorkerJobs: a cancelled job is still running; leaving it to end on its own");
      connect(e.thread, &QThread::finished, e.thread, &QObject::deleteLater);
    }
  }
}

void WorkerJobs::SetMaxRunning(int max_running) {
  max_running_ = max_running;
  StartQueued();
}

}  // namespace zorbit

#include "moc_worker_jobs.cpp"
