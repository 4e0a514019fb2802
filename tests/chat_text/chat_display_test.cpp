// The chat display's logic against a recording display: showing room
// lines, repeats, the line limit, pause and resume, Find, saving and
// clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "fake_smileys.h"
#include "recording_display.h"
#include "recording_speaker.h"

namespace zorbit {
namespace {

using testing::RecordingDisplay;

// Three distinct colours let each case tell which id-colour rule was chosen.
constexpr Rgb kAlert{1, 1, 1}, kBuddy{2, 2, 2}, kTheirs{3, 3, 3};

// Decodes with default options; the speaker record that the decoder fills is thrown away.
DecodedLine Decode(const std::string& raw) {
  testing::RecordingSpeaker speaker;
  return DecodeChatLine(raw, DecodeOptions{}, speaker);
}

// Each hook records its argument or counts its call, so tests can check which callbacks fired and
// in what order. display is declared last so that port and the vectors its hooks capture exist
// before it is built.
struct Fixture {
  RecordingDisplay port;
  std::vector<std::string> status, messages, shown;
  std::vector<bool> pausedCalls, scrollCalls;
  std::vector<std::string> avatarFiles;
  int dispatched = 0, focused = 0, sentShown = -1;
  ChatDisplayOptions Options() {
    ChatDisplayOptions o;
    o.alertIdColour = kAlert;
    o.buddyIdColour = kBuddy;
    o.theirIdColour = kTheirs;
    // The paragraph style checked after each line must come back to this size.
    o.baseSize = 11;
    return o;
  }
  ChatDisplayHooks Hooks() {
    ChatDisplayHooks h;
    h.status = [this](const std::string& s) { status.push_back(s); };
    h.showMessage = [this](const std::string& s) { messages.push_back(s); };
    h.setPaused = [this](bool p) { pausedCalls.push_back(p); };
    h.dispatchPending = [this] { ++dispatched; };
    h.scrollChecked = [this](bool c) { scrollCalls.push_back(c); };
    h.focusInput = [this] { ++focused; };
    h.showSentLines = [this](int n) { sentShown = n; };
    // Records the file that was asked for and returns a fixed picture, which the recording display
    // shows as "[rtf]" in its text.
    h.avatarRtf = [this](const std::string& f) {
      avatarFiles.push_back(f);
      return std::string("{\\rtf1 {\\pict x}}");
    };
    h.lineShown = [this](const std::string& who, const std::string& plain) {
      shown.push_back(who + "|" + plain);
    };
    return h;
  }
  ChatDisplay display{port, Options(), Hooks()};
};

ChatSpeaker Speaker(std::string id) {
  ChatSpeaker s;
  s.id = std::move(id);
  return s;
}

// The alert colour beats the buddy colour, and italics follow buddy status alone. The client
// "Zorbit" adds "*" to the id, while "zorbitx" does not.
TEST(ShowRoomLine, SpeakerIdColourAndMarks) {
  struct Case {
    bool alert, buddy;
    std::string client;
    Rgb colour;
    bool italic;
    std::string shownId;
  };
  const Case cases[] = {
      {false, false, "", kTheirs, false, "bob"},
      {false, true, "", kBuddy, true, "bob"},
      {true, true, "", kAlert, true, "bob"},
      {true, false, "Zorbit", kAlert, false, "bob*"},
      {false, false, "zorbitx", kTheirs, false, "bob"},
  };
  int n = 0;
  for (const Case& c : cases) {
    Fixture f;
    ChatSpeaker s = Speaker("bob");
    s.saidMyName = c.alert;
    s.isFriend = c.buddy;
    s.chatClient = c.client;
    ASSERT_TRUE(f.display.ShowRoomLine(s, Decode("line " + std::to_string(n++)), false));
    // The inserts are the id, then the separator, then the text as RTF.
    ASSERT_GE(f.port.inserts.size(), 3u);
    const auto& id = f.port.inserts[0];
    EXPECT_EQ(id.text, c.shownId);
    EXPECT_EQ(id.style.colour, c.colour);
    EXPECT_TRUE(id.style.bold);
    EXPECT_EQ(id.style.italic, c.italic);
    EXPECT_EQ(id.style.fontName, "Arial");
    const auto& sep = f.port.inserts[1];
    EXPECT_EQ(sep.text, ": ");
    EXPECT_EQ(sep.style.colour, (Rgb{0, 0, 0}));
    EXPECT_FALSE(sep.style.bold || sep.style.italic);
    EXPECT_TRUE(f.port.inserts[2].rtf);
    EXPECT_EQ(f.port.depth, 0);
    // The selection goes back to Arial at the base size without style.
    EXPECT_EQ(f.port.paragraphStyle, (TextStyle{"Arial", 11, {0, 0, 0}, false, false, false}));
  }
}

// An emote uses a space instead of ": ", and its text is coloured letter by letter (\cf1 w, \cf2
// a).
TEST(ShowRoomLine, EmoteShowsIdSpaceAndText) {
  Fixture f;
  ASSERT_TRUE(f.display.ShowRoomLine(Speaker("amy"), Decode("waves"), true));
  EXPECT_EQ(f.port.inserts[1].text, " ");
  EXPECT_EQ(f.port.text, "amy [rtf]\n");
  EXPECT_NE(f.port.inserts[2].text.find("\\cf1 w\\cf2 a"), std::string::npos);
  EXPECT_EQ(f.shown, std::vector<std::string>{"amy|waves"});
}

// Repeats are judged on the plain text of the last shown line, whoever the speaker is; any
// different line in between resets the check.
TEST(ShowRoomLine, TheRepeatedLineIsNotShownTwice) {
  Fixture f;
  EXPECT_TRUE(f.display.ShowRoomLine(Speaker("a"), Decode("hello"), false));
  EXPECT_FALSE(f.display.ShowRoomLine(Speaker("b"), Decode("hello"), false));
  // Only the colour differs: still the same plain text.
  EXPECT_FALSE(f.display.ShowRoomLine(Speaker("a"), Decode("\x1b[38mhello"), false));
  EXPECT_TRUE(f.display.ShowRoomLine(Speaker("a"), Decode("hello again"), false));
  EXPECT_TRUE(f.display.ShowRoomLine(Speaker("a"), Decode("hello"), false));
  // Fade lines are recognised by their section text.
  EXPECT_TRUE(f.display.ShowRoomLine(Speaker("a"), Decode("<fade #ff0000,#0000ff>hi</fade>"),
                                     false));
  EXPECT_EQ(f.display.LastShownText(), "hi");
  EXPECT_FALSE(f.display.ShowRoomLine(Speaker("a"), Decode("<fade #00ff00,#0000ff>hi</fade>"),
                                      false));
  // Four lines were shown, each ending in a newline, so the count is 5.
  EXPECT_EQ(f.port.LineCount(), 5);
}

// Neither an ignored speaker nor a line that decodes to no text inserts anything.
TEST(ShowRoomLine, IgnoredSpeakersAndEmptyLinesShowNothing) {
  Fixture f;
  ChatSpeaker ignored = Speaker("x");
  ignored.ignored = true;
  EXPECT_FALSE(f.display.ShowRoomLine(ignored, Decode("hi"), false));
  EXPECT_FALSE(f.display.ShowRoomLine(Speaker("x"), Decode("\x1b[38m"), false));
  EXPECT_TRUE(f.port.inserts.empty());
}

// A fade line is one RTF insert whose colour table holds the graded colours; the bold code applies
// to the whole section.
TEST(ShowRoomLine, FadeLineIsOneRtfWithTheSectionStyles) {
  Fixture f;
  const DecodedLine line = Decode("<fade #ff0000,#0000ff>\x1b[1mhello</fade>");
  ASSERT_EQ(line.Effect, LineEffect::Fade);
  ASSERT_TRUE(f.display.ShowRoomLine(Speaker("a"), line, false));
  ASSERT_EQ(f.port.inserts.size(), 3u);
  const std::string& rtf = f.port.inserts[2].text;
  EXPECT_NE(rtf.find("\\Cf1\\b\\f0\\fs20 \\cf1 h\\cf2 e\\cf3 l\\cf4 l\\cf5 o}}"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find(";\\red51\\green0\\blue204;}"), std::string::npos);
}

// \x1b[x1m closes the bold opened before "big", so \b0 follows it and " y" is plain.
TEST(ShowRoomLine, PlainLineKeepsBoldToItsWord) {
  Fixture f;
  ASSERT_TRUE(f.display.ShowRoomLine(Speaker("a"), Decode("x \x1b[1mbig\x1b[x1m y"), false));
  const std::string& rtf = f.port.inserts[2].text;
  EXPECT_NE(rtf.find("\\Cf1\\f0\\fs20 \\cf1 x\\cf2  \\b \\cf3 b"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\b0 "), std::string::npos);
}

// Five inserts: the id, the separator and one insert per word. Each word carries a trailing space
// and alternates between the two colours.
TEST(ShowRoomLine, WordAlternatingLineIsInsertedWordByWord) {
  Fixture f;
  const DecodedLine line = Decode("<alw #ff0000,#0000ff>one two three");
  ASSERT_EQ(line.Effect, LineEffect::Alw);
  ASSERT_TRUE(f.display.ShowRoomLine(Speaker("a"), line, false));
  ASSERT_EQ(f.port.inserts.size(), 5u);
  EXPECT_EQ(f.port.inserts[2].text, "one ");
  EXPECT_EQ(f.port.inserts[2].style.colour, (Rgb{255, 0, 0}));
  EXPECT_EQ(f.port.inserts[2].style.size, 10);
  EXPECT_EQ(f.port.inserts[3].style.colour, (Rgb{0, 0, 255}));
  EXPECT_EQ(f.port.inserts[4].text, "three ");
}

// The picture is only asked for with Visagio on. "cheeta_moon" maps to cheeta_avs/moon, and
// "../etc" is refused, so that line shows without a picture.
TEST(ShowRoomLine, AvatarPictureComesFirstWhenVisagioIsOn) {
  Fixture f;
  ChatSpeaker s = Speaker("a");
  s.avatarName = "star";
  f.display.ShowRoomLine(s, Decode("one"), false);
  EXPECT_TRUE(f.avatarFiles.empty());  // Visagio off

  ChatDisplayOptions o = f.display.Options();
  o.visagioOn = true;
  f.display.SetOptions(o);
  f.display.ShowRoomLine(s, Decode("two"), false);
  s.avatarName = "cheeta_moon";
  f.display.ShowRoomLine(s, Decode("three"), false);
  s.avatarName = "../etc";
  f.display.ShowRoomLine(s, Decode("four"), false);
  EXPECT_EQ(f.avatarFiles, (std::vector<std::string>{"visagio/star", "cheeta_avs/moon"}));
  EXPECT_EQ(f.port.text, "a: [rtf]\n[rtf] a: [rtf]\n[rtf] a: [rtf]\na: [rtf]\n");
}

// A "cheeta_" prefix selects cheeta_avs and all other names select visagio. An empty name, a bare
// prefix or a slash gives "".
TEST(AvatarPictureFile, OnlyValidNames) {
  EXPECT_EQ(AvatarPictureFile("star"), "visagio/star");
  EXPECT_EQ(AvatarPictureFile("cheeta_a.b"), "cheeta_avs/a.b");
  EXPECT_EQ(AvatarPictureFile(""), "");
  EXPECT_EQ(AvatarPictureFile("cheeta_"), "");
  EXPECT_EQ(AvatarPictureFile("a/b"), "");
}

// With a buffer of 200 and a trim every 50 lines, the count stays below 200 but ends above 150.
TEST(TrimDisplay, KeepsFewerLinesThanTheBufferAfterABatch) {
  Fixture f;
  ChatDisplayOptions o = f.display.Options();
  o.chatBuffer = 200;
  f.display.SetOptions(o);
  for (int i = 0; i < 450; ++i) {
    f.display.ShowRoomLine(Speaker("u"), Decode("line number " + std::to_string(i)), false);
    if (i % 50 == 49) {
      f.display.TrimDisplay(0);
      EXPECT_LT(f.port.LineCount(), 200);
    }
  }
  EXPECT_GT(f.port.LineCount(), 150);
  // The latest line survives; deletion went in blocks of 300 characters.
  EXPECT_NE(f.port.text.find("u: [rtf]\n"), std::string::npos);

  // With "Scroll" unchecked nothing is trimmed.
  f.display.OnDisplayMousePress();
  for (int i = 0; i < 100; ++i)
    f.display.ShowRoomLine(Speaker("u"), Decode("more " + std::to_string(i)), false);
  const int before = f.port.LineCount();
  f.display.TrimDisplay(0);
  EXPECT_EQ(f.port.LineCount(), before);
}

// With a limit of 1 and no newline, deleting in 300-character blocks takes 300, 300, 300 and then
// 100, which is 4 deletes.
TEST(TrimDisplay, LimitsThatCanNeverBeMetEndWithAnEmptyDisplay) {
  Fixture f;
  f.port.text = std::string(1000, 'x');
  f.display.TrimDisplay(1);
  EXPECT_EQ(f.port.text, "");
  EXPECT_EQ(f.port.deletes, 4);
  // 0 and an unset buffer mean 400 lines.
  ChatDisplayOptions o = f.display.Options();
  o.chatBuffer = 0;
  f.display.SetOptions(o);
  // 399 newlines make 400 lines, which is not fewer than the default limit of 400, so one more
  // delete is made.
  f.port.text = std::string(399, '\n');
  f.display.TrimDisplay(0);
  EXPECT_EQ(f.port.deletes, 5);
}

// A press only unchecks Scroll and a drag then pauses. An own line that is still rendering blocks
// the resume; once it is finished, a press resumes and dispatches pending lines once.
TEST(PauseAndResume, DragPausesInputPressResumes) {
  Fixture f;
  f.display.OnDisplayMousePress();
  EXPECT_FALSE(f.display.ScrollChecked());
  EXPECT_FALSE(f.display.Paused());
  f.display.OnDisplayMouseDrag();
  EXPECT_TRUE(f.display.Paused());
  EXPECT_EQ(f.status.back(), "Pause On..");

  // An own line being rendered blocks the resume by mouse press.
  f.display.BeginOwnLine();
  f.display.OnInputMousePress();
  EXPECT_TRUE(f.display.Paused());
  EXPECT_EQ(f.dispatched, 0);
  f.display.FinishLine(true);
  EXPECT_FALSE(f.display.OwnLineRendering());

  f.display.OnInputMousePress();
  EXPECT_FALSE(f.display.Paused());
  EXPECT_EQ(f.status.back(), "Pause Off..");
  EXPECT_EQ(f.dispatched, 1);
  EXPECT_EQ(f.pausedCalls, (std::vector<bool>{true, false}));
  f.display.OnInputMousePress();  // not paused: nothing more
  EXPECT_EQ(f.dispatched, 1);
}

// Re-checking Scroll while paused dispatches pending lines but leaves the pause for the timer. The
// timer re-checks Scroll only when the display lacks focus.
TEST(PauseAndResume, ScrollMenuAndTimer) {
  Fixture f;
  f.display.OnScrollMenu();  // checked: only unchecks
  EXPECT_FALSE(f.display.ScrollChecked());
  EXPECT_EQ(f.dispatched, 0);
  f.display.OnDisplayMouseDrag();
  f.display.OnScrollMenu();
  EXPECT_TRUE(f.display.ScrollChecked());
  EXPECT_EQ(f.status.back(), "Scroll On... (Pause Off)");
  EXPECT_EQ(f.dispatched, 1);
  EXPECT_TRUE(f.display.Paused());  // left to the timer
  EXPECT_EQ(f.focused, 2);

  f.display.OnDisplayMousePress();
  f.display.OnTimerTick(true);  // the display has the focus: wait
  EXPECT_FALSE(f.display.ScrollChecked());
  f.display.OnTimerTick(false);
  EXPECT_TRUE(f.display.ScrollChecked());
  EXPECT_FALSE(f.display.Paused());
  EXPECT_EQ(f.scrollCalls, (std::vector<bool>{false, true, false, true}));
}

// The search starts at selection start plus length, and the last argument makes it case-sensitive.
// A start past the end or an empty needle finds nothing.
TEST(FindInText, StartsAfterTheSelection) {
  const std::string text = "abc abc ABC";
  EXPECT_EQ(FindInText(text, 0, 0, "abc", false), 0u);
  EXPECT_EQ(FindInText(text, 0, 3, "abc", false), 4u);
  EXPECT_EQ(FindInText(text, 4, 3, "abc", false), 8u);
  EXPECT_EQ(FindInText(text, 4, 3, "abc", true), std::nullopt);
  EXPECT_EQ(FindInText(text, 99, 0, "abc", false), std::nullopt);
  EXPECT_EQ(FindInText(text, 0, 0, "", false), std::nullopt);
}

TEST(ChatDisplayCommands, FindSaveClearAndSentLines) {
  Fixture f;
  f.port.text = "one\ntwo";
  // Here the search ignores case, and a match selects itself (4, length 3).
  EXPECT_TRUE(f.display.Find("TWO", 0, 0, false));
  EXPECT_EQ(f.port.selStart, 4u);
  EXPECT_EQ(f.port.selLength, 3u);
  EXPECT_FALSE(f.display.Find("zzz", 0, 0, false));
  EXPECT_EQ(f.messages.back(), "Unable to find \"zzz\"");
  // Saving turns \n into \r\n.
  EXPECT_EQ(f.display.TextForSaving(), "one\r\ntwo");

  f.display.CountSentLine();
  f.display.CountSentLine();
  EXPECT_EQ(f.sentShown, 2);
  // Clearing also zeroes the sent-line count and reports 0.
  f.display.ClearChatText();
  EXPECT_EQ(f.port.text, "");
  EXPECT_EQ(f.display.SentLines(), 0);
  EXPECT_EQ(f.sentShown, 0);
}

// 5000 colour changes and a single 64 KiB word each still produce one line.
TEST(ShowRoomLine, HostileLinesAreShownWithoutTrouble) {
  Fixture f;
  std::string colourful;
  for (int i = 0; i < 5000; ++i) colourful += "\x1b[#" + std::string(i % 2 ? "ff0000" : "00ff00") + "mz";
  EXPECT_TRUE(f.display.ShowRoomLine(Speaker("a"), Decode(colourful), false));
  EXPECT_TRUE(f.display.ShowRoomLine(Speaker("a"), Decode(std::string(64 * 1024, 'q')), false));
  EXPECT_EQ(f.port.LineCount(), 3);
}

}  // namespace
}  // namespace zorbit
