// A room flood against the whole client: the subsystems composed by the
// composition root as `zorbit` composes them, the chat display a real
// TMyRichEdit (offscreen), logged in to the bundled server (in this process)
// with the default options (and once more without automatic ignoring). The
// server's flood role sends 100,000 lines
// from 20 senders as fast as the socket takes them, then a quiet user's
// line.
//
// Reported:
//   quiet_ms     from the moment the server wrote the quiet line into the
//                socket to the moment the client showed it
//   lines_per_s  flood lines handled per second of the whole run
//   gap_max_ms / gap_p99_ms
//                the longest and 99th-percentile time the event loop went
//                without getting control (a 1 ms heartbeat)
//   peak_rss_mb  the process's peak resident memory (server included)
//   shown, blocked  lines the display took, lines the filters reported
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <memory>

#include "../support/loop_gaps.h"
#include "chat_text/ui/rich_edit_chat_port.h"
#include "devserver/dev_server.h"
#include "devserver/roles/rough_roles.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "shell/root/client_root.h"
#include "state/settings_hub.h"

namespace {

namespace roles = zorbit::devserver::roles;
using Clock = std::chrono::steady_clock;

constexpr const char* kRoom = "Zorbit Lounge:1";

bool Pump(const std::function<bool()>& done, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clock::now() > until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_FloodAgainstTheClient(benchmark::State& state) {
  const long lines = state.range(0);
  // 1: the default options; 0: the same without automatic ignoring, so
  // every flood line runs the whole pipeline and the passing ones reach the
  // display.
  const bool auto_ignore = state.range(1) != 0;
  for (auto _ : state) {
    zorbit::devserver::DevServer server;
    zorbit::devserver::DevServerOptions options = zorbit::devserver::AnyFreePorts();
    if (!server.Start(options)) {
      state.SkipWithError("the server did not start");
      return;
    }
    server.accounts().Add("demo", "demo");

    zorbit::TMyRichEdit edit;
    edit.resize(640, 420);
    edit.show();
    zorbit::RichEditChatPort port(edit);
    zorbit::SettingsHub hub;
    zorbit::SettingsModel& s = hub.settings();
    s.userName = "demo";
    s.password = "demo";
    s.lastRoom = kRoom;
    s.mode = zorbit::ConnectionMode::kYmsg;
    s.autoIgnore = auto_ignore;
    zorbit::ServerConfig servers;
    servers.messenger.ports = {server.messenger_port(), server.messenger_port()};
    zorbit::ClientRoot root(hub, port, servers);
    root.login().session().SetJoinDelayMs(10);
    root.login().AutoConnect();
    if (!Pump([&] { return root.room().session().OwnRoom() == kRoom; }, 20000)) {
      state.SkipWithError("the client did not enter the room");
      return;
    }

    Clock::time_point quiet_shown{};
    long shown = 0;
    root.incoming().Add(zorbit::LineStage::kShown, "bench", [&](zorbit::LineContext& c) {
      if (!c.shown) return zorbit::LinkResult::kContinue;
      ++shown;
      if (c.line.sender == roles::kQuietUser) quiet_shown = Clock::now();
      return zorbit::LinkResult::kContinue;
    });
    long blocked = 0;
    QObject::connect(&root.filters(), &zorbit::FiltersSubsystem::filterLogChanged, [&] { ++blocked; });

    LoopGaps gaps;
    gaps.Start();
    const Clock::time_point started = Clock::now();
    server.roles().StartFlood(kRoom, roles::FloodPlan{20, lines});
    // The line is queued for the display when it passes the pipeline;
    // it is on screen once the batch it waits in is rendered.
    const bool done = Pump([&] { return quiet_shown != Clock::time_point{} && !root.display().display().WaitingLines(); },
                           600000);
    const Clock::time_point finished = Clock::now();
    gaps.Stop();
    if (!done) {
      state.SkipWithError("the quiet line was never shown");
      return;
    }
    const roles::FloodReport report = server.roles().Flood(kRoom);
    const double quiet_ms =
        report.quiet_written_at
            ? std::chrono::duration<double, std::milli>(finished - *report.quiet_written_at).count()
            : -1;
    state.counters["quiet_ms"] = quiet_ms;
    state.counters["lines_per_s"] =
        static_cast<double>(lines) / std::chrono::duration<double>(finished - started).count();
    state.counters["gap_max_ms"] = gaps.MaxMs();
    state.counters["gap_p99_ms"] = gaps.P99Ms();
    state.counters["peak_rss_mb"] = PeakRssMb();
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["blocked"] = static_cast<double>(blocked);
  }
}
BENCHMARK(BM_FloodAgainstTheClient)
    ->ArgNames({"lines", "auto_ignore"})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The room-line pipeline alone, as the composition root puts it together
// (the room's links, every check of the filters, the decoder, the display's
// queue), without sockets and without rendering: 200-byte lines from the
// 120 users of a room, Super High, ten posts remembered per user, every
// check on except automatic ignoring (which would leave nothing to check).
class NullPort : public zorbit::ChatDisplayPort {
 public:
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void InsertRtf(std::string_view) override {}
  void InsertText(std::string_view, const zorbit::TextStyle&) override {}
  void NewParagraph(const zorbit::TextStyle&) override {}
  int LineCount() const override { return 0; }
  std::size_t CharCount() const override { return 0; }
  void DeleteFirstChars(int) override {}
  void MoveCaretToEnd() override {}
  void ScrollToEnd() override {}
  void Clear() override {}
  std::string PlainText() const override { return {}; }
  void Select(std::size_t, std::size_t) override {}
};

void BM_RoomLinePipeline(benchmark::State& state) {
  NullPort port;
  zorbit::SettingsHub hub;
  zorbit::SettingsModel& s = hub.settings();
  s.userName = "demo";
  s.floodLevel = 4;
  s.repeatPostsScanned = 10;
  s.repeatMatchPercent = 85;
  s.smartFilter = true;
  s.smartFilterCount = 100;
  s.numberFilter = true;
  s.filterString = "pills,casino,viagra";
  s.blockFirstPostUrl = true;
  s.autoIgnore = false;
  s.clientIgnore = true;
  s.swearFilter = true;
  s.smileyBlock = true;
  s.idPopupOn = true;
  zorbit::ClientRoot root(hub, port);
  zorbit::RoomSession& room = root.room().session();
  std::vector<std::string> users;
  for (int i = 0; i < 120; ++i) users.push_back("chatter_" + std::to_string(i));
  room.HandleRoomJoined({kRoom, "You are now in: " + std::string(kRoom), ""}, [&] {
    for (const std::string& u : users) room.HandleUserJoined(kRoom, u);
  });
  const char* const words[] = {"hello", "room", "anyone", "from", "london", "tonight", "music",
                               "games", "coffee", "weather", "funny", "really", "maybe", "later"};
  auto line = [&](long i) {
    zorbit::IncomingLine l;
    l.sender = users[static_cast<std::size_t>(i % 120)];
    l.place = kRoom;
    l.mode = static_cast<int>(zorbit::ConnectionMode::kYmsg);
    l.text = "<font face=\"Arial\" size=\"10\">\x1b[#336699m";
    unsigned x = static_cast<unsigned>(i) * 2654435761u;
    while (l.text.size() < 190) {
      l.text += words[x % std::size(words)];
      l.text += ' ';
      x = x * 1103515245u + 12345u;
    }
    l.text += std::to_string(i);
    return l;
  };
  // Every user's ring is full before timing starts.
  long i = 0;
  for (; i < 120 * 12; ++i) root.incoming().Run(line(i));
  long shown = 0;
  for (auto _ : state) shown += root.incoming().Run(line(i++)) ? 1 : 0;
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["shown"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoomLinePipeline);

}  // namespace
