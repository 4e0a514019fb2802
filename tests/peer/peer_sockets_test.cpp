// The two servers and the share client over loopback sockets: a download
// byte for byte, short and long bodies from a scripted peer, refusals,
// bind failures, the connection bound, and the drawing relay with a client
// that never reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <memory>

#include "peer/draw_server.h"
#include "peer/share_client.h"
#include "peer/share_server.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

std::string RandomBytes(std::size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return s;
}

// Runs a job function on a thread of its own while this thread's events
// run (the scripted peers live here).
template <typename Result, typename Job>
Result RunAside(Result (*work)(const Job&, const CancelToken&), const Job& job) {
  Result result;
  bool done = false;
  std::unique_ptr<QThread> t(QThread::create([&] {
    result = work(job, CancelToken::Never());
    done = true;
  }));
  t->start();
  EXPECT_TRUE(WaitFor([&] { return t->isFinished(); }, 60000));
  t->wait();
  EXPECT_TRUE(done);
  return result;
}

class ShareSocketsTest : public ::testing::Test {
 protected:
  std::string Shared() { return dir_.path() + "Shared"; }
  std::string Downloads() { return dir_.path() + "Downloads"; }
  DownloadJob Job(quint16 port, const std::string& name) {
    return DownloadJob{"127.0.0.1", port, name, Downloads(), std::make_shared<DownloadProgress>(), 20000};
  }
  TempDir dir_;
};

TEST_F(ShareSocketsTest, ListsAndDownloadsByteForByte) {
  QDir().mkpath(QString::fromStdString(Shared()));
  const std::string body = RandomBytes(3 * 1024 * 1024 + 17);
  WriteFile(Shared() + "/big.bin", body);
  WriteFile(Shared() + "/empty.txt", "");
  ShareServer server(Shared());
  ASSERT_TRUE(server.Start(0, QHostAddress::LocalHost)) << server.error();

  const ShareListResult list = RunAside(&FetchShareList, ShareListJob{"127.0.0.1", server.port(), 20000, {}});
  ASSERT_TRUE(list.ok) << list.error;
  EXPECT_EQ(list.names, (std::vector<std::string>{"big.bin", "empty.txt"}));

  DownloadJob job = Job(server.port(), "BIG.bin");
  const DownloadResult got = RunAside(&DownloadSharedFile, job);
  ASSERT_EQ(got.outcome, DownloadResult::kDone) << got.error;
  EXPECT_EQ(ReadFile(Downloads() + "/BIG.bin"), body);
  EXPECT_EQ(job.progress->size.load(), static_cast<std::int64_t>(body.size()));
  EXPECT_GT(job.progress->received.load(), static_cast<std::int64_t>(body.size()));
  EXPECT_FALSE(Exists(Downloads() + "/BIG.bin.$$$"));

  EXPECT_EQ(RunAside(&DownloadSharedFile, Job(server.port(), "empty.txt")).outcome, DownloadResult::kDone);
  EXPECT_EQ(ReadFile(Downloads() + "/empty.txt"), "");

  // Not shared: closed without data, nothing written.
  EXPECT_EQ(RunAside(&DownloadSharedFile, Job(server.port(), "missing.txt")).outcome, DownloadResult::kRefused);
  EXPECT_FALSE(Exists(Downloads() + "/missing.txt"));
  EXPECT_FALSE(Exists(Downloads() + "/missing.txt.$$$"));
}

// A scripted peer answers any request with `answer` and closes.
struct ScriptedShare {
  explicit ScriptedShare(std::string answer) {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, answer] {
      QTcpSocket* s = server.nextPendingConnection();
      QObject::connect(s, &QTcpSocket::readyRead, s, [s, answer] {
        s->readAll();
        s->write(answer.data(), static_cast<qint64>(answer.size()));
        s->disconnectFromHost();
      });
    });
  }
  QTcpServer server;
};

TEST_F(ShareSocketsTest, ShortBodiesFailAndLongOnesStopAtTheAnnouncedSize) {
  const std::string sep(1, kShareSep), end(1, kShareEnd);
  QDir().mkpath(QString::fromStdString(Downloads()));
  WriteFile(Downloads() + "/keep.txt", "old");
  ScriptedShare short_peer("keep.txt" + sep + "1000" + sep + end + "0123456789");
  const DownloadResult cut = RunAside(&DownloadSharedFile, Job(short_peer.server.serverPort(), "keep.txt"));
  EXPECT_EQ(cut.outcome, DownloadResult::kTruncated);
  EXPECT_EQ(ReadFile(Downloads() + "/keep.txt"), "old");  // the final name is untouched
  EXPECT_EQ(ReadFile(Downloads() + "/keep.txt.$$$"), "0123456789");

  ScriptedShare long_peer("a.txt" + sep + "5" + sep + end + "hello and a lot more");
  EXPECT_EQ(RunAside(&DownloadSharedFile, Job(long_peer.server.serverPort(), "a.txt")).outcome,
            DownloadResult::kDone);
  EXPECT_EQ(ReadFile(Downloads() + "/a.txt"), "hello");

  ScriptedShare bad_size("a.txt" + sep + "-1" + sep + end + "x");
  EXPECT_EQ(RunAside(&DownloadSharedFile, Job(bad_size.server.serverPort(), "b.txt")).outcome,
            DownloadResult::kBadHeader);
  EXPECT_FALSE(Exists(Downloads() + "/b.txt"));

  ScriptedShare escape("../../.bashrc" + sep + "2" + sep + end + "rc");
  EXPECT_EQ(RunAside(&DownloadSharedFile, Job(escape.server.serverPort(), "../../.bashrc")).outcome,
            DownloadResult::kBadHeader);  // the header names the asked base name only
  EXPECT_FALSE(Exists(dir_.path() + ".bashrc"));
}

TEST_F(ShareSocketsTest, ABusyPortIsReportedAndConnectionsAreBounded) {
  ShareServer first(Shared());
  ASSERT_TRUE(first.Start(0, QHostAddress::LocalHost));
  ShareServer second(Shared());
  EXPECT_FALSE(second.Start(first.port(), QHostAddress::LocalHost));
  EXPECT_FALSE(second.error().empty());

  // The places filled from as many addresses as one address may hold.
  std::vector<std::unique_ptr<QTcpSocket>> idle;
  for (int i = 0; i < ShareServer::kMaxConnections; ++i) {
    idle.push_back(std::make_unique<QTcpSocket>());
    ASSERT_TRUE(idle.back()->bind(QHostAddress(QStringLiteral("127.0.1.%1").arg(1 + i / ShareServer::kMaxPerAddress)), 0));
    idle.back()->connectToHost(QHostAddress::LocalHost, first.port());
  }
  ASSERT_TRUE(WaitFor([&] { return first.open_connections() == ShareServer::kMaxConnections; }));
  QTcpSocket extra;
  extra.connectToHost(QHostAddress::LocalHost, first.port());
  EXPECT_TRUE(WaitFor([&] { return extra.state() == QAbstractSocket::UnconnectedState; }));
  idle.front()->abort();
  EXPECT_TRUE(WaitFor([&] { return first.open_connections() == ShareServer::kMaxConnections - 1; }));
}

// A drawing client over a real socket, reading lines.
struct DrawPeer {
  DrawPeer(quint16 port, const std::string& name, bool reads = true) {
    if (!reads) socket.setReadBufferSize(1);
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this, reads] {
      if (!reads) return;
      reader.Feed(socket.readAll().toStdString(), [this](std::string_view l) {
        // Bulk strokes are only counted, so a long flood keeps little memory.
        if (l.starts_with(kBulkRelay)) ++bulk_relays;
        else lines.emplace_back(l);
      });
    });
    socket.connectToHost(QHostAddress::LocalHost, port);
    Send("LOGIN " + name + "\r\n");
  }
  void Send(const std::string& s) { socket.write(s.data(), static_cast<qint64>(s.size())); }
  bool Got(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  static constexpr std::string_view kBulkRelay = "DRAWMSG bob 2 3 4 5 ";
  QTcpSocket socket;
  long bulk_relays = 0;
  DrawLineReader reader;
  std::vector<std::string> lines;
};

TEST(DrawSocketsTest, RelaysToEveryoneAndDropsAClientThatNeverReads) {
  DrawServer server;
  ASSERT_TRUE(server.Start(0, QHostAddress::LocalHost)) << server.error();
  DrawPeer a(server.port(), "alice"), b(server.port(), "bob");
  ASSERT_TRUE(WaitFor([&] { return a.Got(kDrawLoginOk) && b.Got(kDrawLoginOk); }));
  EXPECT_EQ(a.lines.front(), kDrawWelcome);
  a.Send("DRAW 1 1 500 500 red\r\n");
  ASSERT_TRUE(WaitFor([&] { return a.Got("DRAWMSG alice 1 1 500 500 red") && b.Got("DRAWMSG alice 1 1 500 500 red"); }));

  DrawPeer stuck(server.port(), "stuck", false);
  ASSERT_TRUE(WaitFor([&] { return server.open_connections() == 3; }));
  // Bob draws until the server gives up on the client that never reads;
  // Alice keeps getting every stroke meanwhile. Each batch waits until both
  // readers have taken its relays, so on a busy machine the test's own
  // readers never fall far enough behind to be dropped as slow.
  long sent = 0;
  std::string batch;
  for (int i = 0; i < 500; ++i) batch += "DRAW 2 3 4 5 " + std::string(30, 'c') + "\r\n";
  while (server.open_connections() == 3 && sent < 1000000) {
    b.Send(batch);
    sent += 500;
    ASSERT_TRUE(WaitFor([&] { return a.bulk_relays == sent && b.bulk_relays == sent; }))
        << "relays taken: " << a.bulk_relays << " and " << b.bulk_relays << " of " << sent;
  }
  EXPECT_TRUE(WaitFor([&] { return server.open_connections() == 2; }));
  b.Send("DRAW 9 9 9 9 blue\r\n");
  EXPECT_TRUE(WaitFor([&] { return a.Got("DRAWMSG bob 9 9 9 9 blue"); }, 60000));
}

}  // namespace
}  // namespace zorbit
