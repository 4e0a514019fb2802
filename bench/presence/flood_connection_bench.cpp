// A room flood behind a real connection: a loopback peer on its own thread
// writes 20 MB of YMSG room-message packets as fast as the socket takes
// them, and a ConnectionManager (DHTML mode, so no login answer is needed)
// reads them into the Dispatcher. The room-line handler costs `work_us`
// microseconds of busy time per packet, standing in for the incoming chain.
// Reported: MB/s and packets/s until the last packet is handled, the
// longest and 99th-percentile gap between heartbeats (1 ms timer) and
// length of a pass of the event loop, and the most packets one pass
// handled.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <string>

#include "../support/flood_peer.h"
#include "../support/loop_gaps.h"
#include "../support/null_dispatch_view.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/dispatch/dispatcher.h"

namespace {

constexpr std::size_t kFloodBytes = 20u << 20;

class NullConnectionView : public zorbit::ConnectionView {
 public:
  void SetStatusText(const std::string&, zorbit::StatusTone) override {}
  void SetStatusBarColour(zorbit::Rgb) override {}
  void FadeStatusBar(zorbit::Rgb, int) override {}
  void FadeStatusBarToScheme(int) override {}
  void AppendChatLine(const std::string&) override {}
  bool ScrollOn() const override { return true; }
  void SetScrollOn(bool) override {}
  void ScrollChatToEnd() override {}
  void PlaySound(const std::string&) override {}
  void ShowLoginDialog() override {}
  void StartTicker() override {}
  void StopTicker() override {}
  void ClearOnlineFriends() override {}
  void SetInRoom(bool) override {}
  void CountSent(std::int64_t) override {}
  void CountReceived(std::int64_t) override {}
};


std::string RoomPacket(int i) {
  return YmsgRoomPacket("flooder" + std::to_string(i % 20),
                        "<font face=\"Arial\">flood line number " + std::to_string(i) +
                            std::string(static_cast<std::size_t>(i % 60), 'x'));
}

void Spin(std::int64_t us) {
  if (us <= 0) return;
  QElapsedTimer t;
  t.start();
  while (t.nsecsElapsed() < us * 1000) {
  }
}

void BM_FloodThroughConnection(benchmark::State& state) {
  const std::int64_t work_us = state.range(0);
  std::string flood;
  std::size_t packets = 0;
  while (flood.size() < kFloodBytes) flood += RoomPacket(static_cast<int>(packets++));

  for (auto _ : state) {
    FloodPeer peer(flood);
    NullConnectionView view;
    zorbit::bench::NullDispatchView screen;
    zorbit::Dispatcher dispatcher(screen);
    std::size_t handled = 0;
    dispatcher.SetSlot(zorbit::HandlerSlot::kRoomLine, [&](std::string_view) {
      ++handled;
      Spin(work_us);
    });
    zorbit::PacketLog log;
    zorbit::ServerConfig servers;
    servers.dhtml_chat = {{"127.0.0.1", "127.0.0.1"}, {peer.port(), peer.port()}};
    zorbit::ConnectionManager conn(view, dispatcher, log, servers);

    LoopGaps gaps;
    QElapsedTimer clock;
    clock.start();
    gaps.Start();
    conn.Connect(zorbit::ConnectionMode::kDhtml, zorbit::LoginDetails{"me", "", "cookie", ""});
    std::size_t most_in_a_turn = 0;
    while (handled < packets && clock.elapsed() < 300000) {
      const std::size_t before = handled;
      gaps.Turn();
      most_in_a_turn = std::max(most_in_a_turn, handled - before);
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    gaps.Stop();
    state.SetIterationTime(seconds);
    state.counters["MB_per_s"] = static_cast<double>(flood.size()) / 1e6 / seconds;
    state.counters["packets_per_s"] = static_cast<double>(handled) / seconds;
    state.counters["max_gap_ms"] = gaps.MaxMs();
    state.counters["p99_gap_ms"] = gaps.P99Ms();
    state.counters["max_turn_ms"] = gaps.MaxTurnMs();
    state.counters["p99_turn_ms"] = gaps.P99TurnMs();
    state.counters["most_packets_per_turn"] = static_cast<double>(most_in_a_turn);
    state.counters["lost"] = static_cast<double>(packets - handled);
    conn.CloseSockets();
  }
}
BENCHMARK(BM_FloodThroughConnection)
    ->ArgName("work_us")
    ->Arg(0)
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
