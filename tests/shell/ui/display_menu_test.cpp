// The chat display's entries of the main menu, offscreen: Save Chat Text,
// Copy, Select All, Find, Scroll, Room Enter / Leave Messages, and the
// sent-lines panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextCursor>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "platform/app_dir.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "shell/root/client_root.h"
#include "shell/ui/find_window.h"
#include "shell/ui/save_chat_text.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "started_shell.h"
#include "state/settings_io.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Fixture that starts the shell before each test and reaches the main form's menu entries by menu
// path and caption.
class DisplayMenuTest : public testing::StartedShellTest {
 protected:
  void SetUp() override { StartShell(); }
  // The chat display held under the client root.
  ChatDisplay& display() { return app_->root()->display().display(); }
  // A missing entry is reported, with its caption, as a non-fatal failure.
  QAction& Action(const char* path, const char* caption) {
    QAction* a = form().MenuAction(path, caption);
    EXPECT_NE(a, nullptr) << caption;
    return *a;
  }
  // The display holds exactly these paragraphs.
  void ShowText(const QString& text) { form().Richedit1->setPlainText(text); }
  // Returns the display's current selection. Qt's selectedText marks paragraph breaks with U+2029,
  // so these tests compare only single-paragraph selections.
  std::string Selected() const {
    return app_->form()->Richedit1->textCursor().selectedText().toStdString();
  }
  // The texts of the information boxes shown so far.
  std::vector<std::string> Messages() {
    // Finds the boxes by the object name "ZorbitMessage" among the form's children.
    std::vector<std::string> out;
    for (auto* box : form().findChildren<QMessageBox*>(QStringLiteral("ZorbitMessage")))
      out.push_back(box->text().toStdString());
    return out;
  }

};

// Every listed entry is enabled, and Scroll is checked both in the menu and in the display. The
// enter/leave check mirrors the stored setting.
TEST_F(DisplayMenuTest, EntriesAreEnabledAndScrollStartsChecked) {
  const std::pair<const char*, const char*> entries[] = {
      {"Yahoo", "Save Chat Text"}, {"Edit", "Copy"},  {"Edit", "Select All"},
      {"Edit", "Find"},            {"View", "Scroll"}, {"View", "Room Enter / Leave Messages"}};
  for (const auto& [path, caption] : entries) EXPECT_TRUE(Action(path, caption).isEnabled()) << caption;
  EXPECT_TRUE(Action("View", "Scroll").isChecked());
  EXPECT_TRUE(display().ScrollChecked());
  EXPECT_EQ(Action("View", "Room Enter / Leave Messages").isChecked(),
            app_->settings().enterLeaveMessages);
}

TEST_F(DisplayMenuTest, SaveChatTextWritesTheDisplayTextToTheChosenFile) {
  ShowText(QStringLiteral("alpha: one\nbeta: two"));
  Action("Yahoo", "Save Chat Text").trigger();
  auto* dialog = form().findChild<QFileDialog*>(QStringLiteral("SaveChatTextDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(dialog->nameFilters().join(' ').contains(QStringLiteral("*.txt")));

  // Emitting fileSelected runs the save just as a pick in the dialog would.
  const std::string file = dir_.File("saved.txt");
  emit dialog->fileSelected(QString::fromStdString(file));
  // Paragraphs are joined with CRLF, and nothing follows the last one.
  EXPECT_EQ(ReadFile(file), "alpha: one\r\nbeta: two");
  EXPECT_TRUE(Messages().empty());
}

// Calls WriteChatText directly with a path whose folder does not exist. It returns false and shows
// exactly one box naming the path.
TEST_F(DisplayMenuTest, ASaveThatCannotBeWrittenIsReported) {
  ShowText(QStringLiteral("kept"));
  const QString path = QString::fromStdString(dir_.File("no such folder/chat.txt"));
  EXPECT_FALSE(WriteChatText(display(), path, form()));
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Unable to save the chat text to " + path.toStdString());
}

TEST_F(DisplayMenuTest, FindSelectsEachMatchInTurnThenSaysNotFoundAndStaysOpen) {
  ShowText(QStringLiteral("alpha Beta\ngamma beta delta"));
  // With the caret at the end, the first click still selects the match at offset 6. "alpha " is 6
  // characters, and the second "beta" starts at 17 after "alpha Beta\n" (11) plus "gamma " (6).
  form().Richedit1->moveCursor(QTextCursor::End);  // where new lines leave the caret
  Action("Edit", "Find").trigger();
  auto* find = form().findChild<FindWindow*>();
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->isVisible());
  // Find Next stays disabled until the box holds text.
  EXPECT_FALSE(find->FindNext->isEnabled());

  find->FindText->setText(QStringLiteral("beta"));
  find->FindNext->click();
  EXPECT_EQ(Selected(), "Beta");
  EXPECT_EQ(form().Richedit1->textCursor().selectionStart(), 6);
  find->FindNext->click();
  EXPECT_EQ(form().Richedit1->textCursor().selectionStart(), 17);
  // A third click finds no further match. It shows "Unable to find" and leaves the window open.
  find->FindNext->click();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to find \"beta\""});
  EXPECT_TRUE(find->isVisible());

  // With "Match case" only the lower-case word matches.
  form().Richedit1->moveCursor(QTextCursor::Start);
  // With Match case on and the caret at the start, "Beta" at 6 is skipped, and the first match is
  // at 17.
  find->MatchCase->setChecked(true);
  find->FindNext->click();
  EXPECT_EQ(form().Richedit1->textCursor().selectionStart(), 17);
  // The menu raises the same window again.
  Action("Edit", "Find").trigger();
  // Triggering Find again reuses the existing window instead of making a second one.
  EXPECT_EQ(form().findChildren<FindWindow*>().size(), 1);
}

TEST_F(DisplayMenuTest, SelectAllAndCopyActOnTheDisplayOrTheFocusedInputBox) {
  ShowText(QStringLiteral("room text"));
  Action("Edit", "Select All").trigger();
  EXPECT_EQ(Selected(), "room text");
  Action("Edit", "Copy").trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "room text");

  // Once the input box has focus, Select All and Copy act on it instead of on the display.
  ASSERT_NE(form().Richedit2, nullptr);
  form().Richedit2->setPlainText(QStringLiteral("typed"));
  form().Richedit2->setFocus();
  Action("Edit", "Select All").trigger();
  Action("Edit", "Copy").trigger();
  EXPECT_EQ(form().Richedit2->textCursor().selectedText().toStdString(), "typed");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "typed");
}

TEST_F(DisplayMenuTest, ScrollMenuPausesAndResumesAndItsCheckFollowsTheDisplay) {
  QAction& scroll = Action("View", "Scroll");
  // Each trigger toggles scrolling in the display and the menu check together. Resuming shows the
  // "Scroll On..." status.
  scroll.trigger();
  EXPECT_FALSE(display().ScrollChecked());
  EXPECT_FALSE(scroll.isChecked());

  scroll.trigger();
  EXPECT_TRUE(display().ScrollChecked());
  EXPECT_TRUE(scroll.isChecked());
  EXPECT_EQ(form().StatusText(), "Scroll On... (Pause Off)");

  // A press in the display unchecks it; the timer's resume checks it again.
  display().OnDisplayMousePress();
  EXPECT_FALSE(scroll.isChecked());
  // A tick with false resumes scrolling, and the menu check follows the display again.
  display().OnTimerTick(false);
  EXPECT_TRUE(scroll.isChecked());
}

TEST_F(DisplayMenuTest, RoomEnterLeaveMessagesFlipsTheSettingTheRoomReads) {
  QAction& entry = Action("View", "Room Enter / Leave Messages");
  const bool before = app_->settings().enterLeaveMessages;
  // The room session's options change along with the setting, so the room reads the new value at
  // once.
  entry.trigger();
  EXPECT_EQ(app_->settings().enterLeaveMessages, !before);
  EXPECT_EQ(app_->root()->room().session().options().enterLeaveMessages, !before);
  EXPECT_EQ(entry.isChecked(), !before);
  entry.trigger();
  EXPECT_EQ(app_->settings().enterLeaveMessages, before);
  EXPECT_EQ(app_->root()->room().session().options().enterLeaveMessages, before);
}

// The text toys and the lowercase style reach the composer; the stored
// ones also the settings.
TEST_F(DisplayMenuTest, TextToysAndLowercaseReachTheComposer) {
  // Held by reference, so each later read sees the composer's current settings after every sync.
  const ComposerSettings& composer = app_->root()->composer().composer().Settings();
  Action("Toys/Fun stuff", "Hackers Code").trigger();
  Action("Toys/Fun stuff", "Mirror your text").trigger();
  Action("Toys/Fun stuff", "Cool Rovi Text").trigger();
  Action("Format/Style", "Force text to lowercase").trigger();
  // Only Hackers Code and lowercase are checked in the stored settings. Mirror and Rovi text are
  // checked in the composer alone.
  EXPECT_TRUE(app_->settings().hackersCode);
  EXPECT_TRUE(app_->settings().forceLowercase);
  EXPECT_TRUE(composer.hackersCode);
  EXPECT_TRUE(composer.mirrorText);
  EXPECT_TRUE(composer.coolRoviText);
  EXPECT_TRUE(composer.forceLowercase);
  Action("Toys/Fun stuff", "Mirror your text").trigger();
  Action("Format/Style", "Force text to lowercase").trigger();
  EXPECT_FALSE(composer.mirrorText);
  EXPECT_FALSE(composer.forceLowercase);
  EXPECT_TRUE(composer.hackersCode);  // a sync keeps the others
  EXPECT_TRUE(composer.coolRoviText);
}

// Options the running subsystems read: the check flips the setting.
TEST_F(DisplayMenuTest, OptionChecksFlipTheirSettings) {
  // Each case holds a pointer to member, so one loop flips and checks every setting through .*.
  struct Case {
    const char* path;
    const char* caption;
    bool SettingsModel::*setting;
  };
  const Case cases[] = {
      {"Format/Filters", "Auto Remove Spaces", &SettingsModel::autoRemoveSpaces},
      {"Format/Filters", "Don't show room enter messages if ignored", &SettingsModel::hideEnterOfIgnored},
      {"Format/Filters", "Process Games Messages", &SettingsModel::processGamesMessages},
      {"Format", "View pics in zorbit", &SettingsModel::quickPic},
      {"Format/AI Options", "Smart Autocomplete", &SettingsModel::smartAutocomplete},
  };
  for (const Case& c : cases) {
    QAction& entry = Action(c.path, c.caption);
    const bool before = app_->settings().*c.setting;
    EXPECT_EQ(entry.isChecked(), before) << c.caption;
    entry.trigger();
    EXPECT_EQ(app_->settings().*c.setting, !before) << c.caption;
  }
  // The room session and the composer hold their own copies, which the entries keep equal to the
  // settings.
  EXPECT_EQ(app_->root()->room().session().options().hideEnterOfIgnored, app_->settings().hideEnterOfIgnored);
  EXPECT_EQ(app_->root()->composer().composer().Settings().smartAutocomplete, app_->settings().smartAutocomplete);

  // This entry sets a flag in the room session's state.
  Action("Toys/Fun stuff", "Follow any user who leaves").trigger();
  EXPECT_TRUE(app_->root()->room().session().state().FollowAnyLeaver);
}

TEST_F(DisplayMenuTest, UserReportShowsTheUserStatsWindow) {
  Action("Toys", "User Report").trigger();
  // The stats window is found by the name "TForm31".
  QWidget* stats = form().SecondaryWindow("TForm31");
  ASSERT_NE(stats, nullptr);
  EXPECT_TRUE(stats->isVisible());
  EXPECT_EQ(stats->windowTitle().toStdString(), "UserStats");
}

TEST_F(DisplayMenuTest, CounterPanelShowsSentLinesUntilTheDisplayIsCleared) {
  // Two counted lines show "2" in the panel. Clear Chat Text resets it to "0".
  display().CountSentLine();
  display().CountSentLine();
  EXPECT_EQ(form().Panel9->text().toStdString(), "2");
  Action("Yahoo", "Clear Chat Text").trigger();
  EXPECT_EQ(form().Panel9->text().toStdString(), "0");
}

}  // namespace
}  // namespace zorbit
