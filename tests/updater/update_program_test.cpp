// The real programs in a program folder of their own: a client built as
// the current build runs against the bundled server offering the next
// build, updates itself through zorbitupdate and comes back as the next
// build with its settings; every fault of the server leaves the old client
// in place, running, with a message saying why.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>

#include "client_link.h"
#include "devserver/dev_server.h"
#include "release_note.h"
#include "state/settings_io.h"
#include "support/build_paths.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"
#include "test_signing_key.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

// Generous: the sanitizer build of the client is large and slow to start.
constexpr int kLongWaitMs = 300000;

bool Executable(const std::string& path) {
  std::error_code ec;
  const fs::perms p = fs::status(path, ec).permissions();
  return !ec && (p & fs::perms::owner_exec) != fs::perms::none;
}

// Processes whose executable is `path` (gone files included).
std::vector<qint64> ProcessesOf(const std::string& path) {
  std::vector<qint64> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string exe = fs::read_symlink(entry.path() / "exe", ec).string();
    if (!ec && (exe == path || exe == path + " (deleted)")) out.push_back(std::stoll(name));
  }
  return out;
}

class UpdateProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start(devserver::AnyFreePorts()));
    server_.accounts().Add("demo", "demo");
    folder_ = fs::canonical(dir_.path()).string() + "/";
    fs::copy_file(testing::BuildPath("ZORBIT_OLD_CLIENT_PATH"), Client());
    fs::copy_file(testing::BuildPath("ZORBIT_TEST_UPDATER_PATH"), Updater());
    old_ = ReadFile(Client());
    next_ = ReadFile(testing::BuildPath("ZORBIT_NEXT_CLIENT_PATH"));
    server_.updates().SetRelease(ZORBIT_NEXT_BUILD, next_,
                                 zorbitupdate::FromHex(testing::kTestSigningSeedHex).value());
  }

  void TearDown() override {
    // Nothing the test started outlives it.
    if (auto client = Hello()) {
      zorbitupdate::AskClientToClose(Beacon(), 2000);
      WaitFor([&] { return zorbitupdate::ProcessEnded(client->pid); }, kLongWaitMs);
    }
    for (qint64 pid : ProcessesOf(Updater())) zorbitupdate::EndProcess(pid);
    for (qint64 pid : ProcessesOf(Client())) zorbitupdate::EndProcess(pid);
  }

  // The settings the client starts with (ReconnectT=9 marks them) and the
  // servers, the update server's among them.
  void WriteSettings(bool log_in_and_update) {
    SettingsModel saved;
    saved.userName = "demo";
    saved.password = "demo";
    saved.lastRoom = "Zorbit Lounge:1";
    saved.mode = ConnectionMode::kYmsg;
    saved.autoLogin = log_in_and_update;
    saved.autoCookie = false;
    saved.tipsDoNotShow = true;
    saved.autoCheckForNewBuild = false;
    saved.reconnectMinutes = 9;
    saved.startCommand = log_in_and_update ? "/update" : "";
    saved.commandOnEnterOn = log_in_and_update;
    ASSERT_TRUE(SaveSettings(saved, folder_));
    const auto n = [](quint16 p) { return std::to_string(p); };
    WriteFile(folder_ + "config.ini",
              ReadFile(folder_ + "config.ini") + "[Servers]\r\nMessengerPort1=" + n(server_.messenger_port()) +
                  "\r\nMessengerPort2=" + n(server_.messenger_port()) + "\r\nWebLoginPort=" + n(server_.web_port()) +
                  "\r\nSmileyPort=" + n(server_.web_port()) + "\r\nUpdatePort=" + n(server_.web_port()) +
                  "\r\nUpdateStallSeconds=5\r\n");
  }

  std::string Client() const { return folder_ + "zorbit"; }
  std::string Updater() const { return folder_ + "zorbitupdate"; }
  std::string Log() const { return dir_.path() + "client-stderr.txt"; }
  std::string Beacon() const { return zorbitupdate::BeaconName(folder_); }
  std::optional<zorbitupdate::RunningClient> Hello() const { return zorbitupdate::AskRunningClient(Beacon(), 1000); }

  // A program of the folder, as the user (or the client) starts it: the
  // program folder is the executable's.
  void Start(QProcess& p, const std::string& program, const QStringList& args = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZORBIT_HOME"));
    env.remove(QStringLiteral("ZORBIT_QUIT_AFTER_MS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(folder_));
    // What the client and the updaters it starts say goes to a file, which
    // outlives the client's process.
    if (program == Client()) p.setStandardErrorFile(QString::fromStdString(Log()));
    p.start(QString::fromStdString(program), args);
    ASSERT_TRUE(p.waitForStarted(30000));
  }

  void ExpectOldClientInPlace(qint64 pid) {
    const auto client = Hello();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->pid, pid);
    EXPECT_EQ(client->build, ZORBIT_OLD_BUILD);
    EXPECT_EQ(ReadFile(Client()), old_);
    EXPECT_TRUE(Executable(Client()));
    EXPECT_FALSE(fs::exists(Client() + ".$$$"));
    EXPECT_FALSE(fs::exists(Client() + ".old"));
  }

  TempDir dir_;
  std::string folder_;
  QProcess old_client_;  // ended (through its local socket) before the folder goes
  devserver::DevServer server_;
  std::string old_, next_;
};

TEST_F(UpdateProgramTest, ClientUpdatesItselfAndComesBackAsTheNextBuildWithItsSettings) {
  WriteSettings(/*log_in_and_update=*/true);
  // The client logs in; entering the room runs its start command "/update",
  // which starts zorbitupdate; it closes the client, swaps and restarts it.
  Start(old_client_, Client());
  ASSERT_TRUE(WaitFor([&] {
    const auto c = Hello();
    return c && c->build == ZORBIT_NEXT_BUILD;
  }, kLongWaitMs)) << old_client_.readAllStandardError().toStdString();
  ASSERT_TRUE(WaitFor([&] { return old_client_.state() == QProcess::NotRunning; }, kLongWaitMs));
  EXPECT_EQ(old_client_.exitCode(), 0);
  EXPECT_EQ(ReadFile(Client()), next_);
  EXPECT_TRUE(Executable(Client()));
  EXPECT_FALSE(fs::exists(Client() + ".$$$"));
  EXPECT_EQ(server_.updates().Requests("zorbit"), 1);

  ASSERT_TRUE(WaitFor([&] { return ReadFile(Log()).find("Zorbit is updated to build " ZORBIT_NEXT_BUILD ".") != std::string::npos; },
                      kLongWaitMs));
  EXPECT_FALSE(fs::exists(Client() + ".old"));  // the backup goes once the new client answered

  // Closed the normal way, the new client saves the settings it was given.
  const auto client = Hello();
  ASSERT_TRUE(client);
  ASSERT_TRUE(zorbitupdate::AskClientToClose(Beacon(), 5000));
  ASSERT_TRUE(WaitFor([&] { return zorbitupdate::ProcessEnded(client->pid); }, kLongWaitMs));
  // Entering the room, the new client ran "/update" as well: its build is
  // the latest (or the first run still had the folder), so nothing more was
  // downloaded.
  for (qint64 pid : ProcessesOf(Updater())) zorbitupdate::EndProcess(pid);
  ASSERT_TRUE(WaitFor([&] { return ProcessesOf(Updater()).empty(); }, kLongWaitMs));
  EXPECT_EQ(server_.updates().Requests("zorbit"), 1);
  SettingsModel kept;
  LoadSettings(kept, folder_);
  EXPECT_EQ(kept.reconnectMinutes, 9);
  EXPECT_EQ(kept.userName, "demo");
  EXPECT_EQ(kept.startCommand, "/update");
}

struct FaultCase {
  devserver::UpdateFault fault;
  const char* message;
  // [Servers] lines for this case (later values win).
  const char* servers = "";
};

TEST_F(UpdateProgramTest, EveryServerFaultLeavesTheOldClientRunningWithAMessage) {
  WriteSettings(/*log_in_and_update=*/false);
  // None of these installs anything, so a small release does.
  const std::string seed = zorbitupdate::FromHex(testing::kTestSigningSeedHex).value();
  server_.updates().SetRelease(ZORBIT_NEXT_BUILD, std::string(1 << 20, 'x'), seed);
  Start(old_client_, Client());
  ASSERT_TRUE(WaitFor([&] { return Hello().has_value(); }, kLongWaitMs));
  const qint64 pid = Hello()->pid;
  using F = devserver::UpdateFault;
  const FaultCase cases[] = {
      {F::kNeverCloses, "stopped sending"},
      {F::kShortBody, "shorter than its length"},     {F::kLongBody, "longer than its length"},
      {F::kNoLength, "has no length"},                {F::kOverflowLength, "length is unreadable"},
      {F::kGzipBody, "compressed"},                   {F::kBadSignature, "signature is not valid"},
      // One byte every 500 ms never stalls; the request's deadline ends it.
      {F::kDrip, "took too long", "UpdateStallSeconds=3600\r\nUpdateRequestSeconds=3\r\n"},
  };
  const std::string settings = ReadFile(folder_ + "config.ini");
  for (const FaultCase& c : cases) {
    server_.updates().SetFault(c.fault);
    WriteFile(folder_ + "config.ini", settings + c.servers);
    QProcess updater;
    Start(updater, Updater());
    std::string said;
    const bool told = WaitFor([&] {
      said += updater.readAllStandardError().toStdString();
      return said.find(c.message) != std::string::npos;
    }, kLongWaitMs);
    EXPECT_TRUE(told) << c.message << ": " << said;
    // The message stays on screen until the window is closed.
    EXPECT_EQ(updater.state(), QProcess::Running) << c.message;
    updater.terminate();
    updater.waitForFinished(30000);
    ExpectOldClientInPlace(pid);
  }

  // An older (or the same) build, however well signed, is never installed.
  WriteFile(folder_ + "config.ini", settings);
  server_.updates().SetFault(F::kNone);
  server_.updates().SetRelease("203", next_, seed);
  QProcess updater;
  Start(updater, Updater());
  ASSERT_TRUE(WaitFor([&] { return updater.state() == QProcess::NotRunning; }, kLongWaitMs));
  EXPECT_NE(updater.readAllStandardError().toStdString().find("up to date"), std::string::npos);
  ExpectOldClientInPlace(pid);
}

TEST_F(UpdateProgramTest, NamedFilesAreInstalledOnlyAsTheSignedReleaseListsThem) {
  WriteSettings(/*log_in_and_update=*/false);
  const std::string settings = ReadFile(folder_ + "config.ini");
  const auto run = [&](const QString& name) {
    QProcess updater;
    Start(updater, Updater(), {name});
    std::string said;
    WaitFor([&] {
      said += updater.readAllStandardError().toStdString();
      return said.find("Downloaded..\n") != std::string::npos || said.find("left as it was") != std::string::npos ||
             said.find("cannot be fetched") != std::string::npos;
    }, kLongWaitMs);
    updater.terminate();
    updater.waitForFinished(30000);
    return said;
  };
  // A hostile answer for the settings, not in the signed release: refused,
  // with the reason, and the settings stay as they were.
  const std::string hostile = "[Servers]\r\nMessengerHost=evil.example\r\nUpdateHost=evil.example\r\n";
  server_.updates().SetFile("config.ini", hostile);
  server_.updates().SetFile("smileyref.txt", "(evil) x.\r\n");
  EXPECT_NE(run(QStringLiteral("config.ini")).find("\"config.ini\" is not a file of the signed release"),
            std::string::npos);
  EXPECT_NE(run(QStringLiteral("smileyref.txt")).find("is not a file of the signed release"), std::string::npos);
  EXPECT_EQ(ReadFile(folder_ + "config.ini"), settings);
  EXPECT_FALSE(fs::exists(folder_ + "smileyref.txt"));
  EXPECT_EQ(server_.updates().Requests("config.ini"), 0);
  // Listed, but served otherwise.
  server_.updates().SetListedFile("config.ini", settings + "; signed\r\n");
  server_.updates().SetFile("config.ini", hostile);
  EXPECT_NE(run(QStringLiteral("config.ini")).find("does not match its signed length and SHA-256"), std::string::npos);
  EXPECT_EQ(ReadFile(folder_ + "config.ini"), settings);
  // Listed, but the server has it no more: a 404 leaves the settings as
  // they were, and no partial file.
  server_.updates().RemoveFile("config.ini");
  EXPECT_NE(run(QStringLiteral("config.ini")).find("404"), std::string::npos);
  EXPECT_EQ(ReadFile(folder_ + "config.ini"), settings);
  EXPECT_FALSE(fs::exists(folder_ + "config.ini.$$$"));
  // Outside the folder, or a program: refused before any request.
  EXPECT_NE(run(QStringLiteral("../escaped.txt")).find("cannot be fetched"), std::string::npos);
  EXPECT_NE(run(QStringLiteral("zorbit")).find("cannot be fetched"), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::path(folder_).parent_path().parent_path() / "escaped.txt"));
  EXPECT_EQ(ReadFile(Client()), old_);
  // Listed and served as listed: put in place.
  server_.updates().SetListedFile("notes.txt", "fresh notes");
  run(QStringLiteral("notes.txt"));
  EXPECT_EQ(ReadFile(folder_ + "notes.txt"), "fresh notes");
  EXPECT_FALSE(fs::exists(folder_ + "notes.txt.$$$"));
}

// Whatever answers on the client's local socket only tells the updater
// which process to close: the offered build is compared with the build
// stamped in the executable it would replace.
TEST_F(UpdateProgramTest, ASquatterOnTheLocalSocketCannotMakeAnOlderBuildLookNew) {
  WriteSettings(/*log_in_and_update=*/false);
  QLocalServer squatter;
  QLocalServer::removeServer(QString::fromStdString(Beacon()));
  ASSERT_TRUE(squatter.listen(QString::fromStdString(Beacon())));
  QObject::connect(&squatter, &QLocalServer::newConnection, [&] {
    while (QLocalSocket* s = squatter.nextPendingConnection()) {
      QObject::connect(s, &QLocalSocket::readyRead, s, [s] {
        if (s->canReadLine() && s->readLine().trimmed() == "HELLO") {
          s->write("ZORBIT " + QByteArray::number(QCoreApplication::applicationPid()) + " 1\n");
        }
      });
    }
  });
  // The same build as the folder's client, well signed.
  server_.updates().SetRelease(ZORBIT_OLD_BUILD, next_, zorbitupdate::FromHex(testing::kTestSigningSeedHex).value());
  QProcess updater;
  Start(updater, Updater());
  ASSERT_TRUE(WaitFor([&] { return updater.state() == QProcess::NotRunning; }, kLongWaitMs));
  const std::string said = updater.readAllStandardError().toStdString();
  EXPECT_NE(said.find("up to date (build " ZORBIT_OLD_BUILD ")"), std::string::npos) << said;
  EXPECT_EQ(server_.updates().Requests("zorbit"), 0);
  EXPECT_EQ(ReadFile(Client()), old_);
}

// A new client that never answers is ended (it ignores SIGTERM, so it is
// killed) before the old one is put back and started again; when the
// backup is gone, the message says the old client could not be put back.
TEST_F(UpdateProgramTest, ANewClientThatDoesNotAnswerIsEndedAndTheOldOneComesBack) {
  WriteSettings(/*log_in_and_update=*/false);
  WriteFile(folder_ + "config.ini", ReadFile(folder_ + "config.ini") + "UpdateStartSeconds=3\r\n");
  const std::string seed = zorbitupdate::FromHex(testing::kTestSigningSeedHex).value();
  // The "new build": a script that writes its pid and never answers.
  const std::string stubborn =
      "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/new-client.pid\"\ntrap '' TERM\nwhile :; do sleep 1; done\n";
  const std::string thief = "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/new-client.pid\"\nrm -f \"$0.old\"\n"
                            "while :; do sleep 1; done\n";
  const auto update = [&](const std::string& release, const char* until) {
    fs::remove(folder_ + "new-client.pid");
    server_.updates().SetRelease(ZORBIT_NEXT_BUILD, release, seed);
    QProcess updater;
    Start(updater, Updater());
    std::string said;
    EXPECT_TRUE(WaitFor([&] {
      said += updater.readAllStandardError().toStdString();
      return said.find(until) != std::string::npos;
    }, kLongWaitMs)) << said;
    updater.terminate();
    updater.waitForFinished(30000);
    return said;
  };
  const auto new_client_ended = [&] {
    const std::string pid = ReadFile(folder_ + "new-client.pid");
    return !pid.empty() && zorbitupdate::ProcessEnded(std::stoll(pid));
  };

  Start(old_client_, Client());
  ASSERT_TRUE(WaitFor([&] { return Hello().has_value(); }, kLongWaitMs));
  const qint64 first_pid = Hello()->pid;
  const std::string said = update(stubborn, "The new build did not start");
  EXPECT_NE(said.find("The new build did not start; the old client was put back and started again."),
            std::string::npos) << said;
  EXPECT_TRUE(new_client_ended());
  EXPECT_EQ(ReadFile(Client()), old_);
  EXPECT_FALSE(fs::exists(Client() + ".old"));
  ASSERT_TRUE(WaitFor([&] {
    const auto c = Hello();
    return c && c->pid != first_pid && c->build == ZORBIT_OLD_BUILD;
  }, kLongWaitMs));

  // The backup taken away underneath: said so, and nothing is started.
  const std::string lost = update(thief, "The new build did not start");
  EXPECT_NE(lost.find("the old client could not be put back"), std::string::npos) << lost;
  EXPECT_NE(lost.find("so Zorbit was not started again."), std::string::npos) << lost;
  EXPECT_EQ(lost.find("put back and started again"), std::string::npos) << lost;
  EXPECT_TRUE(new_client_ended());
  EXPECT_FALSE(Hello().has_value());
}

}  // namespace
}  // namespace zorbit
