// WorkerJobs: results come back on the owner's thread, a cancelled or
// destroyed owner gets nothing and its threads end, the cap holds the rest
// back in order, and a function that throws becomes a failure outcome.
#include "platform/worker_jobs.h"

#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/event_wait.h"

namespace zorbit {
namespace {

TEST(WorkerJobs, TheFunctionRunsOnAWorkerAndTheResultArrivesOnTheOwnersThread) {
  WorkerJobs jobs;
  QThread* work_thread = nullptr;
  QThread* done_thread = nullptr;
  int result = 0;
  jobs.Start(
      20,
      [](const int& job, const CancelToken&) { return std::make_pair(job + 1, QThread::currentThread()); },
      [&](JobOutcome<std::pair<int, QThread*>> outcome) {
        result = outcome.result.first;
        work_thread = outcome.result.second;
        done_thread = QThread::currentThread();
      });
  EXPECT_EQ(result, 0);  // never delivered from inside Start
  ASSERT_TRUE(WaitFor([&] { return jobs.Idle(); }));
  EXPECT_EQ(result, 21);
  EXPECT_NE(work_thread, QThread::currentThread());
  EXPECT_EQ(done_thread, QThread::currentThread());
}

TEST(WorkerJobs, AFunctionThatThrowsEndsInAFailureOutcome) {
  struct Case {
    int job;
    const char* error;  // "": returns normally
  };
  const Case cases[] = {{1, ""}, {2, "disk gone"}, {3, "unknown exception"}};
  WorkerJobs jobs;
  std::vector<JobOutcome<std::string>> got(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    jobs.Start(
        cases[i].job,
        [](const int& job, const CancelToken&) -> std::string {
          if (job == 2) throw std::runtime_error("disk gone");
          if (job == 3) throw 3;
          return "fine";
        },
        [&got, i](JobOutcome<std::string> outcome) { got[i] = std::move(outcome); });
  }
  ASSERT_TRUE(WaitFor([&] { return jobs.Idle(); }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(got[i].error, cases[i].error) << cases[i].job;
    EXPECT_EQ(got[i].ok(), got[i].error.empty());
    EXPECT_EQ(got[i].result, got[i].ok() ? "fine" : "") << cases[i].job;
  }
}

// A job that stays inside its function until released or cancelled, and
// counts how many are inside at once.
struct Gauge {
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  std::atomic<int> ran{0};
  std::atomic<int> returned{0};
  std::atomic<bool> release{false};
};

int Hold(const std::shared_ptr<Gauge>& g, const CancelToken& cancel) {
  ++g->ran;
  const int now = ++g->inside;
  int most = g->most.load();
  while (now > most && !g->most.compare_exchange_weak(most, now)) {
  }
  // Only a release or cancellation ends the wait.
  WaitUntil(cancel, QDeadlineTimer::Forever, [&g] { return g->release.load(); });
  --g->inside;
  ++g->returned;
  return 0;
}

TEST(WorkerJobs, TheCapHoldsTheRestBackAndACancelledJobNeverRunsOrDelivers) {
  auto gauge = std::make_shared<Gauge>();
  WorkerJobs jobs(2);
  std::vector<int> delivered;
  std::vector<WorkerJobs::JobId> ids;
  for (int i = 0; i < 5; ++i) {
    ids.push_back(jobs.Start(gauge, &Hold, [&delivered, i](JobOutcome<int>) { delivered.push_back(i); }));
  }
  ASSERT_TRUE(WaitFor([&] { return gauge->inside == 2; }));
  EXPECT_EQ(jobs.Running(), 2);
  EXPECT_EQ(jobs.Queued(), 3);
  jobs.Cancel(ids[3]);  // queued: dropped
  jobs.Cancel(ids[0]);  // running: told to stop, its result dropped
  gauge->release = true;
  ASSERT_TRUE(WaitFor([&] { return jobs.Idle(); }));
  EXPECT_EQ(gauge->most, 2);
  EXPECT_EQ(gauge->ran, 4);
  std::sort(delivered.begin(), delivered.end());  // 2 and 4 run side by side
  EXPECT_EQ(delivered, (std::vector<int>{1, 2, 4}));
}

TEST(WorkerJobs, DestructionCancelsBlockedJobsWaitsForThemAndDeliversNothing) {
  auto gauge = std::make_shared<Gauge>();
  int delivered = 0;
  {
    WorkerJobs jobs(1);
    jobs.SetShutdownWaitMs(60000);
    for (int i = 0; i < 3; ++i) jobs.Start(gauge, &Hold, [&delivered](JobOutcome<int>) { ++delivered; });
    ASSERT_TRUE(WaitFor([&] { return gauge->inside == 1; }));
  }
  // The destructor returned only after the running job's thread had ended.
  EXPECT_EQ(gauge->returned, 1);
  EXPECT_EQ(gauge->ran, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace zorbit
