// The packet viewer under a flood: 2,000 packets/s (two room-line packets
// every millisecond, from a precise timer) logged for two seconds into the
// dump thread while "Debug Screen" is shown offscreen, the lines appended
// on the user-interface thread as they come back. Reported: the longest
// and the 99th-percentile gap of a 1 ms heartbeat (how long the event loop
// was held), the longest tap call (what the sending path pays per packet),
// the longest hand-over of a batch to the window, the lines shown and the
// packets left out.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

#include "../support/loop_gaps.h"
#include "protocol/debug/packet_dump_worker.h"
#include "protocol/packet_builders.h"
#include "protocol/ui/chat_modes_windows.h"

namespace zorbit {
namespace {

std::string RoomLinePacket(int n) {
  PacketContext ctx;
  ctx.mode = ConnectionMode::kYmsg;
  ctx.own_id = "flooder";
  return BuildRoomMessage(ctx, "Zorbit Lounge:1",
                         "<font face=\"Arial\" size=\"10\">line number " + std::to_string(n) +
                             " of the flood, with some words to make it a normal length",
                         "1");
}

void BM_ViewerAt2000PacketsPerSecond(benchmark::State& state) {
  const int seconds_ms = 2000;
  for (auto _ : state) {
    PacketViewerWindow viewer;
    viewer.show();
    PacketDumpWorker worker;
    qint64 longest_append_ns = 0;
    std::size_t largest_batch = 0;
    QObject::connect(&worker, &PacketDumpWorker::linesReady, &viewer, [&] {
      QElapsedTimer t;
      t.start();
      const std::vector<std::string> lines = worker.TakeLines();
      largest_batch = std::max(largest_batch, lines.size());
      viewer.AppendLines(lines);
      longest_append_ns = std::max(longest_append_ns, t.nsecsElapsed());
    });
    std::vector<std::string> packets;
    for (int i = 0; i < 64; ++i) packets.push_back(RoomLinePacket(i));

    LoopGaps gaps;
    QElapsedTimer clock;
    qint64 longest_post_ns = 0;
    int sent = 0;
    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    feed.setInterval(1);
    QObject::connect(&feed, &QTimer::timeout, [&] {
      // Catch up to 2 packets per elapsed millisecond.
      const int due = static_cast<int>(clock.elapsed()) * 2;
      while (sent < due && sent < seconds_ms * 2) {
        QElapsedTimer t;
        t.start();
        worker.Post(packets[static_cast<std::size_t>(sent) % packets.size()],
                    sent % 2 ? DumpDirection::kIncoming : DumpDirection::kOutgoing);
        longest_post_ns = std::max(longest_post_ns, t.nsecsElapsed());
        ++sent;
      }
    });
    clock.start();
    gaps.Start();
    feed.start();
    while (sent < seconds_ms * 2 || !worker.Idle()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    feed.stop();
    gaps.Stop();
    QCoreApplication::processEvents();
    state.counters["max_gap_ms"] = gaps.MaxMs();
    state.counters["p99_gap_ms"] = gaps.P99Ms();
    state.counters["max_append_ms"] = static_cast<double>(longest_append_ns) / 1e6;
    state.counters["largest_batch"] = static_cast<double>(largest_batch);
    state.counters["max_tap_us"] = static_cast<double>(longest_post_ns) / 1000.0;
    state.counters["lines_shown"] = viewer.view()->blockCount();
    state.counters["packets"] = sent;
    state.counters["wall_ms"] = static_cast<double>(clock.elapsed());
    const std::string text = viewer.Text();
    state.counters["packets_left_out"] = text.find(dump_text::kLeftOutSuffix) != std::string::npos ? 1 : 0;
  }
}
// Seven runs of two seconds each; the median, mean and spread of every
// figure (a shared machine preempts now and then, which shows in the
// longest gap of single runs).
BENCHMARK(BM_ViewerAt2000PacketsPerSecond)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace zorbit
