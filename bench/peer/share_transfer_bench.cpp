// A file over loopback from the file share server to the download job, as
// the running client does it: the server on its thread, the download on a
// worker thread, the owner polling the progress every 100 ms. Reports
// MB/s, progress updates per second and how far the resident memory rose
// above where it started. Argument: the file size in MiB (default 1024);
// ZORBIT_BENCH_DIR chooses the folder (default /tmp).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "peer/share_client.h"
#include "peer/share_server.h"

namespace {
using namespace zorbit;

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

std::string BenchFolder() {
  const char* d = std::getenv("ZORBIT_BENCH_DIR");
  return std::string(d ? d : "/tmp") + "/zorbit_share_bench";
}

void MakeFile(const std::string& path, std::int64_t bytes) {
  QFile f(QString::fromStdString(path));
  if (f.exists() && f.size() == bytes) return;
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  std::string block(1 << 20, '\0');
  std::mt19937 rng(7);
  for (char& c : block) c = static_cast<char>(rng());
  for (std::int64_t left = bytes; left > 0; left -= static_cast<std::int64_t>(block.size()))
    f.write(block.data(), std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size())));
}

void BM_ShareDownload(benchmark::State& state) {
  const std::int64_t bytes = state.range(0) * 1024 * 1024;
  const std::string root = BenchFolder();
  QDir().mkpath(QString::fromStdString(root + "/Shared"));
  MakeFile(root + "/Shared/big.bin", bytes);
  ShareServer server(root + "/Shared");
  if (!server.Start(0, QHostAddress::LocalHost)) {
    state.SkipWithError("bind failed");
    return;
  }
  double seconds = 0, updates = 0;
  long rise_kb = 0;
  for (auto _ : state) {
    QFile::remove(QString::fromStdString(root + "/Downloads/big.bin"));
    const long before_kb = ResidentKb();
    long peak_kb = before_kb;
    auto progress = std::make_shared<DownloadProgress>();
    DownloadJob job{"127.0.0.1", server.port(), "big.bin", root + "/Downloads", progress, 20000};
    DownloadResult result;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = DownloadSharedFile(job, CancelToken::Never()); }));
    int ticks = 0;
    std::int64_t last_seen = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      const std::int64_t seen = progress->received.load();
      if (seen != last_seen) ++ticks;  // a progress update the window would show
      last_seen = seen;
      peak_kb = std::max(peak_kb, ResidentKb());
    });
    QElapsedTimer clock;
    clock.start();
    poll.start(100);
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    seconds += clock.elapsed() / 1000.0;
    updates += ticks;
    rise_kb = std::max(rise_kb, peak_kb - before_kb);
    if (result.outcome != DownloadResult::kDone || result.size != static_cast<std::uint64_t>(bytes))
      state.SkipWithError("download failed");
  }
  state.counters["MB_per_s"] = static_cast<double>(bytes) * state.iterations() / 1e6 / seconds;
  state.counters["updates_per_s"] = updates / seconds;
  state.counters["rss_rise_MB"] = rise_kb / 1024.0;
  state.SetBytesProcessed(bytes * state.iterations());
  QFile::remove(QString::fromStdString(root + "/Downloads/big.bin"));
}
BENCHMARK(BM_ShareDownload)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
