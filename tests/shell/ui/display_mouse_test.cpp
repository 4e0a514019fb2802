// The chat display's mouse in the running main window, offscreen: a right
// press on an ID opens the user menu with the user list's items, whose
// "Log User" fills "User Logger..."; a left press on an address opens the
// "Url Selector"; a press in the input box resumes a paused display. Also
// which display paragraphs "Log User" takes, and "UserStats" following the
// room.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/ui/chat_display_mouse.h"
#include "platform/app_dir.h"
#include "presence/room/user_record.h"
#include "presence/ui/user_logger_window.h"
#include "presence/ui/user_stats_window.h"
#include "shell/root/client_root.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "shell/ui/user_log_lines.h"
#include "started_shell.h"
#include "state/settings_io.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr char kRoom[] = "Zorbit Lounge:1";

class DisplayMouseTest : public testing::StartedShellTest {
 protected:
  void SetUp() override {
    StartShell();
    ASSERT_NE(app_->display_mouse(), nullptr);
    // bob is in the room, gone has left it.
    RoomSession& room = app_->root()->room().session();
    room.HandleRoomJoined({kRoom, std::string("You are now in: ") + kRoom, {}}, {});
    room.HandleUserJoined(kRoom, "bob");
    room.HandleUserJoined(kRoom, "gone");
    room.HandleUserLeft("gone");
    form().Richedit1->append(QStringLiteral("bob: hello there"));
    form().Richedit1->append(QStringLiteral("gone: bye www.example.com/page"));
    form().Richedit1->append(QStringLiteral("bob: see you"));
    // As every finished line does, a new paragraph starts for what follows.
    QTextCursor end(form().Richedit1->document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    form().Richedit1->resize(600, 400);
  }
  ChatDisplay& display() { return app_->root()->display().display(); }

  // Presses `button` on the middle of the last occurrence of `word`.
  void Press(const QString& word, Qt::MouseButton button) {
    TMyRichEdit& edit = *form().Richedit1;
    const int at = edit.document()->toPlainText().lastIndexOf(word);
    ASSERT_GE(at, 0) << word.toStdString();
    QTextCursor c(edit.document());
    c.setPosition(at + word.size() / 2);
    edit.setTextCursor(c);
    edit.ensureCursorVisible();
    const QPoint p = edit.cursorRect(c).center();
    QTest::mousePress(edit.viewport(), button, Qt::NoModifier, p);
    QTest::mouseRelease(edit.viewport(), button, Qt::NoModifier, p);
  }
  // Right-presses `word`; returns the texts of the menu that opens, after
  // choosing the item `choose` (if any) and closing it.
  QStringList MenuFor(const QString& word, const QString& choose = {}) {
    QStringList items;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* chosen = nullptr;
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        items << a->text();
        if (a->text() == choose) chosen = a;
      }
      if (chosen) chosen->trigger();
      menu->close();
    });
    Press(word, Qt::RightButton);
    return items;
  }

};

TEST_F(DisplayMouseTest, RightPressOnAnIdOpensTheUserMenuWhoseLogUserFillsTheUserLogger) {
  const QStringList menu = MenuFor(QStringLiteral("bob:"), QStringLiteral("Log User"));
  ASSERT_FALSE(menu.isEmpty());
  EXPECT_EQ(menu.front(), QStringLiteral("Action for user bob"));
  // The user list's items follow, once each.
  for (const char* item : {"Ignore User", "Log User", "Follow User", "Clone Users Fade"})
    EXPECT_EQ(menu.count(QString::fromLatin1(item)), 1) << item;
  EXPECT_EQ(menu.back(), QStringLiteral("Clone Users Fade"));

  auto* logger = qobject_cast<UserLoggerWindow*>(form().SecondaryWindow("TForm23"));
  ASSERT_NE(logger, nullptr);
  EXPECT_TRUE(logger->isVisible());
  EXPECT_EQ(logger->windowTitle(), QStringLiteral("User Logger..."));
  EXPECT_EQ(logger->Text(), "bob: hello there\nbob: see you");

  // A user who left is still offered the menu, marked as gone.
  EXPECT_EQ(MenuFor(QStringLiteral("gone:")).value(0),
            QStringLiteral("Action for user gone (Not in Room)"));
}

// A press in the display pauses it ("Scroll" unchecked) while the display
// keeps the keyboard focus the press gave it; the main window's timer does
// not end that pause.
TEST_F(DisplayMouseTest, APressInTheDisplayPausesItWhileItHasTheFocus) {
  form().activateWindow();
  ASSERT_TRUE(WaitFor([&] { return form().isActiveWindow(); }));
  ASSERT_TRUE(display().ScrollChecked());
  Press(QStringLiteral("hello"), Qt::LeftButton);
  EXPECT_TRUE(form().Richedit1->hasFocus());
  EXPECT_FALSE(display().ScrollChecked());
}

TEST_F(DisplayMouseTest, FollowUserFromTheDisplayMenuFollowsTheClickedId) {
  MenuFor(QStringLiteral("bob:"), QStringLiteral("Follow User"));
  EXPECT_TRUE(app_->root()->room().session().state().FollowOn);
  EXPECT_EQ(app_->root()->room().session().state().FollowedUser, "bob");
}

TEST_F(DisplayMouseTest, LeftPressOnAnAddressOpensTheUrlSelectorWithTheListedAddress) {
  app_->lists().urls = {"http://www.example.com/page?x=1"};
  Press(QStringLiteral("www.example.com/page"), Qt::LeftButton);
  TUrlSelector* selector = app_->display_mouse()->UrlSelector();
  ASSERT_TRUE(selector->isVisible());
  EXPECT_EQ(selector->windowTitle(), QStringLiteral("Url Selector"));
  EXPECT_EQ(selector->Url(), QStringLiteral("http://www.example.com/page?x=1"));
}

TEST_F(DisplayMouseTest, APressInTheInputBoxResumesAPausedDisplay) {
  TMyRichEdit& edit = *form().Richedit1;
  const QPoint p = edit.viewport()->rect().center();
  QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(5, 0)),
                   QPointF(edit.viewport()->mapToGlobal(p + QPoint(5, 0))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit.viewport(), &move);
  QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, p);
  ASSERT_TRUE(display().Paused());
  EXPECT_EQ(form().StatusText(), "Pause On..");

  ASSERT_NE(form().Richedit2, nullptr);
  QTest::mouseClick(form().Richedit2->viewport(), Qt::LeftButton);
  EXPECT_FALSE(display().Paused());
  EXPECT_EQ(form().StatusText(), "Pause Off..");
}

TEST_F(DisplayMouseTest, UserStatsLosesALeaverAndEmptiesOnANewRoom) {
  auto* stats = qobject_cast<UserStatsWindow*>(form().SecondaryWindow("TForm31"));
  ASSERT_NE(stats, nullptr);
  for (const char* name : {"bob", "carol"}) {
    TUserData2 user;
    user.name = name;
    stats->SetRow(user);
  }
  app_->root()->room().session().HandleUserLeft("bob");
  EXPECT_EQ(stats->RowCount(), 1);
  EXPECT_TRUE(stats->Cell("bob", 0).empty());
  app_->root()->room().session().HandleRoomJoined({"Other:1", "You are now in: Other:1", {}}, {});
  EXPECT_EQ(stats->RowCount(), 0);
}

TEST(UserLogLines, TakesTheParagraphsOfTheId) {
  const std::string pic = std::string(1, kPictureMark) + " ";
  const std::vector<std::string> paragraphs = {
      "Bob: first",              // speaker before ":"
      "bob*: from zorbit",       // before "*:"
      "bob waves",               // an emote, before the blank
      "  bob: indented",         // a leading blank drops two characters
      pic + "bob: with avatar",  // a picture and its blank go first
      "bobby: someone else",
      "alice: bob: quoted",
      "bob",                     // no separator: nothing to compare
      "User bob Has Joined The Room...",
  };
  EXPECT_EQ(UserLogLines(paragraphs, "BOB"),
            (std::vector<std::string>{"Bob: first", "bob*: from zorbit", "bob waves",
                                      "bob: indented", "bob: with avatar"}));
  EXPECT_TRUE(UserLogLines(paragraphs, "").empty());
  EXPECT_TRUE(UserLogLines({"", std::string(1, kPictureMark), " "}, "bob").empty());
}

}  // namespace
}  // namespace zorbit
