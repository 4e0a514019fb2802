// The web features against the bundled server on loopback, through the
// running client's subsystem (one pool of at most 8 fetches):
//   BM_ParallelLookups    20 look-ups started at once, until all 20 are in
//   BM_Avatars            100 different avatars, until all are on disk
//   BM_ProfilePictureRun  the bulk profile-picture run over 100 users with
//                         the run's own cap of 5 open fetches, ticked as
//                         fast as the event loop turns (the client ticks
//                         once a second)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include "devserver/dev_server.h"
#include "platform/app_dir.h"
#include "state/settings_hub.h"
#include "web/subsystem/web_subsystem.h"

namespace zorbit {
namespace {

// Fixture shared by the three benchmarks: a bundled server on free ports, a temporary app
// directory, and a web subsystem whose endpoints all point at that server. Members are built in
// declaration order, so dir and server already exist when the constructor body runs.
struct Setup {
  Setup() {
    server.Start(devserver::AnyFreePorts());
    // Files the subsystem writes land under the temporary directory, which is where
    // BM_ProfilePictureRun looks for its pictures.
    SetAppDirForTesting(dir.path().toStdString() + "/");
    web::WebServices services;
    // All eight endpoints are sent to the one loopback web port, so every feature is served by the
    // bundled server.
    for (web::WebEndpoint* e : {&services.search, &services.weather, &services.dictionary, &services.acronym,
                                &services.news, &services.profile, &services.picture, &services.visagio}) {
      *e = {"127.0.0.1", server.web_port()};
    }
    subsystem = std::make_unique<WebSubsystem>(hub, services);
  }
  ~Setup() {
    // The subsystem goes first, while the app directory still points at the temporary directory;
    // only then is the override removed.
    subsystem.reset();
    SetAppDirForTesting("");
  }
  // Runs the event loop until `done` (at most 60 s).
  template <typename Done>
  bool Until(Done done, const std::function<void()>& each = {}) {
    const QDeadlineTimer deadline(60000);
    // The condition is checked before the deadline, so a condition that holds returns true even
    // after 60 s. Each turn runs `each` once and then waits up to 5 ms for events.
    while (!done()) {
      if (deadline.hasExpired()) return false;
      if (each) each();
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
  }

  QTemporaryDir dir;
  devserver::DevServer server;
  SettingsHub hub;
  std::unique_ptr<WebSubsystem> subsystem;
};

void BM_ParallelLookups(benchmark::State& state) {
  Setup s;
  int results = 0;
  QObject::connect(s.subsystem.get(), &WebSubsystem::resultLine, [&](const std::string&) { ++results; });
  const web::LookupKind kinds[] = {web::LookupKind::kSearch, web::LookupKind::kUkWeather,
                                   web::LookupKind::kPlaceWeather, web::LookupKind::kDictionary,
                                   web::LookupKind::kAcronym};
  for (auto _ : state) {
    // The counting lambda lives for the whole benchmark, so the count starts again at zero in each
    // iteration.
    results = 0;
    // The kinds cycle with i % 5, so each of the five kinds starts four times per iteration.
    for (int i = 0; i < 20; ++i) s.subsystem->StartLookup({kinds[i % 5], "word" + std::to_string(i), "me"});
    if (!s.Until([&] { return results == 20; })) state.SkipWithError("look-ups did not finish");
  }
  // A rate counter: 20 look-ups per iteration divided by the elapsed real time.
  state.counters["lookups/s"] = benchmark::Counter(20.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParallelLookups)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Avatars(benchmark::State& state) {
  Setup s;
  int round = 0;
  for (auto _ : state) {
    // The round number goes into every id, so no avatar id repeats between iterations.
    ++round;
    for (int i = 0; i < 100; ++i) {
      s.subsystem->avatars().RequestAvatar(AvatarKind::Visagio,
                                           "av" + std::to_string(round) + "_" + std::to_string(i));
    }
    if (!s.Until([&] { return s.subsystem->avatars().Idle(); })) state.SkipWithError("avatars did not finish");
  }
  state.counters["avatars/s"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
  // This reports the subsystem's fetch cap, a constant; it is not a measured maximum.
  state.counters["max_running"] = WebSubsystem::kMaxFetches;
}
BENCHMARK(BM_Avatars)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProfilePictureRun(benchmark::State& state) {
  Setup s;
  int round = 0;
  for (auto _ : state) {
    ++round;
    std::vector<std::string> users;
    for (int i = 0; i < 100; ++i) users.push_back("user_" + std::to_string(round) + "_" + std::to_string(i));
    s.subsystem->StartPictureRun(users);
    // A negative TakeRunCount is taken as the end of the run. Each wait turn ticks the run, so it
    // advances as fast as the loop turns.
    if (!s.Until([&] { return s.subsystem->TakeRunCount() < 0; }, [&] { s.subsystem->TickPictureRun(); })) {
      state.SkipWithError("the run did not finish");
    }
    // Only the last user's picture is checked for on disk.
    if (!QDir(s.dir.path() + "/ProfilePics").exists(QString::fromStdString(users.back() + ".jpg"))) {
      state.SkipWithError("a picture is missing");
    }
  }
  state.counters["users/s"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProfilePictureRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zorbit
