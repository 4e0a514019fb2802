// The display's end of the incoming chain renders room lines in batches: a
// line is decided at once and rendered when the event loop next gets
// control; every other use of the display comes after the lines that
// arrived before it; a batch renders only the last chat-buffer-full.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "chat_text/composer/own_line_echo.h"
#include "chat_text/incoming_line_chain.h"
#include "chat_text/subsystem/display_subsystem.h"
#include "recording_display.h"
#include "state/settings_hub.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

struct Display {
  explicit Display(int chat_buffer = 200) {
    hub.settings().chatBufferSize = chat_buffer;
    hub.Changed(SettingsGroup::kDisplay);
    subsystem.Install(chain);
  }
  bool Say(const std::string& who, const std::string& text) {
    IncomingLine line;
    line.sender = who;
    line.place = "Lobby:1";
    line.text = text;
    return chain.Run(line);
  }
  // The paragraphs that begin with a speaker's ID.
  int RenderedLines() const {
    int n = 0;
    for (const auto& insert : port.inserts) n += insert.style.bold && !insert.rtf ? 1 : 0;
    return n;
  }

  testing::RecordingDisplay port;
  SettingsHub hub;
  DisplaySubsystem subsystem{hub, port};
  IncomingLineChain chain;
};

TEST(DisplayBatch, EveryOtherUseOfTheDisplayComesAfterTheLinesBeforeIt) {
  const struct {
    const char* what;
    std::function<void(DisplaySubsystem&)> use;
    std::string after;  // what the display shows after alice's line
  } uses[] = {
      {"a notice", [](DisplaySubsystem& d) { d.WriteLine("notice"); }, "notice\n"},
      {"the room's pieces",
       [](DisplaySubsystem& d) {
         d.ChatWrite("joined", ChatStyle{});
         d.ChatNewLine();
       },
       "joined\n"},
      {"a dispatcher's runs", [](DisplaySubsystem& d) { d.AppendChatRuns({ChatRun{"runs", {}}}); }, "runs\n"},
      {"the own line's echo",
       [](DisplaySubsystem& d) {
         OwnLineEcho own;
         own.ownId = "me";
         own.plain = true;
         own.body = "mine";
         RenderOwnLine(d.display(), d.port(), own, OwnEchoOptions{});
       },
       "me: mine \n"},
      {"saving", [](DisplaySubsystem& d) { EXPECT_EQ(d.display().TextForSaving(), "alice: [rtf]\r\n"); }, ""},
      {"Find", [](DisplaySubsystem& d) { EXPECT_TRUE(d.display().Find("alice", 0, 0, false)); }, ""},
  };
  for (const auto& u : uses) {
    Display d;
    ASSERT_TRUE(d.Say("alice", "hello"));
    EXPECT_EQ(d.port.text, "") << u.what << ": the line waits for the event loop";
    u.use(d.subsystem);
    EXPECT_EQ(d.port.text, "alice: [rtf]\n" + u.after) << u.what;
  }
}

TEST(DisplayBatch, ALineIsDecidedAtOnceAndRenderedWhenTheEventLoopRuns) {
  Display d;
  EXPECT_TRUE(d.Say("alice", "hello"));
  // The repeat check already sees the waiting line.
  EXPECT_FALSE(d.Say("bob", "hello"));
  EXPECT_EQ(d.subsystem.display().LastShownText(), "hello");
  EXPECT_TRUE(d.Say("bob", "hello again"));
  // The scroll of every arrival and the dispatcher's trim after its read
  // are left to the batch.
  d.subsystem.ScrollToEnd();
  d.subsystem.TrimChatDisplay();
  EXPECT_EQ(d.port.text, "");
  ASSERT_TRUE(WaitFor([&] { return d.subsystem.display().WaitingLines() == 0; }));
  EXPECT_EQ(d.port.text, "alice: [rtf]\nbob: [rtf]\n");
  EXPECT_EQ(d.port.depth, 0);
}

// 120 lines before the batch with a 50-line buffer: with "Scroll" checked
// the batch's trim would delete all but the last of them, so only those are
// rendered and the others counted; with "Scroll" unchecked nothing is
// trimmed, so all are rendered.
TEST(DisplayBatch, OnlyTheLastBufferFullIsRenderedWhileTheDisplayTrims) {
  const struct {
    bool scroll;
    int rendered;
    std::int64_t skipped;
  } cases[] = {{true, 50, 70}, {false, 120, 0}};
  for (const auto& c : cases) {
    Display d(50);
    if (!c.scroll) d.subsystem.display().OnDisplayMousePress();
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(d.Say("u" + std::to_string(i), "line " + std::to_string(i)));
    d.subsystem.FlushPending();
    EXPECT_EQ(d.RenderedLines(), c.rendered) << c.scroll;
    EXPECT_EQ(d.subsystem.display().SkippedLines(), c.skipped) << c.scroll;
    EXPECT_EQ(d.port.text.find("u119: [rtf]\n") + 12, d.port.text.size()) << c.scroll;
    if (c.scroll) {
      EXPECT_EQ(d.port.inserts.front().text, "u70");
      EXPECT_LT(d.port.LineCount(), 50);
    } else {
      EXPECT_EQ(d.port.deletes, 0);
    }
  }
}

}  // namespace
}  // namespace zorbit
