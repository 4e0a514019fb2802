// zorbitupdate's download of a 50 MB release over loopback from the bundled
// server: the signed note, then the executable through the strict reader,
// its SHA-256, the write to the temporary file (fsync included) and the
// progress bar's updates, until the download is verified ("Downloaded..").
// A local socket stands in for the running client.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <memory>

#include <filesystem>
#include <fstream>

#include "../../tests/updater/test_signing_key.h"
#include "client_build.h"
#include "devserver/dev_server.h"
#include "release_note.h"
#include "shell/update/client_beacon.h"
#include "update_run.h"

namespace {

using namespace zorbitupdate;

struct CountingView : UpdaterView {
  void SetStatus(const std::string& text) override { verified = verified || text == "Downloaded.."; }
  void SetProgress(std::uint64_t, std::uint64_t) override { ++progress_updates; }
  bool verified = false;
  long progress_updates = 0;
};

void BM_ReleaseDownload(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  const std::string seed = FromHex(zorbit::testing::kTestSigningSeedHex).value();
  zorbit::devserver::DevServer server;
  if (!server.Start(zorbit::devserver::AnyFreePorts())) {
    state.SkipWithError("server");
    return;
  }
  std::string executable(size, '\0');
  for (std::size_t i = 0; i < size; ++i) executable[i] = static_cast<char>((i * 2654435761u) >> 13);
  server.updates().SetRelease("205", std::move(executable), seed);
  const std::string folder = std::filesystem::temp_directory_path().string() + "/zorbit-update-bench/";
  std::filesystem::create_directories(folder);
  // The client file the release would replace, stamped with its build.
  std::ofstream(folder + "zorbit", std::ios::binary) << kBuildStampMarker << "204" << '\0';
  // The running client answers from a thread of its own, as a process of
  // its own would.
  std::atomic<bool> stop{false};
  std::unique_ptr<QThread> client(QThread::create([&] {
    zorbit::ClientBeacon beacon("204");
    beacon.Listen(folder);
    QEventLoop loop;
    while (!stop) {
      loop.processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
  }));
  client->start();

  long progress = 0;
  for (auto _ : state) {
    CountingView view;
    UpdateSetup setup;
    setup.program_folder = folder;
    setup.data_folder = folder;
    setup.source.port = server.web_port();
    setup.public_key = FromHex(zorbit::testing::kTestPublicKeyHex).value();
    {
      UpdateRun run(setup, view);
      bool failed = false;
      QObject::connect(&run, &UpdateRun::finished, [&](RunOutcome, const std::string& why) {
        failed = true;
        state.SkipWithError(why.c_str());
      });
      run.Start();
      while (!view.verified && !failed) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    }  // the run ends here, before the old client would be closed
    progress += view.progress_updates;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
  state.counters["progress_updates"] = benchmark::Counter(static_cast<double>(progress) / state.iterations());
  stop = true;
  client->wait();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReleaseDownload)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
