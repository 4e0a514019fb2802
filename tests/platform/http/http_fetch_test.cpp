// FetchHttp against a scripted server on loopback: the answer comes back
// read by HttpAnswerReader, and a server that is slow, huge, silent,
// absent or rude ends the fetch within its bounds.
#include "platform/http/http_fetch.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "support/event_wait.h"

namespace zorbit {
namespace {

// A server on 127.0.0.1 that runs `script` on each connection, in the
// test's thread.
class ScriptedServer {
 public:
  using Script = std::function<void(QTcpSocket*)>;
  // Each pending connection gets a readyRead hook that appends what the client sent to received_,
  // and then the script runs on the socket. The loop takes every connection queued by one
  // newConnection signal.
  explicit ScriptedServer(Script script) : script_(std::move(script)) {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { received_ += s->readAll().toStdString(); });
        script_(s);
      }
    });
    // Port 0 lets the system pick a free port, which port() reads back.
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
  }
  quint16 port() const { return server_.serverPort(); }
  const std::string& received() const { return received_; }

 private:
  QTcpServer server_;
  Script script_;
  std::string received_;
};

// The request asks the server to close the connection. overall_ms is the deadline for the whole
// fetch, 20 s unless a test shortens it.
HttpFetchJob JobFor(quint16 port, int overall_ms = 20000) {
  HttpFetchJob job;
  job.host = "127.0.0.1";
  job.port = port;
  job.request = "GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Close\r\n\r\n";
  job.overall_ms = overall_ms;
  return job;
}

// Runs the fetch as the client does, on a worker job, and waits for it.
std::optional<HttpFetchResult> Fetch(const HttpFetchJob& job, WorkerJobs& jobs) {
  std::optional<HttpFetchResult> got;
  // The callback stores the result; got stays empty if no outcome is ever delivered.
  jobs.Start(job, &FetchHttp, [&got](JobOutcome<HttpFetchResult> out) { got = out.result; });
  // Waits up to 60 s for the result and returns whatever arrived, empty if nothing did.
  WaitFor([&] { return got.has_value(); }, 60000);
  return got;
}

// Qt sends the queued bytes before the socket closes, and that close is what ends a
// close-delimited answer.
void WriteAndClose(QTcpSocket* s, const std::string& bytes) {
  s->write(bytes.data(), static_cast<qint64>(bytes.size()));
  s->disconnectFromHost();
}

TEST(FetchHttp, ScriptedAnswersEndAsTheReaderJudgesThem) {
  struct Case {
    const char* name;
    std::string answer;
    HttpFetchOutcome outcome;
    int status;
    std::string body;
  };
  // The last three cases end as kBadAnswer: a body shorter than its length, no bytes at all
  // (status 0), and a content coding the reader refuses.
  const Case cases[] = {
      {"ok", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone", HttpFetchOutcome::kAnswered, 200, "done"},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", HttpFetchOutcome::kAnswered,
       200, "ok"},
      {"redirect", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n", HttpFetchOutcome::kAnswered,
       302, ""},
      {"to the close", "HTTP/1.0 200 OK\r\n\r\nuntil the end", HttpFetchOutcome::kAnswered, 200, "until the end"},
      {"closed early", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nonly this", HttpFetchOutcome::kBadAnswer, 200, ""},
      {"closed silently", "", HttpFetchOutcome::kBadAnswer, 0, ""},
      {"gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 2\r\n\r\n\x1f\x8b", HttpFetchOutcome::kBadAnswer,
       200, ""},
  };
  // One WorkerJobs serves every case in turn, each case with a fresh server on a new port.
  WorkerJobs jobs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server([&c](QTcpSocket* s) { WriteAndClose(s, c.answer); });
    const auto got = Fetch(JobFor(server.port()), jobs);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->outcome, c.outcome);
    EXPECT_EQ(got->status, c.status);
    EXPECT_EQ(got->body, c.body);
  }
}

TEST(FetchHttp, TheRequestGoesOutAsItIs) {
  ScriptedServer server([](QTcpSocket* s) {
    // Answers only after bytes arrive, so the fetch must send its request before any answer
    // exists.
    QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
      WriteAndClose(s, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    });
  });
  WorkerJobs jobs;
  HttpFetchJob job = JobFor(server.port());
  job.request = "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nx=1";
  const auto got = Fetch(job, jobs);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->outcome, HttpFetchOutcome::kAnswered);
  // The server must have received exactly the request text, byte for byte.
  EXPECT_TRUE(WaitFor([&] { return server.received() == job.request; })) << server.received();
}

TEST(FetchHttp, TenMegabytesEndAtTheBodyCap) {
  ScriptedServer server([](QTcpSocket* s) {
    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n");
    // 10 MiB, well past the reader's default 1 MiB body cap.
    s->write(QByteArray(10 << 20, 'x'));
    s->disconnectFromHost();
  });
  WorkerJobs jobs;
  const auto got = Fetch(JobFor(server.port()), jobs);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->outcome, HttpFetchOutcome::kBadAnswer);
  // The reader's failure reason comes through alongside the outcome.
  EXPECT_EQ(got->failure, HttpAnswerFailure::kBodyTooLarge);
}

TEST(FetchHttp, ADrippingServerEndsAtTheOverallDeadline) {
  // One byte now and one every nine seconds: each wait for data would be
  // short, but the whole answer has a deadline (shortened for the test).
  ScriptedServer server([](QTcpSocket* s) {
    s->write("H");
    auto* timer = new QTimer(s);
    QObject::connect(timer, &QTimer::timeout, s, [s] { s->write("T"); });
    // The 9 s gap between bytes is far longer than the 300 ms deadline given below.
    timer->start(9000);
  });
  WorkerJobs jobs;
  QElapsedTimer clock;
  clock.start();
  const auto got = Fetch(JobFor(server.port(), 300), jobs);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->outcome, HttpFetchOutcome::kTimedOut);
  // Ending before the second byte could come shows that the deadline ended the fetch, not the
  // server.
  EXPECT_LT(clock.elapsed(), 9000);
}

TEST(FetchHttp, NobodyListeningIsAConnectFailure) {
  quint16 port = 0;
  {
    // Listens on a free port and closes it when the block ends, leaving a port with nothing
    // listening on it.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  WorkerJobs jobs;
  const auto got = Fetch(JobFor(port), jobs);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->outcome, HttpFetchOutcome::kConnectFailed);
}

TEST(FetchHttp, APeerThatClosesWhileALargeRequestIsSentDoesNotKillTheProcess) {
  ScriptedServer server([](QTcpSocket* s) { s->abort(); });
  WorkerJobs jobs;
  HttpFetchJob job = JobFor(server.port());
  // 8 MiB of body keeps the send going after the peer has already aborted. Writing to a reset
  // connection can raise SIGPIPE, which ends the process by default.
  job.request = "POST /big HTTP/1.1\r\nContent-Length: 8388608\r\n\r\n" + std::string(8 << 20, 'p');
  const auto got = Fetch(job, jobs);
  ASSERT_TRUE(got.has_value());  // still here: no SIGPIPE
  // Any outcome except kAnswered is accepted here.
  EXPECT_NE(got->outcome, HttpFetchOutcome::kAnswered);
}

TEST(FetchHttp, CancellingEndsAWaitingFetchWithoutAResult) {
  ScriptedServer server([](QTcpSocket*) {});  // accepts, never answers
  bool delivered = false;
  auto jobs = std::make_unique<WorkerJobs>();
  // Start returns an id, used later to cancel this one job.
  const auto id = jobs->Start(JobFor(server.port()), &FetchHttp, [&](JobOutcome<HttpFetchResult>) { delivered = true; });
  // Waits until the job is really running, so Cancel reaches a fetch that is blocked waiting for
  // an answer that never comes.
  ASSERT_TRUE(WaitFor([&] { return jobs->Running() == 1; }));
  QElapsedTimer clock;
  clock.start();
  jobs->Cancel(id);
  // Destroying WorkerJobs waits for its thread, so the elapsed time covers the fetch actually
  // stopping.
  jobs.reset();  // waits for the thread
  EXPECT_LT(clock.elapsed(), 5000);
  // The callback must not have run for the cancelled job.
  EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace zorbit
