// Smileys in the running client against the bundled server: another
// user's line shows its known pictures inline, a missing picture is
// fetched from the smiley server once and shown on its next use, private
// messages show pictures too, the picker puts a code in the input box,
// and the table editor's changes persist.
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <filesystem>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/smileys/ui/smiley_windows.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "presence/ui/pm_window.h"
#include "running_client.h"
#include "state/data_folders.h"

namespace zorbit::testing {
namespace {

class SmileysRunningTest : public RunningClientTest {
 protected:
  std::string Images() { return FolderPath(DataFolder::RtfImages, dir_.path()); }
  int Requests(const std::string& name) { return server_->smileys().Requests("/~zorbit/rtfimages/" + name); }
};

TEST_F(SmileysRunningTest, KnownPicturesShowAndAMissingOneIsFetchedForItsNextUse) {
  StartLoggedIn([](SettingsModel& s) { s.pmWindowTime = "0"; });
  ASSERT_FALSE(HasFatalFailure());
  // Start-up wrote the table and the built-in pictures.
  EXPECT_TRUE(std::filesystem::exists(Images() + "smileyref.txt"));
  EXPECT_TRUE(std::filesystem::exists(Images() + "y_01."));
  EXPECT_FALSE(std::filesystem::exists(Images() + "kelp_001."));
  SecondUser& other = JoinSecondUser();
  const int before = Pictures(*form().Richedit1->document());

  other.Say("morning :) look (a) and (a) again");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("look") != std::string::npos; }));
  // ":)" is a picture; "(a)" is not here yet and shows as its code.
  EXPECT_EQ(Pictures(*form().Richedit1->document()), before + 1);
  EXPECT_NE(Shown().find("(a) again"), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Images() + "kelp_001."); }));
  ASSERT_TRUE(WaitFor([&] { return root().smileys().downloads().Idle(); }));
  EXPECT_EQ(Requests("kelp_001"), 1);

  other.Say("later (a)");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("later") != std::string::npos; }));
  EXPECT_EQ(Pictures(*form().Richedit1->document()), before + 2) << Shown();
  EXPECT_EQ(Requests("kelp_001"), 1);

  // A private message shows its pictures as well.
  other.root->pms().SendPm("demo", "other", "psst :)");
  TForm4* pm = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (TForm4* w : form().findChildren<TForm4*>())
      if (w->To() == "other" && w->Display->toPlainText().contains(QStringLiteral("psst"))) pm = w;
    return pm != nullptr;
  }));
  EXPECT_EQ(Pictures(*pm->Display->document()), 1);
}

TEST_F(SmileysRunningTest, APictureLargerThanASmileyIsRefusedOnceAndNeverShown) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  // The server's picture for the new code "(hh)" declares 4096x4096 pixels
  // in 50 bytes.
  WriteFile(Images() + "smileyext.txt", "(hh) huge_1.\r\n");
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Add New Smiley Face")));
  ASSERT_NE(root().smileys().store().table().Find("(hh)"), nullptr);
  SecondUser& other = JoinSecondUser();
  const int before = Pictures(*form().Richedit1->document());
  other.Say("first (hh)");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Images() + "huge_1.$$$"); }));
  ASSERT_TRUE(WaitFor([&] { return root().smileys().downloads().Idle(); }));
  EXPECT_FALSE(std::filesystem::exists(Images() + "huge_1."));
  other.Say("again (hh)");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("again (hh)") != std::string::npos; }));
  EXPECT_EQ(Pictures(*form().Richedit1->document()), before);
  EXPECT_EQ(Requests("huge_1"), 1);
}

TEST_F(SmileysRunningTest, ThePickerPutsTheClickedCodeInTheInputBox) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Person::Click(*form().FontBar, QStringLiteral(":)")));  // the tool bar's smiley button
  auto* picker = qobject_cast<SmileyPickerWindow*>(form().SecondaryWindow("TForm14"));
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->isVisible());
  // Every built-in picture is shown beside its code.
  EXPECT_GE(Pictures(*picker->Pictures->document()), 10);
  const QString text = picker->Pictures->toPlainText();
  const int at = static_cast<int>(text.indexOf(QStringLiteral(":-/")));
  ASSERT_GE(at, 0);
  QTextCursor cursor(picker->Pictures->document());
  cursor.setPosition(at + 1);
  const QPoint point = picker->Pictures->cursorRect(cursor).center();
  form().Richedit2->clear();
  QTest::mouseClick(picker->Pictures->viewport(), Qt::LeftButton, {}, point);
  EXPECT_EQ(form().Richedit2->toPlainText().toStdString(), ":-/ ");
  EXPECT_FALSE(picker->isVisible());
}

TEST_F(SmileysRunningTest, TheEditorsChangesPersistAndTakeEffect) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Smiley Editor")));
  auto* editor = qobject_cast<SmileyEditorWindow*>(form().SecondaryWindow("TForm36"));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->Editor->toPlainText().startsWith(QStringLiteral(":) y_01.")));
  editor->Editor->setPlainText(editor->Editor->toPlainText() + QStringLiteral("\n\n(zz) srv_zz.\n"));
  editor->close();
  const std::string file = ReadFile(Images() + "smileyref.txt");
  EXPECT_NE(file.find("(zz) srv_zz.\r\n"), std::string::npos);
  EXPECT_EQ(file.find("\r\n\r\n"), std::string::npos);
  ASSERT_NE(root().smileys().store().table().Find("(ZZ)"), nullptr);

  // "Add New Smiley Face" takes a prepared extra table whole.
  WriteFile(Images() + "smileyext.txt", "(yy) srv_yy.\r\n\r\n");
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Add New Smiley Face")));
  EXPECT_FALSE(std::filesystem::exists(Images() + "smileyext.txt"));
  EXPECT_NE(ReadFile(Images() + "smileyref.txt").find("(zz) srv_zz.\r\n(yy) srv_yy.\r\n"), std::string::npos);
  EXPECT_NE(root().smileys().store().table().Find("(yy)"), nullptr);

  // The new code works in the room: asked for on its first use, shown on
  // the next.
  SecondUser& other = JoinSecondUser();
  other.Say("first (zz)");
  // Stored, and the download's end handled: a line that comes in between
  // the file landing and the client hearing of it still shows the code.
  ASSERT_TRUE(WaitFor([&] {
    return std::filesystem::exists(Images() + "srv_zz.") && !root().smileys().downloads().InFlight("srv_zz.");
  }));
  // The first line is on screen before counting, so only the next line's
  // picture can change the count.
  ASSERT_TRUE(WaitFor([&] { return Shown().find("first") != std::string::npos; }));
  const int before = Pictures(*form().Richedit1->document());
  other.Say("then (zz)");
  ASSERT_TRUE(WaitFor([&] { return Pictures(*form().Richedit1->document()) == before + 1; }));
}

}  // namespace
}  // namespace zorbit::testing
