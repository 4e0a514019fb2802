// The web login job against a scripted server on loopback: the request it
// sends, the cookie it hands back, the bad answers that must end in the
// failure result (no Set-Cookie, a 1 MiB header line, an answer cut short,
// silence, a refusing proxy), and a login cancelled by its owner's end.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include "protocol/login/web_login.h"
#include "protocol/login/web_login_thread.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

// Answers every connection with `answer` once the request head is in, then
// closes (unless `stay_silent`).
class ScriptedServer : public QObject {
 public:
  ScriptedServer(std::string answer, bool stay_silent = false) : answer_(std::move(answer)), silent_(stay_silent) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::disconnected, this, [this] { ++disconnects_; });
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          received_ += s->readAll().toStdString();
          if (silent_ || received_.find("\r\n\r\n") == std::string::npos) return;
          s->write(answer_.data(), static_cast<qint64>(answer_.size()));
          s->disconnectFromHost();
        });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  const std::string& received() const { return received_; }
  int disconnects() const { return disconnects_; }

 private:
  QTcpServer server_;
  std::string answer_;
  bool silent_;
  std::string received_;
  int disconnects_ = 0;
};

WebLoginResult RunThread(WebLoginJob job) {
  TDHTML_Authenticiation login;
  QSignalSpy finished(&login, &TDHTML_Authenticiation::Finished);
  EXPECT_TRUE(login.Start(std::move(job)));
  EXPECT_TRUE(WaitFor([&] { return !finished.isEmpty(); }));
  EXPECT_FALSE(login.Running());
  if (finished.isEmpty()) return {};
  return finished.front().front().value<WebLoginResult>();
}

WebLoginJob JobFor(quint16 port) {
  WebLoginJob job;
  job.id = "a_b";
  job.port_text = std::to_string(port);
  job.host = "127.0.0.1";
  job.host_header = "login.test";
  job.encoded_password = "p+w";
  job.wait_ms = 15000;
  return job;
}

constexpr const char* kGood =
    "HTTP/1.1 302 Found\r\n"
    "Set-Cookie: B=abc; expires=Thu, 15 Apr 2038 20:00:00 GMT; path=/\r\n"
    "Set-Cookie: Y=v=1&l=a_b/o; path=/\r\n"
    "Set-Cookie: T=z=tok; path=/\r\n"
    "\r\n";

TEST(WebLoginThread, SendsTheRequestAndHandsBackTheCookie) {
  ScriptedServer server(kGood);
  const WebLoginResult result = RunThread(JobFor(server.port()));
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.cookie, "B=abc; Y=v=1&l=a_b/o; T=z=tok; Y=v=1&l=a_b/o;");
  EXPECT_EQ(server.received(), BuildWebLoginRequest("a_b", "login.test", "p+w"));
}

TEST(WebLoginThread, BadAnswersEndInFailureWithAnEmptyCookie) {
  const std::string good(kGood);
  const std::string cases[] = {
      "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",                         // no Set-Cookie
      "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(1 << 20, 'a') + "\r\n" + good.substr(19),  // 1 MiB line
      good.substr(0, good.find("Y=v") + 4),                                    // cut short
      "",                                                                      // closed at once
  };
  for (const auto& answer : cases) {
    ScriptedServer server(answer);
    const WebLoginResult result = RunThread(JobFor(server.port()));
    EXPECT_FALSE(result.success) << answer.substr(0, 60);
    EXPECT_EQ(result.cookie, "");
  }
}

TEST(WebLoginThread, SilenceAndNoServerEndInFailure) {
  ScriptedServer silent("", /*stay_silent=*/true);
  WebLoginJob job = JobFor(silent.port());
  job.wait_ms = 300;
  EXPECT_FALSE(RunThread(job).success);

  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  const quint16 port = closed.serverPort();
  closed.close();
  EXPECT_FALSE(RunThread(JobFor(port)).success);

  WebLoginJob bad_port = JobFor(1);
  bad_port.port_text = "eighty";
  EXPECT_FALSE(RunThread(bad_port).success);
}

TEST(WebLoginThread, AProxyThatRefusesTheTunnelEndsTheLogin) {
  ScriptedServer proxy("HTTP/1.0 403 Forbidden\r\n\r\n");
  WebLoginJob job = JobFor(9);
  job.proxy = {true, "127.0.0.1", proxy.port()};
  EXPECT_FALSE(RunThread(job).success);
  EXPECT_EQ(proxy.received(), "CONNECT 127.0.0.1:9 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST(WebLoginThread, DestroyingTheOwnerCancelsALoginBlockedOnASilentServer) {
  ScriptedServer silent("", /*stay_silent=*/true);
  WebLoginJob job = JobFor(silent.port());
  job.wait_ms = 10 * 60 * 1000;  // only cancellation can end the wait
  int finished = 0;
  {
    TDHTML_Authenticiation login;
    QObject::connect(&login, &TDHTML_Authenticiation::Finished, [&finished] { ++finished; });
    ASSERT_TRUE(login.Start(job));
    EXPECT_FALSE(login.Start(job));  // one at a time
    // The request has reached the server: the login now waits for an answer.
    ASSERT_TRUE(WaitFor([&] { return silent.received().find("\r\n\r\n") != std::string::npos; }));
  }
  // The login's socket went away: its thread noticed and ended.
  EXPECT_TRUE(WaitFor([&] { return silent.disconnects() == 1; }));
  EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace zorbit
