// The private-message window: sending with the style prefix, the lines in
// its display, its line limit, the swear filter, the buttons' signals and
// code page 1252 texts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <optional>
#include <tuple>
#include <vector>

#include "filters/word_filters.h"
#include "platform/cp1252.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "presence/ui/pm_window.h"

namespace zorbit::testing {
namespace {

using Sent = std::tuple<std::string, std::string, std::string>;

// Sets the partner id "alice" and the own id "me", and records every sendRequested as (to, from,
// text).
struct Window {
  TForm4 form;
  std::vector<Sent> sent;
  Window() {
    form.SetIds("alice", "me");
    QObject::connect(&form, &TForm4::sendRequested,
                     [this](std::string to, std::string from, std::string text) {
                       sent.emplace_back(to, from, text);
                     });
  }
  // Converts the display's text back to code page 1252 bytes, so the checks compare bytes rather
  // than QString contents.
  std::string Shown() const { return ToCp1252(form.Display->document()->toPlainText()); }
  // Puts code page 1252 bytes into the input box as Unicode text.
  void Type(const std::string& text) { form.Input->setPlainText(FromCp1252(text)); }
};

// The prefix is built in a fixed order: ESC[1m for bold, ESC[2m for italic, ESC[4m for underline,
// then ESC[#RRGGBBm in uppercase hex. For example, Rgb{0x12,0xab,0xef} becomes "#12ABEF". With no
// colour set it is black, "#000000". The display shows "me: " and the text without the codes.
TEST(PmWindow, SendPutsTheTogglesAndColourInFrontAndClearsTheInput) {
  const struct {
    bool bold, italic, underline;
    std::optional<Rgb> colour;  // none: the box's first colour
    bool byEnter;
    const char* prefix;
  } cases[] = {
      {false, false, false, std::nullopt, false, "\x1b[#000000m"},
      {true, false, false, Rgb{255, 0, 0}, true, "\x1b[1m\x1b[#FF0000m"},
      {false, true, true, Rgb{0, 0, 128}, false, "\x1b[2m\x1b[4m\x1b[#000080m"},
      {true, true, true, Rgb{0x12, 0xab, 0xef}, true, "\x1b[1m\x1b[2m\x1b[4m\x1b[#12ABEFm"},
  };
  for (const auto& c : cases) {
    // Skips the ESC and '[' of the first code so the trace label stays readable.
    SCOPED_TRACE(c.prefix + 2);
    Window w;
    w.form.BoldButton->setChecked(c.bold);
    w.form.ItalicButton->setChecked(c.italic);
    w.form.UnderlineButton->setChecked(c.underline);
    if (c.colour) w.form.SetColour(*c.colour);
    w.Type("hello there");
    // Return and the Send button must give the same message.
    if (c.byEnter) {
      QTest::keyClick(w.form.Input, Qt::Key_Return);
    } else {
      w.form.SendButton->click();
    }
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0], Sent("alice", "me", std::string(c.prefix) + "hello there"));
    EXPECT_TRUE(w.form.Input->toPlainText().isEmpty());
    EXPECT_EQ(w.Shown(), "me: hello there\n");
  }
}

// An empty input sends nothing and draws nothing. Shift+Return only breaks the line, and keypad
// Enter sends. That line break is sent as CR LF, after the prefix.
TEST(PmWindow, EmptyInputSendsNothingAndShiftEnterBreaksTheLine) {
  Window w;
  QTest::keyClick(w.form.Input, Qt::Key_Return);
  w.form.SendButton->click();
  EXPECT_TRUE(w.sent.empty());
  EXPECT_EQ(w.Shown(), "");

  w.Type("one");
  w.form.Input->moveCursor(QTextCursor::End);
  QTest::keyClick(w.form.Input, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(w.form.Input, QStringLiteral("two"));
  EXPECT_TRUE(w.sent.empty());
  QTest::keyClick(w.form.Input, Qt::Key_Enter);
  ASSERT_EQ(w.sent.size(), 1u);
  EXPECT_EQ(std::get<2>(w.sent[0]), "\x1b[#000000mone\r\ntwo");
}

// The display drops font tags and ESC codes, while LastMessage keeps the raw incoming text for
// redirecting.
TEST(PmWindow, ShowLineDrawsTheSenderAndTheDecodedText) {
  Window w;
  const std::string text =
      "<font face=\"Verdana\" size=\"12\">\x1b[1mhi \x1b[#ff0000mthere<font zorbit:av1>";
  w.form.ShowLine("alice", text, DecodeOptions{}, false);
  EXPECT_EQ(w.Shown(), "alice: hi there\n");
  EXPECT_EQ(w.form.LastMessage(), text);
}

// The filter is applied only when the last argument of ShowLine is true. A matched word becomes
// one star per letter, so "bollocks" gives eight.
TEST(PmWindow, SwearFilterStarsWordsOnlyWhenOn) {
  const struct {
    bool on;
    const char* shown;
  } cases[] = {
      {true, "bob: you ******** there\n"},
      {false, "bob: you bollocks there\n"},
  };
  for (const auto& c : cases) {
    Window w;
    w.form.SetSwearFilter(SwearFilterPm);
    w.form.ShowLine("bob", "you bollocks there", DecodeOptions{}, c.on);
    EXPECT_EQ(w.Shown(), c.shown);
  }
}

// A repeat of the last incoming line is not drawn, as in the room; the own
// reply always is, and a display cleared for a reopened window shows the
// same message again.
TEST(PmWindow, RepeatsOwnLinesAndClearing) {
  // The second "ok" from alice repeats the last incoming line and is skipped. After the own reply
  // the same text is drawn again. ClearDisplay also forgets the last line, so "ok" shows once
  // more.
  Window w;
  w.form.ShowLine("alice", "ok", DecodeOptions{}, false);
  w.form.ShowLine("alice", "ok", DecodeOptions{}, false);
  w.form.ShowOwnLine("me", "\x1b[#000000m", "ok");
  w.form.ShowLine("alice", "ok", DecodeOptions{}, false);
  EXPECT_EQ(w.Shown(), "alice: ok\nme: ok\nalice: ok\n");
  w.form.ClearDisplay();
  w.form.ShowLine("alice", "ok", DecodeOptions{}, false);
  EXPECT_EQ(w.Shown(), "alice: ok\n");
}

// At 300 characters the own line has its "me: " sender part; at 301 only the text is drawn.
TEST(PmWindow, OwnLinesOverThreeHundredCharactersArePlain) {
  const struct {
    std::size_t length;
    bool styled;
  } cases[] = {{300, true}, {301, false}};
  for (const auto& c : cases) {
    Window w;
    const std::string text(c.length, 'x');
    w.form.ShowOwnLine("me", "\x1b[1m", text);
    EXPECT_EQ(w.Shown(), (c.styled ? "me: " : "") + text + "\n");
  }
}

// Every added line must leave LineCount below the limit.
TEST(PmWindow, DisplayStaysWithinItsLineLimit) {
  Window w;
  EXPECT_EQ(w.form.LineLimit(), TForm4::kDefaultLineLimit);
  constexpr int kLimit = 40;
  w.form.SetLineLimit(kLimit);
  for (int i = 0; i < 1000; ++i) {
    w.form.ShowLine("alice", "line " + std::to_string(i), DecodeOptions{}, false);
    ASSERT_LT(w.form.Display->LineCount(), kLimit) << i;
  }
  // Trimmed by blocks, not emptied: the last lines are all there.
  EXPECT_GT(w.form.Display->LineCount(), kLimit / 2);
  const std::string shown = w.Shown();
  EXPECT_NE(shown.find("alice: line 980\n"), std::string::npos);
  EXPECT_NE(shown.find("alice: line 999\n"), std::string::npos);
  EXPECT_EQ(shown.find("alice: line 900\n"), std::string::npos);
}

// Ignore and PM-Ignore emit the partner id and hide the window, sending closed once. Redirect
// emits the partner and the raw last incoming message and stays open, as does Profile. Close emits
// only closed.
TEST(PmWindow, ButtonsNameThePartnerAndIgnoringCloses) {
  enum Which { kIgnore, kPmIgnore, kRedirect, kProfile, kClose };
  const struct {
    Which which;
    const char* signal;
    bool stillVisible;
  } cases[] = {
      {kIgnore, "ignore alice", false},
      {kPmIgnore, "pmignore alice", false},
      {kRedirect, "redirect alice \x1b[1mhey <b>you</b>", true},
      {kProfile, "profile alice", true},
      {kClose, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    Window w;
    std::vector<std::string> got;
    int closed = 0;
    QObject::connect(&w.form, &TForm4::ignoreRequested,
                     [&](std::string id) { got.push_back("ignore " + id); });
    QObject::connect(&w.form, &TForm4::pmIgnoreRequested,
                     [&](std::string id) { got.push_back("pmignore " + id); });
    QObject::connect(&w.form, &TForm4::redirectRequested, [&](std::string id, std::string last) {
      got.push_back("redirect " + id + " " + last);
    });
    QObject::connect(&w.form, &TForm4::viewProfileRequested,
                     [&](std::string id) { got.push_back("profile " + id); });
    QObject::connect(&w.form, &TForm4::closed, [&] { ++closed; });
    w.form.ShowLine("alice", "\x1b[1mhey <b>you</b>", DecodeOptions{}, false);
    w.form.show();
    // The array order must match the Which enum, since c.which indexes it.
    QPushButton* buttons[] = {w.form.IgnoreButton, w.form.PmIgnoreButton, w.form.RedirectButton,
                              w.form.ViewProfileButton, w.form.CloseButton};
    buttons[c.which]->click();
    EXPECT_EQ(got, c.signal[0] ? std::vector<std::string>{c.signal} : std::vector<std::string>{});
    EXPECT_EQ(w.form.isVisible(), c.stillVisible);
    EXPECT_EQ(closed, c.stillVisible ? 0 : 1);
  }
}

// Bytes above 0x7F, such as 0xE9, 0x80 and 0x93, must come back unchanged through the ids, the
// display and the sent text, with no UTF-8 in between.
TEST(PmWindow, Cp1252TextsKeepTheirBytes) {
  Window w;
  const std::string partner = "ren\xe9";
  w.form.SetIds(partner, "j\xf6rg");
  EXPECT_EQ(w.form.To(), partner);
  w.form.ShowLine(partner, "caf\xe9 \x80 5 \x93ok\x94", DecodeOptions{}, false);
  w.Type("\xe0 bient\xf4t \x85");
  w.form.SendButton->click();
  ASSERT_EQ(w.sent.size(), 1u);
  EXPECT_EQ(w.sent[0], Sent(partner, "j\xf6rg", "\x1b[#000000m\xe0 bient\xf4t \x85"));
  EXPECT_EQ(w.Shown(), "ren\xe9: caf\xe9 \x80 5 \x93ok\x94\nj\xf6rg: \xe0 bient\xf4t \x85\n");
}

TEST(PmWindow, LeftClickOnAWebAddressNamesIt) {
  Window w;
  w.form.ShowLine("alice", "see www.example.com/a now", DecodeOptions{}, false);
  std::vector<std::string> urls;
  QObject::connect(&w.form, &TForm4::urlClicked, [&](std::string url) { urls.push_back(url); });
  // Offsets found in the shown text are used as character positions in the display for
  // MousePressed.
  const int onAddress = static_cast<int>(w.Shown().find("example"));
  const int onWord = static_cast<int>(w.Shown().find("now"));
  // A left click on a plain word and a right click on the address must both emit nothing. Only a
  // left click on the address emits urlClicked.
  emit w.form.Display->MousePressed(Qt::LeftButton, onWord);
  emit w.form.Display->MousePressed(Qt::RightButton, onAddress);
  EXPECT_TRUE(urls.empty());
  emit w.form.Display->MousePressed(Qt::LeftButton, onAddress);
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_NE(urls[0].find("www.example.com/a"), std::string::npos);
}

}  // namespace
}  // namespace zorbit::testing
