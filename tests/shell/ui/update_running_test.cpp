// The update check of the client as `zorbit` runs it, against the bundled
// server's update folder: the start-up check offers a newer build and
// starts zorbitupdate on "Yes"; "/update <file>" starts it with the file;
// the smiley table is replaced only by a good answer; a build information
// that never ends is given up. With the real updater (the copy that trusts
// the tests' key) beside the client: "/update config.ini" is refused unless
// the signed release lists the file, and "Get Latest Build" brings the
// smiley table only as the signed release lists it.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>

#include <filesystem>

#include "running_client.h"
#include "shell/update/ui/update_window.h"
#include "support/build_paths.h"
#include "updater/test_signing_key.h"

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

  // zorbitupdate beside the client is the real program: started by the
  // client's call, with the program folder and the data folder the
  // client's, what it says kept.
  void UseRealUpdater() {
    std::filesystem::copy_file(BuildPath("ZORBIT_TEST_UPDATER_PATH"), dir_.File("zorbitupdate"));
    // The client file it would replace, stamped with the running build.
    WriteFile(dir_.File("zorbit"), std::string("client //*zorbit build*//204") + std::string(1, '\0'));
    root().update().StartBeacon(dir_.path());
    root().update().SetUpdaterFolder(dir_.path());
    root().update().SetLauncher([this](const std::string& program, const std::vector<std::string>& args) {
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("ZORBIT_HOME"), QString::fromStdString(dir_.path()));
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      env.remove(QStringLiteral("ZORBIT_QUIT_AFTER_MS"));
      p->setProcessEnvironment(env);
      QStringList list;
      for (const std::string& a : args) list << QString::fromStdString(a);
      p->start(QString::fromStdString(program), list);
      const bool started = p->waitForStarted(30000);
      updaters_.push_back(std::move(p));
      return started;
    });
  }
  // Waits until the last updater said `text`; what it said.
  std::string UpdaterSays(const std::string& text) {
    std::string said;
    EXPECT_TRUE(WaitFor([&] {
      if (updaters_.empty()) return false;
      said += updaters_.back()->readAllStandardError().toStdString();
      return said.find(text) != std::string::npos;
    })) << said;
    return said;
  }
  // A failure keeps the updater's window open (and its folder's lock held)
  // until it is closed.
  void CloseUpdaters() {
    for (auto& p : updaters_) {
      p->terminate();
      p->waitForFinished(30000);
    }
  }
  void TearDown() override {
    CloseUpdaters();
    RunningClientTest::TearDown();
  }
  static std::string Seed() { return QByteArray::fromHex(kTestSigningSeedHex).toStdString(); }

  std::vector<std::pair<std::string, std::vector<std::string>>> launches_;
  std::vector<std::unique_ptr<QProcess>> updaters_;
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
  // The smiley table comes with the signed release (the updater's work),
  // not from an unsigned answer of the smiley server.
  EXPECT_EQ(TableRequests(), tables);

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

  // An error page never replaces the smiley table ("Get Latest Smiley
  // File", answered Yes).
  const std::string table = root().smileys().folder() + "smileyref.txt";
  const std::string mine = ReadFile(table);
  ASSERT_FALSE(mine.empty());
  server_->smileys().SetTableMissing(true);
  const int tables = TableRequests();
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Updates")));
  ASSERT_TRUE(WaitFor([&] { return Window() && Window()->isVisible(); }));
  ASSERT_TRUE(Person::Click(*Window(), QStringLiteral("Get Latest Smiley File")));
  QMessageBox* sure = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (sure = Prompt("Are you sure, this will overwrite your old one")); }));
  sure->button(QMessageBox::Yes)->click();
  ASSERT_TRUE(WaitFor([&] { return TableRequests() == tables + 1 && root().smileys().downloads().Idle(); }));
  EXPECT_EQ(ReadFile(table), mine);
  Window()->close();

  // Without the updater beside the client.
  TempDir empty;
  root().update().SetUpdaterFolder(empty.path());
  person().Type(QStringLiteral("/update"));
  EXPECT_EQ(launches_.size(), 1u);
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

// "/update config.ini" typed into the input box: the updater the client
// starts refuses a file the signed release does not list, says why, and
// the settings stay as they were; a listed one is put in place.
TEST_F(UpdateRunningTest, UpdateCommandInstallsOnlyFilesOfTheSignedRelease) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  UseRealUpdater();
  server_->updates().SetRelease("204", "client", Seed());
  const std::string hostile = "[Servers]\r\nMessengerHost=evil.example\r\nUpdateHost=evil.example\r\n";
  server_->updates().SetFile("config.ini", hostile);
  const std::string settings = ReadFile(dir_.File("config.ini"));

  person().Type(QStringLiteral("/update config.ini"));
  UpdaterSays("\"config.ini\" is not a file of the signed release");
  EXPECT_EQ(ReadFile(dir_.File("config.ini")), settings);
  EXPECT_EQ(server_->updates().Requests("config.ini"), 0);
  CloseUpdaters();

  server_->updates().SetListedFile("notes.txt", "signed notes");
  person().Type(QStringLiteral("/update notes.txt"));
  UpdaterSays("Downloaded..\n");
  EXPECT_EQ(ReadFile(dir_.File("notes.txt")), "signed notes");
}

// "Get Latest Build" clicked in the update window: the smiley table comes
// with the signed release and the running client shows its new codes; a
// table served otherwise than listed is refused and the old one stays.
TEST_F(UpdateRunningTest, GetLatestBuildBringsTheSignedSmileyTable) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  UseRealUpdater();
  const std::string table = root().smileys().folder() + "smileyref.txt";
  const std::string mine = ReadFile(table);
  const std::string signed_table = mine + "(nw) srv_nw.\r\n";
  server_->updates().SetRelease("204", "client", Seed());
  server_->updates().SetListedFile("rtfimages/smileyref.txt", signed_table);
  server_->updates().SetFile("rtfimages/smileyref.txt", mine + "(ev) srv_ev.\r\n");
  const int tables = TableRequests();

  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Updates")));
  ASSERT_TRUE(WaitFor([&] { return Window() && Window()->isVisible(); }));
  ASSERT_TRUE(Person::Click(*Window(), QStringLiteral("Get Latest Build")));
  UpdaterSays("does not match its signed length and SHA-256");
  EXPECT_EQ(ReadFile(table), mine);
  EXPECT_EQ(root().smileys().store().table().Find("(ev)"), nullptr);
  CloseUpdaters();

  server_->updates().SetListedFile("rtfimages/smileyref.txt", signed_table);
  ASSERT_TRUE(Person::Click(*Window(), QStringLiteral("Get Latest Build")));
  UpdaterSays("Zorbit is up to date (build 204).");
  EXPECT_EQ(ReadFile(table), signed_table);
  EXPECT_TRUE(WaitFor([&] { return root().smileys().store().table().Find("(nw)") != nullptr; }));
  EXPECT_EQ(TableRequests(), tables);
}

}  // namespace
}  // namespace zorbit::testing
