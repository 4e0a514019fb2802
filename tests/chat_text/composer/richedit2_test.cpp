// The input box: Enter and "Send", "CR/LF on Enter", right-arrow completion,
// the history drop-down, spell marking, the effect length stop.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QWidget>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "input_box_rig.h"
#include "platform/cp1252.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using InputBoxTest = testing::InputBoxRig;

// Return sends the text, echoes it once, empties the box and adds the line to the composer's
// history.
TEST_F(InputBoxTest, EnterSendsClearsAndRemembers) {
  box->setPlainText(QStringLiteral("hello room"));
  Key(Qt::Key_Return);
  ASSERT_EQ(echo.echoes.size(), 1u);
  EXPECT_EQ(echo.echoes[0].plainText, "hello room");
  EXPECT_TRUE(box->toPlainText().isEmpty());
  EXPECT_EQ(composer.History().Entries(), (std::vector<std::string>{"hello room"}));
}

// With sendOnEnter off, Return inserts a second block and sends nothing; Send then sends both
// lines, and the break arrives as one space.
TEST_F(InputBoxTest, CrLfOnEnterBreaksTheLineAndSendButtonSends) {
  settings.sendOnEnter = false;
  box->setPlainText(QStringLiteral("one"));
  box->moveCursor(QTextCursor::End);
  Key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_TRUE(sender.packets.empty());
  EXPECT_EQ(box->document()->blockCount(), 2);
  Type(QStringLiteral("two"));
  box->Send();
  ASSERT_EQ(echo.echoes.size(), 1u);
  EXPECT_EQ(echo.echoes[0].plainText, "one two");  // the line break reads as one space
}

// The cursor at the end makes "za" the prefix, which "zed" does not match, so "zara" replaces it
// in brackets, followed by a space with the cursor after it.
TEST_F(InputBoxTest, RightArrowCompletesFromTheRoomList) {
  box->SetRoomIds([] { return std::vector<std::string>{"zed", "zara"}; });
  box->setPlainText(QStringLiteral("hi za"));
  box->moveCursor(QTextCursor::End);
  Key(Qt::Key_Right);
  EXPECT_EQ(box->toPlainText(), QStringLiteral("hi (zara) "));
  EXPECT_EQ(box->textCursor().position(), box->toPlainText().size());
}

// The list runs newest first, so activating index 1 fills the box with "older".
TEST_F(InputBoxTest, UpArrowOpensTheHistoryAndChoosingFillsTheBox) {
  composer.History().Add("older");
  composer.History().Add("newest");
  window.show();
  Key(Qt::Key_Up);
  QComboBox* h = box->HistoryBox();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->count(), 2);
  EXPECT_EQ(h->itemText(0), QStringLiteral("newest"));
  h->hidePopup();
  emit h->activated(1);
  EXPECT_EQ(box->toPlainText(), QStringLiteral("older"));
}

// Only "good" is in the dictionary, and the trailing space closes "baad" so it gets checked. A
// cursor's charFormat is that of the character before it, hence pos + 1.
TEST_F(InputBoxTest, SpaceMarksWordsMissingFromTheDictionary) {
  testing::TempDir dir;
  testing::WriteFile(dir.path() + "dictionary.txt", "good\r\n");
  EXPECT_TRUE(box->SetSpellChecking(true, dir.path()).loaded);
  Type(QStringLiteral("good baad "));
  auto underline = [&](int pos) {
    QTextCursor c(box->document());
    c.setPosition(pos + 1);
    return c.charFormat().underlineStyle();
  };
  EXPECT_NE(underline(1), QTextCharFormat::WaveUnderline);
  EXPECT_EQ(underline(6), QTextCharFormat::WaveUnderline);
}

// 601 characters is over the 600 stop, so a typed letter and Return both do nothing, but Backspace
// still takes the length down to 600.
TEST_F(InputBoxTest, EffectLineStopsTypingPastSixHundredButStillDeletes) {
  settings.effectsOn = true;
  box->setPlainText(QString(601, QLatin1Char('x')));
  box->moveCursor(QTextCursor::End);
  Key(Qt::Key_A, QStringLiteral("a"));
  Key(Qt::Key_Return);
  EXPECT_EQ(box->toPlainText().size(), 601);
  EXPECT_TRUE(sender.packets.empty());
  Key(Qt::Key_Backspace);
  EXPECT_EQ(box->toPlainText().size(), 600);
}

// The literal is split so that "b" is not read as part of the "\x01" hex escape.
TEST_F(InputBoxTest, PastedControlCharactersAndNulAreCleanedBeforeSending) {
  box->setPlainText(QString::fromUtf8("a\x01" "b") + QChar(0) + QStringLiteral("c"));
  Key(Qt::Key_Return);
  ASSERT_EQ(echo.echoes.size(), 1u);
  EXPECT_EQ(echo.echoes[0].plainText, "abc");
}

}  // namespace
}  // namespace zorbit
