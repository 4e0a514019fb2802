// One run of the updater in this process against the bundled server (and a
// scripted dripping server) on loopback: named files are installed only as
// the signed note lists them, every request has an overall deadline, the
// offered build is compared with the build stamped in the executable to be
// replaced, the smiley table comes with the release, and what a run cut
// short left behind is tidied.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QSysInfo>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

#include "client_build.h"
#include "client_link.h"
#include "devserver/dev_server.h"
#include "file_swap.h"
#include "release_note.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"
#include "test_signing_key.h"
#include "update_run.h"

namespace zorbitupdate {
namespace {

using zorbit::WaitFor;
using zorbit::testing::ReadFile;
using zorbit::testing::TempDir;
using zorbit::testing::WriteFile;
namespace fs = std::filesystem;

std::string RunSeed() { return FromHex(zorbit::testing::kTestSigningSeedHex).value(); }

struct QuietView : UpdaterView {
  void SetStatus(const std::string& text) override { said += text + "\n"; }
  void SetProgress(std::uint64_t, std::uint64_t) override {}
  std::string said;
};

// A stand-in for the running client on its own thread (the updater asks
// it with blocking calls): answers "HELLO" with `hello` and records every
// request line.
class FakeClient : public QThread {
 public:
  FakeClient(std::string beacon, std::string hello) : beacon_(std::move(beacon)), hello_(std::move(hello)) {
    std::promise<void> listening;
    auto ready = listening.get_future();
    ready_ = std::move(listening);
    start();
    ready.wait();
  }
  ~FakeClient() override {
    quit();
    wait();
  }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 protected:
  void run() override {
    QLocalServer server;
    QLocalServer::removeServer(QString::fromStdString(beacon_));
    server.listen(QString::fromStdString(beacon_));
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&] {
      while (QLocalSocket* s = server.nextPendingConnection()) {
        QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
          while (s->canReadLine()) {
            const std::string line = s->readLine().trimmed().toStdString();
            {
              std::lock_guard<std::mutex> lock(mutex_);
              requests_.push_back(line);
            }
            const std::string answer =
                line == "HELLO" ? hello_ : line == "SMILEYS" ? "RELOADING" : line == "CLOSE" ? "CLOSING" : "";
            s->write((answer + "\n").c_str());
            s->flush();
          }
        });
        QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      }
    });
    ready_.set_value();
    exec();
  }

 private:
  std::string beacon_;
  std::string hello_;
  std::promise<void> ready_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

class UpdateRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start(zorbit::devserver::AnyFreePorts()));
    folder_ = fs::canonical(dir_.path()).string() + "/";
    server_.updates().SetRelease("205", "new client", RunSeed());
  }

  UpdateSetup Setup(const std::string& argument) const {
    UpdateSetup setup;
    setup.program_folder = folder_;
    setup.data_folder = folder_;
    setup.argument = argument;
    setup.source.port = server_.web_port();
    setup.public_key = FromHex(zorbit::testing::kTestPublicKeyHex).value();
    return setup;
  }

  // Runs the updater to its end; the outcome and its message.
  std::pair<RunOutcome, std::string> Run(const UpdateSetup& setup) {
    QuietView view;
    UpdateRun run(setup, view);
    std::optional<std::pair<RunOutcome, std::string>> result;
    QObject::connect(&run, &UpdateRun::finished, [&](RunOutcome o, const std::string& m) { result.emplace(o, m); });
    run.Start();
    EXPECT_TRUE(WaitFor([&] { return result.has_value(); }));
    said_ = view.said;
    return result.value_or(std::make_pair(RunOutcome::kFailed, std::string("no end")));
  }

  std::string Beacon() const { return BeaconName(folder_); }
  // The client's executable of the folder, stamped as build `build`.
  void StampClient(const std::string& build) {
    WriteFile(folder_ + "zorbit", std::string("\x7f" "ELF...") + std::string(kBuildStampMarker) + build +
                                      std::string(1, '\0') + "...");
  }

  TempDir dir_;
  std::string folder_;
  std::string said_;
  zorbit::devserver::DevServer server_;
};

struct NamedCase {
  const char* name;
  std::function<void(zorbit::devserver::UpdateWeb&)> serve;
  const char* argument;
  RunOutcome outcome;
  const char* message;     // a part of the final message
  const char* installed;   // the file's content afterwards
};

// "/update <file>" installs exactly the bytes the signed note lists, and
// nothing else the server answers.
TEST_F(UpdateRunTest, NamedFilesAreInstalledOnlyAsTheSignedNoteListsThem) {
  using zorbit::devserver::UpdateWeb;
  using zorbit::devserver::UpdateFault;
  const std::string hostile = "[Servers]\r\nMessengerHost=evil.example\r\nUpdateHost=evil.example\r\n";
  const NamedCase cases[] = {
      {"served but not listed", [&](UpdateWeb& w) { w.SetFile("config.ini", hostile); }, "config.ini",
       RunOutcome::kFailed, "is not a file of the signed release", "mine"},
      {"listed, served other bytes of the same length",
       [&](UpdateWeb& w) {
         w.SetListedFile("config.ini", std::string(hostile.size(), 'x'));
         w.SetFile("config.ini", hostile);
       },
       "config.ini", RunOutcome::kFailed, "does not match its signed length and SHA-256", "mine"},
      {"listed, served longer",
       [&](UpdateWeb& w) {
         w.SetListedFile("config.ini", "short");
         w.SetFile("config.ini", hostile);
       },
       "config.ini", RunOutcome::kFailed, "larger than expected", "mine"},
      {"listed, served shorter",
       [&](UpdateWeb& w) {
         w.SetListedFile("config.ini", hostile + "more");
         w.SetFile("config.ini", hostile);
       },
       "config.ini", RunOutcome::kFailed, "does not match its signed length", "mine"},
      {"listed under another name", [&](UpdateWeb& w) { w.SetListedFile("notes.txt", hostile); }, "config.ini",
       RunOutcome::kFailed, "is not a file of the signed release", "mine"},
      {"listed but the note's signature is forged",
       [&](UpdateWeb& w) {
         w.SetListedFile("config.ini", "[Servers]\r\n");
         w.SetFault(UpdateFault::kBadSignature);
       },
       "config.ini", RunOutcome::kFailed, "signature is not valid", "mine"},
      {"listed and served as listed", [&](UpdateWeb& w) { w.SetListedFile("config.ini", "[Servers]\r\n"); },
       "config.ini", RunOutcome::kInstalled, "Downloaded..", "[Servers]\r\n"},
      {"the smiley table by its path",
       [&](UpdateWeb& w) { w.SetListedFile("rtfimages/smileyref.txt", ":) y_01.\r\n"); },
       "rtfimages\\smileyref.txt", RunOutcome::kInstalled, "Downloaded..", nullptr},
  };
  for (const NamedCase& c : cases) {
    zorbit::devserver::UpdateWeb fresh;
    server_.updates() = fresh;
    server_.updates().SetRelease("205", "new client", RunSeed());
    c.serve(server_.updates());
    WriteFile(folder_ + "config.ini", "mine");
    const auto [outcome, message] = Run(Setup(c.argument));
    EXPECT_EQ(outcome, c.outcome) << c.name << ": " << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    if (c.installed) {
      EXPECT_EQ(ReadFile(folder_ + "config.ini"), c.installed) << c.name;
    }
    EXPECT_FALSE(fs::exists(folder_ + "config.ini.$$$")) << c.name;
  }
  EXPECT_EQ(ReadFile(folder_ + "rtfimages/smileyref.txt"), ":) y_01.\r\n");
}

// A server that answers one byte at a time, steadily enough never to
// stall, is given up at the request's deadline.
TEST_F(UpdateRunTest, ADrippingServerIsGivenUpAtTheRequestsDeadline) {
  QTcpServer drip;
  ASSERT_TRUE(drip.listen(QHostAddress::LocalHost));
  QObject::connect(&drip, &QTcpServer::newConnection, [&] {
    QTcpSocket* s = drip.nextPendingConnection();
    auto* timer = new QTimer(s);
    auto left = std::make_shared<std::string>("HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" +
                                              std::string(100000, 'x'));
    QObject::connect(timer, &QTimer::timeout, s, [s, left] {
      if (left->empty()) return;
      s->write(left->data(), 1);
      left->erase(0, 1);
    });
    timer->start(100);
  });
  WriteFile(folder_ + "config.ini", "mine");
  UpdateSetup setup = Setup("config.ini");
  setup.source.port = drip.serverPort();
  setup.source.stall_seconds = 3600;  // never the reason
  setup.source.request_seconds = 1;
  const auto [outcome, message] = Run(setup);
  EXPECT_EQ(outcome, RunOutcome::kFailed);
  EXPECT_NE(message.find("took too long"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(folder_ + "config.ini"), "mine");
  EXPECT_FALSE(fs::exists(folder_ + "config.ini.$$$"));
}

// The offered build is compared with the build stamped in the file to be
// replaced; whatever answers on the local socket only gives the pid.
TEST_F(UpdateRunTest, TheOfferedBuildIsComparedWithTheExecutableItWouldReplace) {
  // A squatter claims build 1; the file is already build 205.
  FakeClient squatter(Beacon(), "ZORBIT " + std::to_string(QCoreApplication::applicationPid()) + " 1");
  StampClient("205");
  auto [outcome, message] = Run(Setup(""));
  EXPECT_EQ(outcome, RunOutcome::kUpToDate) << message;
  EXPECT_NE(message.find("up to date (build 205)"), std::string::npos) << message;
  EXPECT_EQ(server_.updates().Requests("zorbit"), 0);
  // An older release is not offered either.
  StampClient("206.5");
  std::tie(outcome, message) = Run(Setup(""));
  EXPECT_EQ(outcome, RunOutcome::kUpToDate) << message;
  // No stamp: nothing is installed.
  WriteFile(folder_ + "zorbit", "not a client");
  std::tie(outcome, message) = Run(Setup(""));
  EXPECT_EQ(outcome, RunOutcome::kFailed);
  EXPECT_NE(message.find("build of the installed client could not be read"), std::string::npos) << message;
  EXPECT_EQ(server_.updates().Requests("zorbit"), 0);
  for (const std::string& r : squatter.requests()) EXPECT_EQ(r, "HELLO");
}

// "Get Latest Build" brings the smiley table when the note lists it, and
// asks the client to re-read it; an unsigned table is never installed.
TEST_F(UpdateRunTest, TheSmileyTableComesWithTheSignedRelease) {
  FakeClient client(Beacon(), "ZORBIT " + std::to_string(QCoreApplication::applicationPid()) + " 205");
  StampClient("205");
  fs::create_directory(folder_ + "rtfimages");
  WriteFile(folder_ + "rtfimages/smileyref.txt", "mine");
  // Served, not listed: left alone.
  server_.updates().SetFile("rtfimages/smileyref.txt", "(evil) x.\r\n");
  auto [outcome, message] = Run(Setup(""));
  EXPECT_EQ(outcome, RunOutcome::kUpToDate) << message;
  EXPECT_EQ(ReadFile(folder_ + "rtfimages/smileyref.txt"), "mine");
  EXPECT_EQ(server_.updates().Requests("rtfimages/smileyref.txt"), 0);
  // Listed but served otherwise: refused.
  server_.updates().SetListedFile("rtfimages/smileyref.txt", "(new) y_02.\r\n");
  server_.updates().SetFile("rtfimages/smileyref.txt", "(evil) x.\r\n");
  std::tie(outcome, message) = Run(Setup(""));
  EXPECT_EQ(outcome, RunOutcome::kFailed);
  EXPECT_NE(message.find("does not match"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(folder_ + "rtfimages/smileyref.txt"), "mine");
  // Listed and served as listed: installed, and the client told.
  server_.updates().SetListedFile("rtfimages/smileyref.txt", "(new) y_02.\r\n");
  std::tie(outcome, message) = Run(Setup(""));
  EXPECT_EQ(outcome, RunOutcome::kUpToDate) << message;
  EXPECT_EQ(ReadFile(folder_ + "rtfimages/smileyref.txt"), "(new) y_02.\r\n");
  EXPECT_NE(said_.find("The smiley table was updated."), std::string::npos) << said_;
  const std::vector<std::string> asked = client.requests();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "SMILEYS"), 1);
}

// What a run cut short left of its own making is tidied by the next run;
// a lock whose process is gone does not stop it.
TEST_F(UpdateRunTest, ANewRunTidiesWhatACrashedRunLeft) {
  server_.updates().SetListedFile("notes.txt", "fresh");
  StampClient("204");
  const std::string client = ReadFile(folder_ + "zorbit");
  WriteFile(folder_ + "zorbit.$$$", "half a download");
  WriteFile(folder_ + "zorbit.old", "the old client");
  WriteFile(folder_ + "other.old", "not ours");
  // The lock of an updater that died: its process has ended.
  QProcess gone;
  gone.start(QStringLiteral("/bin/true"));
  ASSERT_TRUE(gone.waitForStarted(30000));
  const qint64 pid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished(30000));
  WriteFile(folder_ + ".zorbitupdate.lock",
            std::to_string(pid) + "\nzorbitupdate\n" + QSysInfo::machineHostName().toStdString() + "\n");
  const auto [outcome, message] = Run(Setup("notes.txt"));
  EXPECT_EQ(outcome, RunOutcome::kInstalled) << message << "\n" << said_;
  EXPECT_EQ(ReadFile(folder_ + "notes.txt"), "fresh");
  EXPECT_FALSE(fs::exists(folder_ + "zorbit.$$$"));
  EXPECT_FALSE(fs::exists(folder_ + "zorbit.old"));
  EXPECT_EQ(ReadFile(folder_ + "zorbit"), client);
  EXPECT_EQ(ReadFile(folder_ + "other.old"), "not ours");
  EXPECT_NE(said_.find("An unfinished download was removed."), std::string::npos) << said_;
}

struct TidyCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name, content ("->x": a link to x)
  std::vector<std::pair<std::string, std::string>> after;  // name, content ("" : absent)
};

TEST(TidyLeftovers, OnlyTheUpdatersOwnRegularFiles) {
  const TidyCase cases[] = {
      {"nothing left", {{"zorbit", "c"}}, {{"zorbit", "c"}, {"zorbit.old", ""}}},
      {"download and backup beside the client",
       {{"zorbit", "new"}, {"zorbit.$$$", "part"}, {"zorbit.old", "old"}},
       {{"zorbit", "new"}, {"zorbit.$$$", ""}, {"zorbit.old", ""}}},
      {"the client missing: its backup is put back",
       {{"zorbit.old", "old"}},
       {{"zorbit", "old"}, {"zorbit.old", ""}}},
      {"links are left alone",
       {{"zorbit", "c"}, {"target", "t"}, {"zorbit.old", "->target"}, {"zorbit.$$$", "->target"}},
       {{"zorbit", "c"}, {"target", "t"}, {"zorbit.old", "t"}, {"zorbit.$$$", "t"}}},
  };
  for (const TidyCase& c : cases) {
    TempDir dir;
    for (const auto& [name, content] : c.files) {
      if (content.rfind("->", 0) == 0) {
        fs::create_symlink(dir.File(content.substr(2)), dir.File(name));
      } else {
        WriteFile(dir.File(name), content);
      }
    }
    TidyLeftovers(dir.File("zorbit"));
    for (const auto& [name, content] : c.after) {
      if (content.empty()) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File(name)))) << c.name << ": " << name;
      } else {
        EXPECT_EQ(ReadFile(dir.File(name)), content) << c.name << ": " << name;
      }
    }
  }
}

TEST(ClientBuild, TheStampIsReadWhereverItLies) {
  const std::string stamp = std::string(kBuildStampMarker);
  const std::string nul(1, '\0');
  struct {
    const char* name;
    std::string bytes;
    std::optional<std::string> build;
  } cases[] = {
      {"one stamp", "abc" + stamp + "204" + nul + "def", "204"},
      {"a fraction", stamp + "205.5" + nul, "205.5"},
      {"the same stamp twice", stamp + "204" + nul + "x" + stamp + "204" + nul, "204"},
      {"stamps that disagree", stamp + "204" + nul + stamp + "999" + nul, std::nullopt},
      {"no stamp", "a client without its build", std::nullopt},
      {"not a number", stamp + "20x" + nul, std::nullopt},
      {"empty", stamp + nul, std::nullopt},
      {"not ended", "x" + stamp + "204", std::nullopt},
      {"a long value", stamp + std::string(100, '1') + nul, std::nullopt},
      {"a half marker at the end", "x" + stamp.substr(0, 5), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindClientBuild(c.bytes), c.build) << c.name;

  // In a file, the stamp found across the boundary of the pieces it is
  // read in (1 MiB), at every cut.
  TempDir dir;
  for (std::size_t before : {std::size_t{0}, std::size_t{(1 << 20) - 20}, std::size_t{(1 << 20) - 18},
                             std::size_t{(1 << 20) - 5}, std::size_t{(1 << 20) - 1}, std::size_t{1 << 20}}) {
    WriteFile(dir.File("zorbit"), std::string(before, 'z') + stamp + "204" + nul + std::string(100, 'z'));
    EXPECT_EQ(ReadClientBuild(dir.File("zorbit")), "204") << before;
  }
  EXPECT_EQ(ReadClientBuild(dir.File("missing")), std::nullopt);
}

}  // namespace
}  // namespace zorbitupdate
