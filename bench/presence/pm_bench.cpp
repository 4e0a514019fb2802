// Private messages before rendering.
//  - BM_LargePm: one 64 KiB PM through HandlePrivateMessage (plain text,
//    the checks, delivery into the window registry); the target is under
//    2 ms per PM. Arguments: 0 plain letters, 1 dense markup (font tags
//    and escape codes), 2 a stranger answered with a deflected rejection
//    through the send queue.
//  - BM_PmFlood: 10 s worth of 1,000 PMs/s (the clock moves 1 ms per PM)
//    through the rules, the send queue and the window registry. Arguments:
//    0 one sender, delivered; 1 one stranger, rejected and deflected;
//    2 every PM from a new sender, delivered; 3 every PM from a new
//    stranger, rejected and deflected. Reports the windows, the queue, the
//    answer table and the resident memory before and after.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../tests/presence/pm/fake_pm_time.h"
#include "presence/pm/pm_delivery.h"
#include "presence/pm/pm_rules.h"
#include "presence/pm/pm_send_queue.h"

namespace {

using namespace zorbit;

long RssKiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) std::sscanf(line + 6, "%ld", &kib);
  }
  std::fclose(f);
  return kib;
}


// The client around the rules, as cheap as it gets: the packets are
// counted, not written; windows are registered, not drawn.
class Client : public PmPorts, public PmSendPorts, public PmDeliveryPorts {
 public:
  Client()
      : gate([this] { return ticker.now; }),
        ping([] { return 1u; }, [this] { return ticker.now; }),
        session(*this, ping, gate, pm_ignore),
        queue(*this, ticker),
        delivery(*this, windows) {}

  pm_test::FakeTime ticker;
  PmAnswerGate gate;
  PmPing ping;
  PmIgnoreList pm_ignore;
  PmSession session;
  PmSendQueue queue;
  PmWindowList windows;
  PmDelivery delivery;
  std::size_t packets = 0;
  std::size_t shown = 0;
  std::size_t refused = 0;

  std::string OwnId() override { return "me"; }
  bool IsBuddy(std::string_view) override { return false; }
  bool InRoomIgnoredList(std::string_view) override { return false; }
  bool IsIgnored(std::string_view) override { return false; }
  bool ContentFilterPasses(std::string_view plain, std::string_view) override {
    return plain.size() != 1;  // read the result so it is not optimised away
  }
  void Send(std::string_view to, std::string_view text, bool) override {
    queue.SendPrivateMessage(to, "me", text);
  }
  void ReportFiltered(std::string_view) override {}
  void PostToRoom(std::string_view) override {}
  void HandOff(PmHandOff, std::string_view, std::string_view) override {}
  bool FileShareOn() override { return false; }
  bool PictionaryOn() override { return false; }
  void Deliver(std::string_view target, std::string_view sender,
               std::string_view text) override {
    delivery.Deliver(target, sender, text);
  }
  void ScrollMainDisplay() override {}

  PacketContext Context() override { return {ConnectionMode::kYmsg, "me", {}}; }
  void SendPacket(const std::string& packet) override { packets += !packet.empty(); }
  void EchoBroadcast(std::string_view, std::string_view) override {}

  bool AllowNewWindow(std::string_view, std::string_view) override { return true; }
  void ShowInWindow(PmWindowId, std::string_view, std::string_view, bool) override { ++shown; }
  void OpenWindow(PmWindowId, std::string_view, std::string_view, std::string_view,
                  bool) override {
    ++shown;
  }
  void PlayIncomingSound() override {}
  void LogFiltered(std::string_view) override { ++refused; }
};

std::string LargeText(int kind) {
  std::string text;
  if (kind == 1) {
    while (text.size() < 65536)
      text += "<font face=\"Comic Sans MS\" size=\"12\">\x1b[1m\x1b[#ff8800mhey <b>you</b> ";
  } else {
    while (text.size() < 65536) text += "the quick brown fox jumps over the lazy dog ";
  }
  text.resize(65536);
  return text;
}

PmOptions Deflecting() {
  PmOptions o;
  o.friendsOnly = true;
  o.rejectStrangers = true;
  o.deflect = true;
  return o;
}

void BM_LargePm(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  Client client;
  if (kind == 2) client.session.SetOptions(Deflecting());
  const PrivateMessage pm{"someone", "me", LargeText(kind)};
  for (auto _ : state) {
    benchmark::DoNotOptimize(client.session.HandlePrivateMessage(PmVariant::kYmsg, pm));
    client.ticker.Advance(PmAnswerGate::kCooldownMs);  // answer every time
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
  state.counters["packets"] = static_cast<double>(client.packets);
}
BENCHMARK(BM_LargePm)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PmFlood(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  constexpr int kPms = 10 * 1000;
  for (auto _ : state) {
    Client client;
    if (kind == 1 || kind == 3) client.session.SetOptions(Deflecting());
    const long rss_before = RssKiB();
    for (int i = 0; i < kPms; ++i) {
      const std::string sender = kind >= 2 ? "bot" + std::to_string(i) : "flooder";
      client.session.HandlePrivateMessage(
          PmVariant::kYmsg,
          PrivateMessage{sender, "me", "<font face=\"Arial\">flood line " + std::to_string(i) +
                                           std::string(200, 'x')});
      client.ticker.Advance(1);
    }
    const long rss_after = RssKiB();
    state.counters["windows"] = static_cast<double>(client.windows.size());
    state.counters["shown"] = static_cast<double>(client.shown);
    state.counters["refused"] = static_cast<double>(client.refused);
    state.counters["packets"] = static_cast<double>(client.packets);
    state.counters["queue_jobs"] = static_cast<double>(client.queue.pendingJobs());
    state.counters["queue_bytes"] = static_cast<double>(client.queue.queuedBytes());
    state.counters["answer_table"] = static_cast<double>(client.gate.tracked());
    state.counters["rss_before_kib"] = static_cast<double>(rss_before);
    state.counters["rss_after_kib"] = static_cast<double>(rss_after);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPms);
}
BENCHMARK(BM_PmFlood)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
