// The drawing server's relay under load: 20 clients on loopback, each
// sending 100 strokes a second for a few seconds; every client reads every
// relay. The stroke carries its send time (in the colour word), so each
// relay received gives one latency sample: p50, p99 and the largest, and
// how many relays arrived of those expected.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "peer/draw_server.h"

namespace {
using namespace zorbit;

// Runs the event loop for `ms`, sleeping while there is nothing to do (a
// spinning loop would take the processor from the server's thread).
void RunLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void BM_DrawRelay(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const int per_second = static_cast<int>(state.range(1));
  const int run_ms = 3000;
  DrawServer server;
  if (!server.Start(0, QHostAddress::LocalHost)) {
    state.SkipWithError("bind failed");
    return;
  }
  QElapsedTimer clock;
  clock.start();
  std::vector<double> latencies_ms;
  std::int64_t sent = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::vector<std::unique_ptr<DrawLineReader>> readers;
    std::vector<std::unique_ptr<QTimer>> timers;
    int logged_in = 0;
    for (int i = 0; i < clients; ++i) {
      auto socket = std::make_unique<QTcpSocket>();
      readers.push_back(std::make_unique<DrawLineReader>());
      QTcpSocket* s = socket.get();
      DrawLineReader* reader = readers.back().get();
      QObject::connect(s, &QTcpSocket::readyRead, s, [&, s, reader] {
        const QByteArray bytes = s->readAll();
        const qint64 now_us = clock.nsecsElapsed() / 1000;
        reader->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     [&](std::string_view line) {
                       if (line == kDrawLoginOk) ++logged_in;
                       const std::size_t t = line.rfind(" t");
                       if (line.substr(0, 7) != "DRAWMSG" || t == std::string_view::npos) return;
                       const qint64 sent_us = std::stoll(std::string(line.substr(t + 2)));
                       latencies_ms.push_back((now_us - sent_us) / 1000.0);
                     });
      });
      QObject::connect(s, &QTcpSocket::connected, s, [s] { s->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
      // Each player from a loopback address of its own, as players on a
      // network come (one address holds only a few of the places).
      s->bind(QHostAddress(QStringLiteral("127.0.2.%1").arg(1 + i % 250)), 0);
      s->connectToHost(QHostAddress::LocalHost, server.port());
      const std::string login = "LOGIN user" + std::to_string(i) + "\r\n";
      s->write(login.data(), static_cast<qint64>(login.size()));
      sockets.push_back(std::move(socket));
    }
    QDeadlineTimer ready(10000);
    while (logged_in < clients && !ready.hasExpired()) RunLoopFor(10);
    for (int i = 0; i < clients; ++i) {
      auto timer = std::make_unique<QTimer>();
      timer->setTimerType(Qt::PreciseTimer);
      QTcpSocket* s = sockets[static_cast<std::size_t>(i)].get();
      QObject::connect(timer.get(), &QTimer::timeout, s, [&, s, i] {
        const std::string line = "DRAW " + std::to_string(1 + i) + " 2 3 4 t" +
                                 std::to_string(clock.nsecsElapsed() / 1000) + "\r\n";
        s->write(line.data(), static_cast<qint64>(line.size()));
        ++sent;
      });
      // Independent clients: their ticks are spread over the period.
      const int period = 1000 / per_second;
      QTimer* t = timer.get();
      QTimer::singleShot(i * period / clients, t, [t, period] { t->start(period); });
      timers.push_back(std::move(timer));
    }
    RunLoopFor(run_ms);
    for (auto& t : timers) t->stop();
    QDeadlineTimer drain(2000);
    while (latencies_ms.size() < static_cast<std::size_t>(sent * clients) && !drain.hasExpired()) RunLoopFor(10);
  }
  std::sort(latencies_ms.begin(), latencies_ms.end());
  const auto at = [&](double q) {
    return latencies_ms.empty() ? 0.0 : latencies_ms[static_cast<std::size_t>(q * (latencies_ms.size() - 1))];
  };
  state.counters["strokes_sent"] = static_cast<double>(sent);
  state.counters["relays_got_pct"] = sent ? 100.0 * latencies_ms.size() / (sent * clients) : 0;
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = latencies_ms.empty() ? 0 : latencies_ms.back();
}
BENCHMARK(BM_DrawRelay)->Args({20, 100})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
