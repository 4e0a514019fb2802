#pragma once
// Background work on worker threads, one pattern for all of it: a job value
// goes in, a blocking function runs on a thread of its own with the job and
// a cancel token, and its result comes back to the owner's thread (the
// user-interface thread) by a queued invocation. Nothing else crosses
// threads: the function touches no window and no shared state.
//
// WorkerJobs owns the running jobs. Cancel / CancelAll / its destructor set
// the jobs' cancel flags, and a cancelled job's result is never delivered.
// The destructor also waits (bounded) for the threads to end, so no thread
// outlives its owner and no result reaches a destroyed object. Blocking work
// must therefore look at its token at least every CancelToken::kPollMs
// (WaitUntil does that for socket waits). An optional cap limits how many
// jobs run at once; the rest wait in order.
//
// Widget-free, QtCore only. Start, Cancel and the rest are called on the
// owner's thread.
#include <QDeadlineTimer>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class QThread;

namespace zorbit {

// What a job's function polls to learn that its owner gave up on it.
class CancelToken {
 public:
  // The longest a blocking wait of a job should last between looks.
  static constexpr int kPollMs = 50;

  explicit CancelToken(const std::atomic<bool>& flag) noexcept : flag_(&flag) {}
  // A token that is never cancelled (a job's function called directly).
  static CancelToken Never() noexcept;

  bool Cancelled() const noexcept { return flag_->load(std::memory_order_acquire); }

 private:
  const std::atomic<bool>* flag_;
};

// Runs the calling thread's events (sockets, timers of objects living on it)
// until `done()` holds, the deadline passes or `token` is cancelled, looking
// at all three at least every kPollMs. True when `done()` held. Meant for a
// job's own thread: on the user-interface thread it would run that thread's
// events from inside the caller.
bool WaitUntil(const CancelToken& token, QDeadlineTimer deadline, const std::function<bool()>& done);

// What reaches the owner: the function's result, or when it threw, a
// value-initialised result and the text of what it threw.
template <typename Result>
struct JobOutcome {
  Result result{};
  std::string error;  // empty: the function returned normally
  bool ok() const { return error.empty(); }
};

class WorkerJobs : public QObject {
  Q_OBJECT
 public:
  using JobId = std::uint64_t;

  // `max_running`: how many jobs run at once; 0 or less: no cap.
  explicit WorkerJobs(int max_running = 0, QObject* parent = nullptr);
  // CancelAll, and no queued result is delivered afterwards.
  ~WorkerJobs() override;

  // Queues `work(job, token)` for a worker thread; `done(JobOutcome)` runs
  // later on this object's thread unless the job was cancelled first. `job`
  // moves to the worker and ends there; `done` stays on this thread. Job,
  // work and done must be copyable (they are held in std::function). `done`
  // may start new jobs; it may also destroy this object.
  template <typename Job, typename Work, typename Done>
  JobId Start(Job job, Work work, Done done);

  // Sets the job's flag (a queued job is dropped at once); its result is
  // never delivered. A running job keeps its place in the cap until its
  // thread ends.
  void Cancel(JobId id);
  // Cancels every job and waits until their threads end or the shutdown
  // wait is used up (a thread still running then is left to end on its own;
  // it can no longer reach this object).
  void CancelAll();

  void SetMaxRunning(int max_running);
  // The bound on CancelAll's wait (5,000 ms).
  void SetShutdownWaitMs(int ms) { shutdown_wait_ms_ = ms; }

  // Jobs whose thread is running (cancelled ones too, until they end).
  int Running() const { return static_cast<int>(running_.size()); }
  // Jobs waiting for a place under the cap.
  int Queued() const { return static_cast<int>(queued_.size()); }
  // Nothing running, queued or about to be delivered.
  bool Idle() const { return running_.empty() && queued_.empty(); }

 private:
  // The worker's only way back to the owner: cleared (under the mutex) when
  // the owner is destroyed, so a late thread posts nothing.
  struct Gate;
  struct Entry {
    JobId id = 0;
    std::shared_ptr<std::atomic<bool>> cancel;
    // Runs on the worker: the job and the function, returning the outcome.
    std::function<std::shared_ptr<void>(const CancelToken&)> run;
    // Runs on the owner: hands the outcome to `done`.
    std::function<void(std::shared_ptr<void>)> deliver;
    QThread* thread = nullptr;
  };

  JobId Enqueue(Entry entry);
  void StartQueued();
  void Launch(Entry& entry);
  void Finish(JobId id, std::shared_ptr<void> outcome);

  int max_running_;
  int shutdown_wait_ms_ = 5000;
  JobId next_id_ = 1;
  std::deque<Entry> queued_;
  std::vector<Entry> running_;
  std::shared_ptr<Gate> gate_;
};

template <typename Job, typename Work, typename Done>
WorkerJobs::JobId WorkerJobs::Start(Job job, Work work, Done done) {
  using Result = std::decay_t<std::invoke_result_t<Work&, const Job&, const CancelToken&>>;
  using Outcome = JobOutcome<Result>;
  Entry entry;
  entry.run = [job = std::move(job), work = std::move(work)](const CancelToken& token) -> std::shared_ptr<void> {
    auto outcome = std::make_shared<Outcome>();
    try {
      outcome->result = work(job, token);
    } catch (const std::exception& e) {
      outcome->error = e.what();
      if (outcome->error.empty()) outcome->error = "exception";
    } catch (...) {
      outcome->error = "unknown exception";
    }
    return outcome;
  };
  entry.deliver = [done = std::move(done)](std::shared_ptr<void> outcome) mutable {
    done(std::move(*static_cast<Outcome*>(outcome.get())));
  };
  return Enqueue(std::move(entry));
}

}  // namespace zorbit
