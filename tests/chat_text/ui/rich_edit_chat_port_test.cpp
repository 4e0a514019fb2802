// Room lines shown through ChatDisplay -> RichEditChatPort -> TMyRichEdit,
// read back from the document: the colour and weight of every character,
// repeats, and the line limit after batches.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <string>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "chat_text/ui/rich_edit_chat_port.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "chat_text/recording_speaker.h"

namespace zorbit {
namespace {

DecodedLine Decode(const std::string& raw) {
  testing::RecordingSpeaker speaker;
  return DecodeChatLine(raw, DecodeOptions{}, speaker);
}

ChatSpeaker Speaker(std::string id) {
  ChatSpeaker s;
  s.id = std::move(id);
  return s;
}

// The format of the character at `pos` of the document.
QTextCharFormat FormatOf(QTextDocument* doc, int pos) {
  QTextCursor c(doc);
  c.setPosition(pos + 1);
  return c.charFormat();
}

struct ShownChar {
  QChar c;
  QColor colour;
  bool bold;
  friend bool operator==(const ShownChar&, const ShownChar&) = default;
};

std::ostream& operator<<(std::ostream& os, const ShownChar& s) {
  return os << "'" << s.c.toLatin1() << "' " << s.colour.name().toStdString()
            << (s.bold ? " bold" : "");
}

// Every character of the first paragraph with its colour and weight.
std::vector<ShownChar> FirstLine(QTextDocument* doc) {
  std::vector<ShownChar> out;
  const QTextBlock block = doc->firstBlock();
  const QString text = block.text();
  for (int i = 0; i < text.size(); ++i) {
    const QTextCharFormat f = FormatOf(doc, block.position() + i);
    out.push_back({text[i], f.foreground().color(), f.fontWeight() >= QFont::Bold});
  }
  return out;
}

struct PortFixture {
  TMyRichEdit edit;
  RichEditChatPort port{edit};
  ChatDisplayOptions Options() {
    ChatDisplayOptions o;
    o.theirIdColour = Rgb{0, 0, 128};
    o.chatBuffer = 200;
    return o;
  }
  ChatDisplay display{port, Options(), ChatDisplayHooks{}};
};

TEST(RichEditChatPort, FadedBoldLineShowsItsColoursPerCharacter) {
  PortFixture f;
  ASSERT_TRUE(f.display.ShowRoomLine(
      Speaker("bob"), Decode("<fade #ff0000,#0000ff>\x1b[1mhello</fade>"), false));
  const QColor navy(0, 0, 128), black(0, 0, 0);
  const std::vector<ShownChar> want = {
      {'b', navy, true},   {'o', navy, true},   {'b', navy, true},
      {':', black, false}, {' ', black, false},
      {'h', QColor(255, 0, 0), true},   {'e', QColor(204, 0, 51), true},
      {'l', QColor(153, 0, 102), true}, {'l', QColor(102, 0, 153), true},
      {'o', QColor(51, 0, 204), true},
  };
  EXPECT_EQ(FirstLine(f.edit.document()), want);
  // The line is one paragraph; the next line starts a new one.
  EXPECT_EQ(f.edit.LineCount(), 2);
}

TEST(RichEditChatPort, PlainLineKeepsEscapeColoursBoldWordsAndBraces) {
  PortFixture f;
  ASSERT_TRUE(f.display.ShowRoomLine(
      Speaker("al"), Decode("\x1b[38mr{}\x1b[1mB\x1b[x1m\x1b[#00ff00m\\g"), false));
  const QColor navy(0, 0, 128), black(0, 0, 0), red(255, 0, 0), green(0, 255, 0);
  const std::vector<ShownChar> want = {
      {'a', navy, true},  {'l', navy, true},   {':', black, false}, {' ', black, false},
      {'r', red, false},  {'{', red, false},   {'}', red, false},   {'B', red, true},
      {'\\', green, false}, {'g', green, false},
  };
  EXPECT_EQ(FirstLine(f.edit.document()), want);
}

// The Windows font names of the display and of peers' lines are shown in
// installed look-alikes (fonts-liberation2, fonts-comic-neue and
// fonts-dejavu-core, which scripts/deps.sh installs).
TEST(RichEditChatPort, WindowsFontNamesShowInLookAlikes) {
  PortFixture f;
  ASSERT_TRUE(f.display.ShowRoomLine(Speaker("bob"), Decode("plain words"), false));
  ASSERT_TRUE(f.display.ShowRoomLine(
      Speaker("al"), Decode("<font face=\"Lucida Console\"><alw #ff0000,#0000ff>one two"), false));
  QTextDocument* doc = f.edit.document();
  const int second = doc->firstBlock().next().position();
  const struct {
    int pos;
    const char* family;
  } cases[] = {
      {0, "Liberation Sans"},            // the ID, in "Arial"
      {5, "Comic Neue"},                 // the line, in the display's "Comic Sans MS"
      {second + 4, "DejaVu Sans Mono"},  // the alw words, in the peer's "Lucida Console"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QFontInfo(FormatOf(doc, c.pos).font()).family().toStdString(), c.family)
        << "at " << c.pos;
  }
}

TEST(RichEditChatPort, RepeatedLineIsNotShownTwice) {
  PortFixture f;
  EXPECT_TRUE(f.display.ShowRoomLine(Speaker("a"), Decode("same words"), false));
  EXPECT_FALSE(f.display.ShowRoomLine(Speaker("b"), Decode("\x1b[38msame words"), false));
  EXPECT_EQ(f.edit.document()->toPlainText(), QStringLiteral("a: same words\n"));
}

TEST(RichEditChatPort, BatchesLeaveFewerLinesThanTheBuffer) {
  PortFixture f;
  const char* shapes[] = {"<fade #ff0000,#00ff00,#0000ff>faded line %1</fade>",
                          "<alt #ff0000,#0000ff>alternating line %1</alt>",
                          "<alw #ff00ff,#00ffff>word by word line %1",
                          "\x1b[31mplain \x1b[1mline\x1b[x1m %1"};
  for (int i = 0; i < 600; ++i) {
    const QString raw = QString::fromLatin1(shapes[i % 4]).arg(i);
    ASSERT_TRUE(f.display.ShowRoomLine(Speaker("u" + std::to_string(i % 3)),
                                       Decode(raw.toStdString()), false));
    if (i % 25 == 24) {
      f.display.TrimDisplay(0);
      ASSERT_LT(f.edit.LineCount(), 200) << "after line " << i;
    }
  }
  // Trimming took whole blocks from the start and kept the latest lines.
  EXPECT_GT(f.edit.LineCount(), 150);
  EXPECT_TRUE(f.edit.document()->toPlainText().endsWith(
      QStringLiteral("u2: plain line 599\n")));
}

}  // namespace
}  // namespace zorbit
