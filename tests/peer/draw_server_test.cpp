// The drawing server's idle rule over loopback sockets, on a clock the test
// moves: a silent connection that never logged in is closed after the idle
// time, a logged-in player who only watches stays and keeps getting every
// stroke however long the game runs.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "peer/draw_server.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

// A drawing client over a real socket that keeps the lines it reads.
struct WatchingDrawPeer {
  WatchingDrawPeer(quint16 port, const std::string& login) {
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
      reader.Feed(socket.readAll().toStdString(), [this](std::string_view l) { lines.emplace_back(l); });
    });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!login.empty()) Send("LOGIN " + login + "\r\n");
  }
  void Send(const std::string& s) { socket.write(s.data(), static_cast<qint64>(s.size())); }
  bool Got(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  bool Open() const { return socket.state() == QAbstractSocket::ConnectedState; }
  QTcpSocket socket;
  DrawLineReader reader;
  std::vector<std::string> lines;
};

TEST(DrawServerIdleTest, AWatcherStaysWhileSilentConnectionsThatNeverLoggedInGo) {
  std::atomic<qint64> now{1'000'000};
  DrawServer server;
  server.SetClock([&now] { return now.load(); });
  ASSERT_TRUE(server.Start(0, QHostAddress::LocalHost)) << server.error();

  WatchingDrawPeer watcher(server.port(), "watcher"), drawer(server.port(), "drawer");
  ASSERT_TRUE(WaitFor([&] { return watcher.Got(kDrawLoginOk) && drawer.Got(kDrawLoginOk); }));

  // Each step moves the clock past the idle time with a new silent
  // connection that never logged in: its close shows that the sweep ran on
  // the moved clock. The watcher has said nothing since its login.
  const qint64 steps[] = {DrawServer::kIdleMs + 1, 60LL * 60 * 1000, 24LL * 60 * 60 * 1000};
  int stroke = 0;
  for (const qint64 step : steps) {
    SCOPED_TRACE(step);
    WatchingDrawPeer lurker(server.port(), "");
    ASSERT_TRUE(WaitFor([&] { return server.open_connections() == 3 && lurker.Got(kDrawWelcome); }));
    now += step;
    ASSERT_TRUE(WaitFor([&] { return server.open_connections() == 2 && !lurker.Open(); }));
    EXPECT_TRUE(watcher.Open());
    ++stroke;
    const std::string n = std::to_string(stroke);
    drawer.Send("DRAW " + n + " 2 3 4 red\r\n");
    EXPECT_TRUE(WaitFor([&] { return watcher.Got("DRAWMSG drawer " + n + " 2 3 4 red"); }));
  }
  EXPECT_TRUE(watcher.Open());
  EXPECT_EQ(server.open_connections(), 2);
}

}  // namespace
}  // namespace zorbit
