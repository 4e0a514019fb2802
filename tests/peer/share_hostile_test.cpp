// The file share and the drawing game against hostile peers over loopback:
// a sharer that announces absurd sizes, drips bytes or resets a listing; a
// downloader that drips its request; one address that opens every place.
// Also the pure rules behind them: the deadline by size, the progress
// bar's scale and the part files removed at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <memory>
#include <optional>

#include "peer/draw_server.h"
#include "peer/draw_wire.h"
#include "peer/share_client.h"
#include "peer/share_part_files.h"
#include "peer/share_server.h"
#include "peer/share_wire.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace share_hostile_test {
namespace {
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::string kSep(1, kShareSep);
const std::string kEnd(1, kShareEnd);

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// Runs a job function on a thread of its own while this thread's events
// run (the scripted peers live here).
template <typename Result, typename Job>
Result RunJobAside(Result (*work)(const Job&, const CancelToken&), const Job& job) {
  Result result;
  std::unique_ptr<QThread> t(QThread::create([&] { result = work(job, CancelToken::Never()); }));
  t->start();
  EXPECT_TRUE(WaitFor([&] { return t->isFinished(); }, 60000));
  t->wait();
  return result;
}

// Ends a connection with a reset (RST) instead of an orderly close.
void ResetConnection(QTcpSocket* socket) {
  socket->flush();
  const linger hard{1, 0};
  ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  socket->abort();
}

// A scripted sharer: on any request it sends `first`, then one byte of
// `drip` (cycled) every `drip_ms` for as long as the connection lasts; once
// `end_when` holds it resets the connection (or, not `reset`, closes it in
// order).
struct HostileSharer {
  std::string first;
  std::string drip;
  int drip_ms = 100;
  std::function<bool()> end_when;
  bool reset = true;

  HostileSharer() {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
      QTcpSocket* s = server.nextPendingConnection();
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
        s->readAll();
        if (s->property("answered").toBool()) return;
        s->setProperty("answered", true);
        s->write(first.data(), static_cast<qint64>(first.size()));
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [this, s, next = std::size_t{0}]() mutable {
          if (end_when && end_when()) {
            if (reset) ResetConnection(s);
            else s->disconnectFromHost();
            return;
          }
          if (drip.empty()) return;
          s->write(&drip[next++ % drip.size()], 1);
        });
        timer->start(end_when ? 10 : drip_ms);
      });
    });
  }
  quint16 port() const { return server.serverPort(); }
  QTcpServer server;
};

class HostileShareTest : public ::testing::Test {
 protected:
  std::string Downloads() { return dir_.path() + "Downloads"; }
  DownloadJob Job(quint16 port, const std::string& name) {
    return DownloadJob{"127.0.0.1", port, name, Downloads(), std::make_shared<DownloadProgress>(), 20000};
  }
  TempDir dir_;
};

// Sizes that are not a bounded number are refused as soon as they show,
// though the sharer keeps the connection alive with a byte now and then.
TEST_F(HostileShareTest, SizeFieldsThatAreNoBoundedNumberAreRefusedAtOnce) {
  struct Case {
    std::string first;
    std::string drip;
  } cases[] = {
      {"a.txt" + kSep + std::string(21, '7') + kSep + kEnd, "9"},
      {"a.txt" + kSep + std::string(10, '7'), "9"},  // the digits keep dripping
      {"a.txt" + kSep + "12x" + kSep + kEnd, "9"},
      {"a.txt" + kSep + kSep + kEnd, "9"},
      {"a.txt" + kSep + "-5" + kSep + kEnd, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    HostileSharer peer;
    peer.first = c.first;
    peer.drip = c.drip;
    const DownloadResult got = RunJobAside(&DownloadSharedFile, Job(peer.port(), "a.txt"));
    EXPECT_EQ(got.outcome, DownloadResult::kBadHeader);
    EXPECT_FALSE(Exists(Downloads() + "/a.txt"));
    EXPECT_FALSE(Exists(Downloads() + "/a.txt.$$$"));
  }
}

// A size larger than the downloads folder's free space less the reserve is
// refused before anything is written; one that fits is taken.
TEST_F(HostileShareTest, SizesBeyondTheFreeSpaceAreRefusedBeforeWriting) {
  struct Case {
    std::uint64_t size;
    std::optional<std::uint64_t> free;  // nullopt: the folder's real free space
    DownloadResult::Outcome outcome;
  } cases[] = {
      {std::uint64_t{1} << 62, std::nullopt, DownloadResult::kTooBig},
      {11, kDownloadReserveBytes + 10, DownloadResult::kTooBig},
      {10, kDownloadReserveBytes + 10, DownloadResult::kDone},
      {1, kDownloadReserveBytes / 2, DownloadResult::kTooBig},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string name = "f" + std::to_string(++n) + ".bin";
    HostileSharer peer;
    peer.first = name + kSep + std::to_string(c.size) + kSep + kEnd + std::string(std::min<std::uint64_t>(c.size, 64), 'x');
    peer.drip = "x";
    DownloadJob job = Job(peer.port(), name);
    if (c.free) job.free_space = [free = *c.free](const std::string&) { return std::optional<std::uint64_t>(free); };
    const DownloadResult got = RunJobAside(&DownloadSharedFile, job);
    EXPECT_EQ(got.outcome, c.outcome);
    EXPECT_EQ(got.size, c.size);
    EXPECT_FALSE(Exists(Downloads() + "/" + name + ".$$$"));
    if (c.outcome == DownloadResult::kTooBig) {
      EXPECT_FALSE(Exists(Downloads() + "/" + name));
      EXPECT_LT(got.free, c.size);
    } else {
      EXPECT_EQ(ReadFile(Downloads() + "/" + name), std::string(c.size, 'x'));
    }
  }
}

// A sharer that drips the header or the body, each byte well within the
// idle time, is given up at the overall deadline.
TEST_F(HostileShareTest, ADrippingSharerIsGivenUpAtTheDeadline) {
  // The header's name is read by its length, so a long name dripped byte
  // by byte stays an unfinished header for many seconds.
  const std::string name(200, 's');
  struct Case {
    const char* what;
    std::string first;
    DownloadDeadline deadline;
  } cases[] = {
      {"header", "", DownloadDeadline{500, 60000, 1 << 30, 60000}},
      {"body", name + kSep + "100000" + kSep + kEnd, DownloadDeadline{60000, 500, 1 << 30, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostileSharer peer;
    peer.first = c.first;
    peer.drip = "s";
    peer.drip_ms = 100;
    DownloadJob job = Job(peer.port(), name);
    job.deadline = c.deadline;
    const DownloadResult got = RunJobAside(&DownloadSharedFile, job);
    EXPECT_EQ(got.outcome, DownloadResult::kTooSlow);
    EXPECT_FALSE(Exists(Downloads() + "/" + name));
  }
}

// A listing cut by a reset is an error, whatever arrived before it; the
// same bytes closed in order are a whole listing.
TEST_F(HostileShareTest, AResetDuringAListingIsAnError) {
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "closed");
    HostileSharer peer;
    peer.first = "a.txt\r\nb.txt\r\n";
    peer.reset = reset;
    // The end comes once the client has every byte.
    auto received = std::make_shared<std::atomic<std::int64_t>>(0);
    peer.end_when = [&] { return *received >= static_cast<std::int64_t>(peer.first.size()); };
    const ShareListResult got = RunJobAside(&FetchShareList, ShareListJob{"127.0.0.1", peer.port(), 20000, received});
    if (reset) {
      EXPECT_FALSE(got.ok);
      EXPECT_NE(got.error.find("reset"), std::string::npos) << got.error;
    } else {
      EXPECT_TRUE(got.ok) << got.error;
      EXPECT_EQ(got.names, (std::vector<std::string>{"a.txt", "b.txt"}));
    }
  }
}

// A listing that never ends is given up at its deadline.
TEST_F(HostileShareTest, ADrippedListingIsGivenUpAtItsDeadline) {
  HostileSharer peer;
  peer.first = "a.txt\r\n";
  peer.drip = "b";
  peer.drip_ms = 50;
  ShareListJob job{"127.0.0.1", peer.port(), 20000, {}};
  job.deadline_ms = 500;
  const ShareListResult got = RunJobAside(&FetchShareList, job);
  EXPECT_FALSE(got.ok);
  EXPECT_NE(got.error.find("too long"), std::string::npos) << got.error;
}

// A client socket from a loopback address of its own.
std::unique_ptr<QTcpSocket> ConnectFrom(const QString& from, quint16 port) {
  auto s = std::make_unique<QTcpSocket>();
  EXPECT_TRUE(s->bind(QHostAddress(from), 0)) << from.toStdString();
  s->connectToHost(QHostAddress::LocalHost, port);
  return s;
}

// Connections that resolved: taken by the server and still open, or
// closed by it.
int Settled(const std::vector<std::unique_ptr<QTcpSocket>>& sockets, int* open) {
  int settled = 0;
  *open = 0;
  for (const auto& s : sockets) {
    if (s->state() == QAbstractSocket::UnconnectedState) ++settled;
    if (s->state() == QAbstractSocket::ConnectedState) ++*open;
  }
  return settled;
}

// One address that opens 40 silent connections holds only its share of
// the places; a peer at another address still gets its listing.
TEST_F(HostileShareTest, OneAddressCannotTakeEveryPlaceOfTheShare) {
  const std::string shared = dir_.path() + "Shared";
  QDir().mkpath(QString::fromStdString(shared));
  WriteFile(shared + "/here.txt", "x");
  ShareServer server(shared);
  ASSERT_TRUE(server.Start(0, QHostAddress::LocalHost)) << server.error();
  std::vector<std::unique_ptr<QTcpSocket>> greedy;
  for (int i = 0; i < 40; ++i) greedy.push_back(ConnectFrom(QStringLiteral("127.0.0.2"), server.port()));
  int open = 0;
  ASSERT_TRUE(WaitFor([&] { return server.open_connections() == ShareServer::kMaxPerAddress &&
                                   Settled(greedy, &open) == 40 - ShareServer::kMaxPerAddress; }));
  EXPECT_EQ(open, ShareServer::kMaxPerAddress);

  const ShareListResult list = RunJobAside(&FetchShareList, ShareListJob{"127.0.0.1", server.port(), 20000, {}});
  ASSERT_TRUE(list.ok) << list.error;
  EXPECT_EQ(list.names, std::vector<std::string>{"here.txt"});
  // A place the greedy address gives up is its own again.
  greedy.front()->abort();
  ASSERT_TRUE(WaitFor([&] { return server.open_connections() == ShareServer::kMaxPerAddress - 1; }));
  auto again = ConnectFrom(QStringLiteral("127.0.0.2"), server.port());
  EXPECT_TRUE(WaitFor([&] { return server.open_connections() == ShareServer::kMaxPerAddress; }));
}

// A downloader that drips its request a byte at a time, well within the
// idle time, loses its place at the request deadline; a listing asked at
// once is served meanwhile.
TEST_F(HostileShareTest, ADrippingDownloaderLosesItsPlaceAtTheDeadline) {
  ShareServerLimits limits;
  limits.request_ms = 1000;
  ShareServer server(dir_.path() + "Shared", {}, limits);
  ASSERT_TRUE(server.Start(0, QHostAddress::LocalHost)) << server.error();
  QTcpSocket dripper;
  dripper.connectToHost(QHostAddress::LocalHost, server.port());
  const std::string request = "FT" + kSep + std::string(200, 'a');
  std::size_t sent = 0;
  QTimer drip;
  QObject::connect(&drip, &QTimer::timeout, &drip, [&] {
    if (dripper.state() == QAbstractSocket::ConnectedState && sent < request.size()) dripper.write(&request[sent++], 1);
  });
  drip.start(100);
  ASSERT_TRUE(WaitFor([&] { return server.open_connections() == 1 && sent > 2; }));
  EXPECT_TRUE(WaitFor([&] { return dripper.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_LT(sent, request.size());
  EXPECT_TRUE(WaitFor([&] { return server.open_connections() == 0; }));
}

// The drawing game: one address that opens 70 connections holds at most
// its share of the 64 places and is told why; a player at another address
// still logs in.
TEST(HostileDrawTest, OneAddressCannotTakeEveryPlaceOfTheGame) {
  DrawServer server;
  ASSERT_TRUE(server.Start(0, QHostAddress::LocalHost)) << server.error();
  std::vector<std::unique_ptr<QTcpSocket>> greedy;
  for (int i = 0; i < 70; ++i) greedy.push_back(ConnectFrom(QStringLiteral("127.0.0.3"), server.port()));
  int open = 0;
  ASSERT_TRUE(WaitFor([&] { return server.open_connections() == DrawServer::kMaxPerAddress &&
                                   Settled(greedy, &open) == 70 - DrawServer::kMaxPerAddress; }));
  EXPECT_EQ(open, DrawServer::kMaxPerAddress);
  int told = 0;
  for (const auto& s : greedy)
    if (s->readAll().contains(kDrawTooMany)) ++told;
  EXPECT_EQ(told, 70 - DrawServer::kMaxPerAddress);

  QTcpSocket player;
  DrawLineReader reader;
  bool logged_in = false;
  QObject::connect(&player, &QTcpSocket::readyRead, &player, [&] {
    reader.Feed(player.readAll().toStdString(), [&](std::string_view line) { logged_in |= line == kDrawLoginOk; });
  });
  player.connectToHost(QHostAddress::LocalHost, server.port());
  player.write("LOGIN alice\r\n");
  EXPECT_TRUE(WaitFor([&] { return logged_in; }));
}

TEST(ShareRules, TheDeadlineGrowsWithTheSizeBetweenFloorAndCeiling) {
  const DownloadDeadline d{60000, 600000, 16384, 86400000};
  struct Case {
    std::uint64_t size;
    std::int64_t ms;
  } cases[] = {
      {0, 600000},
      {16384, 601000},
      {16384 * 100 + 8192, 600000 + 100500},
      {std::uint64_t{16384} * 86400, 86400000},  // floor + a day: the ceiling
      {std::uint64_t{1} << 62, 86400000},
      {UINT64_MAX, 86400000},
  };
  for (const Case& c : cases) EXPECT_EQ(d.ForSize(c.size), c.ms) << c.size;
}

TEST(ShareRules, TheProgressBarFitsAnyAnnouncedSize) {
  struct Case {
    std::uint64_t size;
    int maximum;  // -1: only checked to fit
  } cases[] = {
      {0, 0},
      {1000, 1000},
      {1024, 1024},
      {1025, 1},
      {20480, 20},
      {std::uint64_t{3} << 30, 3 << 20},
      {std::uint64_t{1} << 42, -1},
      {std::uint64_t{1} << 62, -1},
      {UINT64_MAX, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const ProgressBarScale none = ScaleProgress(c.size, 0);
    const ProgressBarScale half = ScaleProgress(c.size, c.size / 2);
    const ProgressBarScale all = ScaleProgress(c.size, c.size);
    // The received count takes in the header too.
    const ProgressBarScale more = ScaleProgress(c.size, c.size + std::min<std::uint64_t>(300, UINT64_MAX - c.size));
    if (c.maximum >= 0) {
      EXPECT_EQ(all.maximum, c.maximum);
    }
    EXPECT_GE(all.maximum, c.size > 0 ? 1 : 0);
    EXPECT_LE(all.maximum, INT_MAX);
    EXPECT_EQ(none.position, 0);
    EXPECT_LE(none.position, half.position);
    EXPECT_LE(half.position, all.position);
    EXPECT_EQ(all.position, all.maximum);
    EXPECT_EQ(more.position, all.maximum);
    if (c.size > (std::uint64_t{1} << 32)) {
      EXPECT_GE(all.maximum, 1 << 20);  // still fine-grained
      EXPECT_NEAR(half.position, all.maximum / 2, 1);
    }
  }
}

// Only the part files this client's downloads made are removed: a
// finished download named "keep.$$$" and files nobody of ours wrote stay.
TEST(ShareRules, OnlyOurOwnPartFilesAreRemoved) {
  TempDir dir;
  const std::string d = dir.path();
  for (const char* name : {"keep.$$$", "song.mp3.$$$", "cut.bin.$$$", "stranger.$$$"}) WriteFile(d + name, "x");
  QFile::link(QString::fromStdString(d + "stranger.$$$"), QString::fromStdString(d + "link.bin.$$$"));
  SharePartFiles parts;
  parts.Started(d + "keep.$$$.$$$");  // finished below
  parts.Started(d + "song.mp3.$$$");  // cancelled, still there
  parts.Started(d + "cut.bin.$$$");   // cut short, still there
  parts.Started(d + "gone.$$$");      // already removed
  parts.Started(d + "link.bin.$$$");  // a link is not followed or removed
  parts.Started(d + "keep.$$$");      // an earlier part "keep" ...
  parts.Finished(d + "keep.$$$");     // ... overwritten by the finished "keep.$$$"
  EXPECT_EQ(parts.RemoveAll(), 2);
  EXPECT_TRUE(Exists(d + "keep.$$$"));
  EXPECT_TRUE(Exists(d + "stranger.$$$"));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(d + "link.bin.$$$")).isSymLink());
  EXPECT_FALSE(Exists(d + "song.mp3.$$$"));
  EXPECT_FALSE(Exists(d + "cut.bin.$$$"));
  EXPECT_TRUE(parts.paths().empty());
}

}  // namespace
}  // namespace share_hostile_test
}  // namespace zorbit
