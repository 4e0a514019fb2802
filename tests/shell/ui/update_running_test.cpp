// The update check of the client as `zorbit` runs it, against the bundled
// server's update folder: the start-up check offers a newer build and
// starts zorbitupdate on "Yes"; "/update <file>" starts it with the file;
// the smiley table is replaced only by a good answer; a build information
// that never ends is given up.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

#include "running_client.h"
#include "shell/update/ui/update_window.h"

namespace zorbit::testing {
namespace {

class UpdateRunningTest : public RunningClientTest {
 protected:
  // zorbitupdate is "started" by recording the call.
  void RecordLaunches(const std::string& folder) {
    root().update().SetUpdaterFolder(folder);
    root().update().SetLauncher([this](const std::string& program, const std::vector<std::string>& args) {
      launches_.push_back({program, args});
      return true;
    });
  }
  QMessageBox* Prompt(const std::string& text) {
    for (QMessageBox* box : form().findChildren<QMessageBox*>()) {
      if (box->isVisible() && box->text().toStdString().find(text) != std::string::npos) return box;
    }
    return nullptr;
  }
  UpdateWindow* Window() { return qobject_cast<UpdateWindow*>(form().SecondaryWindow("TForm13")); }
  std::string WindowText() { return Window() ? Window()->Memo1->toPlainText().toStdString() : ""; }
  int TableRequests() { return server_->smileys().Requests("/~zorbit/rtfimages/smileyref.txt"); }

  std::vector<std::pair<std::string, std::vector<std::string>>> launches_;
};

TEST_F(UpdateRunningTest, StartUpCheckOffersTheNewerBuildAndStartsTheUpdater) {
  StartWithServerReady([](devserver::DevServer& s) { s.updates().SetLatestBuild("205"); },
                       [](SettingsModel& s) { s.autoCheckForNewBuild = true; });
  ASSERT_FALSE(HasFatalFailure());
  WriteFile(dir_.File("zorbitupdate"), "stand-in");
  RecordLaunches(dir_.path());
  QMessageBox* question = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (question = Prompt("There's a new version out would you like to download it?")); }));
  EXPECT_NE(WindowText().find("Latest Build: 205\nDate Of Release: 13 December 2026"), std::string::npos);
  EXPECT_EQ(Window()->LatestBuild->text().toStdString(), "205");
  const int tables = TableRequests();
  question->button(QMessageBox::Yes)->click();
  ASSERT_EQ(launches_.size(), 1u);
  EXPECT_EQ(launches_[0].first, dir_.path() + "zorbitupdate");
  EXPECT_TRUE(launches_[0].second.empty());
  EXPECT_TRUE(WaitFor([&] { return TableRequests() == tables + 1; }));

  // The menu's window shows the installed build and the tick boxes.
  app_->RunCommand("updates");
  ASSERT_TRUE(Window()->isVisible());
  EXPECT_EQ(Window()->Panel1->text().toStdString(), "Current Installed Version No. 204");
  EXPECT_TRUE(Window()->AutoCheck->isChecked());
  // The same build is not offered again.
  server_->updates().SetLatestBuild("204");
  Window()->CheckButton->click();
  ASSERT_TRUE(WaitFor([&] { return WindowText().find("Latest Build: 204") != std::string::npos; }));
  EXPECT_EQ(Prompt("new version"), nullptr);
}

TEST_F(UpdateRunningTest, UpdateCommandSmileyTableAndFaults) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  WriteFile(dir_.File("zorbitupdate"), "stand-in");
  RecordLaunches(dir_.path());

  // "/update <file>" hands the file to the updater.
  person().Type(QStringLiteral("/update config.ini"));
  ASSERT_TRUE(WaitFor([&] { return launches_.size() == 1u; }));
  EXPECT_EQ(launches_[0].second, std::vector<std::string>{"config.ini"});

  // An error page never replaces the smiley table.
  const std::string table = root().smileys().folder() + "smileyref.txt";
  const std::string mine = ReadFile(table);
  ASSERT_FALSE(mine.empty());
  server_->smileys().SetTableMissing(true);
  const int tables = TableRequests();
  person().Type(QStringLiteral("/update"));
  ASSERT_TRUE(WaitFor([&] { return TableRequests() == tables + 1 && root().smileys().downloads().Idle(); }));
  EXPECT_EQ(ReadFile(table), mine);

  // Without the updater beside the client.
  TempDir empty;
  root().update().SetUpdaterFolder(empty.path());
  person().Type(QStringLiteral("/update"));
  EXPECT_EQ(launches_.size(), 2u);
  QMessageBox* missing = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (missing = Prompt("zorbitupdate.exe not found....")); }));
  missing->close();

  // A build information that never ends is given up with the message.
  server_->updates().SetFault(devserver::UpdateFault::kNeverCloses);
  root().update().SetTimeouts(5000, 1500);
  app_->RunCommand("updates");
  Window()->CheckButton->click();
  ASSERT_TRUE(WaitFor([&] { return WindowText() == "Failed to get latest build information."; }));
}

}  // namespace
}  // namespace zorbit::testing
