// A room flood through the display's end of the incoming-line chain: 100,000
// raw lines from 20 senders run through IncomingLineChain with
// DisplaySubsystem installed (decoder and the "display" link) into the main
// window's display (TMyRichEdit through RichEditChatPort, offscreen, a
// 200-line buffer).
//
// BM_FloodThroughDisplay: the lines arrive in chunks as reads bring them;
// after each chunk the display is trimmed, as the dispatcher does after a
// read, and the event loop gets control.
// BM_FloodOverConnection: the same lines as YMSG room packets from a
// loopback peer through the connections (ConnectionSubsystem in YMSG mode,
// joined to the display as the composition root joins them, with the main
// window's one-second tick) and the Dispatcher, then one line of a quiet
// user; timed until that line is on screen.
//
// Reported: lines per second, and the longest and 99th-percentile gap
// between heartbeats (1 ms timer) and length of a pass of the event loop.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <string>
#include <vector>

#include "../support/flood_peer.h"
#include "../support/loop_gaps.h"
#include "chat_text/incoming_line_chain.h"
#include "chat_text/subsystem/display_subsystem.h"
#include "chat_text/ui/rich_edit_chat_port.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "presence/subsystem/room_subsystem.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/subsystem/connection_subsystem.h"
#include "state/settings_hub.h"

namespace {

constexpr int kFloodLines = 100000;
constexpr int kSenders = 20;

// What a busy room sends: escape colours, bold and italic, fades,
// alternations, colour names, client markers.
const char* const kRaw[] = {
    "<font face=\"Arial\" size=\"10\">hi all",
    "<font face=\"Comic Sans MS\"><font size=\"12\"><fade #ff0000,#ffff00,#00ff00>"
    "good evening everyone, how is it going?</fade>",
    "<alt #ff0000,#0000ff,#00ff00>lol that was funny</alt><font Zorbit star>",
    "\x1b[38m\x1b[1mwho wants to play?\x1b[x1m <font YHLT 2.3 build 40>",
    "<red>brb</red> getting coffee",
    "<font face=\"Verdana\" size=\"11\"><#0066cc>anyone from london here?",
    "\x1b[#336699mcheck www.example.com/page for the pics\x1b[#000000m",
    "\x1b[31mred \x1b[32mgreen \x1b[34mblue \x1b[2mand italic\x1b[x2m {braces} too",
    "ok",
    "\x1b[#ff8800m\x1b[1m\x1b[4mLOUD AND UNDERLINED\x1b[x4m\x1b[x1m",
};

zorbit::IncomingLine FloodLine(int i) {
  zorbit::IncomingLine line;
  line.sender = "flooder" + std::to_string(i % kSenders);
  line.place = "Lobby:1";
  // Every line differs, so the repeat check lets all of them through.
  line.text = std::string(kRaw[i % std::size(kRaw)]) + " " + std::to_string(i);
  return line;
}

// One flood's figures: its time, the lines per second, the event loop's
// longest and 99th-percentile waits, what was shown and what is left.
void Report(benchmark::State& state, double seconds, double lines, const LoopGaps& gaps, double shown,
            int lines_left) {
  state.SetIterationTime(seconds);
  state.counters["lines_per_s"] = lines / seconds;
  state.counters["max_gap_ms"] = gaps.MaxMs();
  state.counters["p99_gap_ms"] = gaps.P99Ms();
  state.counters["max_turn_ms"] = gaps.MaxTurnMs();
  state.counters["p99_turn_ms"] = gaps.P99TurnMs();
  state.counters["shown"] = shown;
  state.counters["lines_left"] = lines_left;
}

// The main window's display offscreen, with the display subsystem at the
// end of a chain, as the composition root sets them up.
struct OffscreenDisplay {
  OffscreenDisplay() {
    edit.resize(640, 420);
    edit.show();
    display.Install(chain);
  }
  zorbit::TMyRichEdit edit;
  zorbit::RichEditChatPort port{edit};
  zorbit::SettingsHub hub;
  zorbit::DisplaySubsystem display{hub, port};
  zorbit::IncomingLineChain chain;
};

void BM_FloodThroughDisplay(benchmark::State& state) {
  const int chunk = static_cast<int>(state.range(0));
  OffscreenDisplay screen;
  zorbit::TMyRichEdit& edit = screen.edit;
  zorbit::DisplaySubsystem& display = screen.display;
  zorbit::IncomingLineChain& chain = screen.chain;
  std::vector<zorbit::IncomingLine> lines;
  lines.reserve(kFloodLines);
  for (int i = 0; i < kFloodLines; ++i) lines.push_back(FloodLine(i));

  for (auto _ : state) {
    LoopGaps gaps;
    int next = 0;
    int shown = 0;
    bool done = false;
    // One read's lines, then the event loop; the next read is already there.
    std::function<void()> arrive = [&] {
      for (int k = 0; k < chunk && next < kFloodLines; ++k, ++next) shown += chain.Run(lines[next]) ? 1 : 0;
      display.TrimChatDisplay();
      if (next < kFloodLines) {
        QTimer::singleShot(0, &display, arrive);
      } else {
        done = true;
      }
    };
    QElapsedTimer clock;
    clock.start();
    gaps.Start();
    QTimer::singleShot(0, &display, arrive);
    while (!done) gaps.Turn();
    // Whatever the display still has to do for the last read.
    gaps.Turn();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    gaps.Stop();
    Report(state, seconds, kFloodLines, gaps, shown, edit.LineCount());
  }
}
BENCHMARK(BM_FloodThroughDisplay)
    ->ArgName("lines_per_read")
    ->Arg(50)
    ->Arg(500)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FloodOverConnection(benchmark::State& state) {
  std::string flood;
  for (int i = 0; i < kFloodLines; ++i) {
    const zorbit::IncomingLine line = FloodLine(i);
    flood += YmsgRoomPacket(line.sender, line.text);
  }
  flood += YmsgRoomPacket("quiet", "the quiet one speaks");

  for (auto _ : state) {
    OffscreenDisplay screen;
    zorbit::TMyRichEdit& edit = screen.edit;
    zorbit::SettingsHub& hub = screen.hub;
    zorbit::DisplaySubsystem& display = screen.display;
    zorbit::IncomingLineChain& chain = screen.chain;
    zorbit::Dispatcher dispatcher(display);
    int shown = 0;
    dispatcher.SetSlot(zorbit::HandlerSlot::kRoomLine, [&](std::string_view p) {
      if (auto line = zorbit::ReadYmsgRoomLine(p)) shown += chain.Run(std::move(*line)) ? 1 : 0;
    });
    FloodPeer peer(flood);
    zorbit::ServerConfig servers;
    servers.messenger = {{"127.0.0.1", "127.0.0.1"}, {peer.port(), peer.port()}};
    // The connections and the display as the composition root joins them.
    zorbit::ConnectionSubsystem connections(hub, dispatcher, servers);
    zorbit::ConnectionManager& conn = connections.manager();
    connections.SetScrollQuery([&display] { return display.display().ScrollChecked(); });
    QObject::connect(&connections, &zorbit::ConnectionSubsystem::chatLine, &display,
                     [&display](const std::string& t) { display.WriteLine(t); });
    QObject::connect(&connections, &zorbit::ConnectionSubsystem::scrollRequested, &display,
                     &zorbit::DisplaySubsystem::SetScrollOn);
    QObject::connect(&connections, &zorbit::ConnectionSubsystem::scrollToEnd, &display,
                     &zorbit::DisplaySubsystem::ScrollToEnd);
    QObject::connect(&display, &zorbit::DisplaySubsystem::pausedChanged, &connections,
                     [&conn](bool on) { conn.SetPaused(on); });
    QObject::connect(&display, &zorbit::DisplaySubsystem::pendingInputWanted, &connections,
                     [&conn] { conn.ResumeDispatch(); });
    // The main window's one-second tick.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &display, [&display] { display.Tick(false); });
    tick.start(1000);

    LoopGaps gaps;
    QElapsedTimer clock;
    clock.start();
    gaps.Start();
    conn.Connect(zorbit::ConnectionMode::kYmsg, zorbit::LoginDetails{"me", "", "", ""});
    auto quietShown = [&] {
      const QTextBlock last = edit.document()->lastBlock().previous();
      return last.isValid() && last.text().startsWith(QStringLiteral("quiet"));
    };
    while (!quietShown() && clock.elapsed() < 300000) gaps.Turn();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    gaps.Stop();
    Report(state, seconds, kFloodLines + 1, gaps, shown, edit.LineCount());
    conn.CloseSockets();
  }
}
BENCHMARK(BM_FloodOverConnection)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
