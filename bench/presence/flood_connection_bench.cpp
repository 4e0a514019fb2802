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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "../support/loop_gaps.h"
#include "presence/dispatcher.h"
#include "protocol/connection/connection_manager.h"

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

class NullDispatchView : public zorbit::DispatchView {
 public:
  void AppendChatLine(const std::string&) override {}
  void AppendChatRuns(const std::vector<zorbit::ChatRun>&) override {}
  void ScrollChatToEnd() override {}
  void TrimChatDisplay() override {}
  bool ProcessGamesMessages() const override { return false; }
};

std::string Be16(std::size_t n) { return {static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)}; }

// Server-to-client room message: room, sender, text.
std::string RoomPacket(int i) {
  const std::string text = "<font face=\"Arial\">flood line number " + std::to_string(i) +
                           std::string(static_cast<std::size_t>(i % 60), 'x');
  const std::string payload = std::string("104\xC0\x80Lobby:1\xC0\x80") + "109\xC0\x80" "flooder" +
                              std::to_string(i % 20) + "\xC0\x80" "117\xC0\x80" + text + "\xC0\x80";
  return std::string("YMSG\x00\x0B\x00\x00", 8) + Be16(payload.size()) + Be16(168) +
         std::string(8, '\0') + payload;
}

// Listens on 127.0.0.1; the thread accepts one client, writes the flood and
// keeps the connection open until told to stop.
class FloodPeer {
 public:
  explicit FloodPeer(std::string bytes) : bytes_(std::move(bytes)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      const int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) return;
      for (std::size_t at = 0; at < bytes_.size();) {
        const ssize_t n = ::send(c, bytes_.data() + at, bytes_.size() - at, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ::close(c);
    });
  }
  ~FloodPeer() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    thread_.join();
    ::close(listen_);
  }
  quint16 port() const { return port_; }

 private:
  std::string bytes_;
  int listen_ = -1;
  quint16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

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
    NullDispatchView screen;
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
