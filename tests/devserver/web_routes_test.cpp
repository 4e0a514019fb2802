// The bundled server's web port: services added as routes answer their own
// requests, in the order added, paced when they ask; everything else still
// reaches the web login's answer.
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "devserver/dev_server.h"
#include "support/event_wait.h"

namespace zorbit::devserver {
namespace {

class WebRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DevServerOptions options = AnyFreePorts();
    ASSERT_TRUE(server_.Start(options));
  }

  // The whole answer to a GET of `target`, read until the server closes.
  std::string Get(const std::string& target) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server_.web_port());
    EXPECT_TRUE(WaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    const std::string request = "GET " + target + " HTTP/1.0\r\nHost: x\r\n\r\n";
    socket.write(request.data(), static_cast<qint64>(request.size()));
    std::string answer;
    EXPECT_TRUE(WaitFor([&] {
      const QByteArray bytes = socket.readAll();
      answer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    const QByteArray rest = socket.readAll();
    answer.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    return answer;
  }

  DevServer server_;
};

TEST_F(WebRoutesTest, RoutesAnswerTheirOwnTargetsInOrderAndOthersFallThrough) {
  server_.AddWebRoute([](std::string_view head, std::string_view) -> std::optional<WebAnswer> {
    if (GetTarget(head) == "/first") return WebAnswer{OkAnswer("one")};
    return std::nullopt;
  });
  server_.AddWebRoute([](std::string_view head, std::string_view) -> std::optional<WebAnswer> {
    if (GetTarget(head).substr(0, 2) == "/f") return WebAnswer{OkAnswer("two")};
    return std::nullopt;
  });
  EXPECT_EQ(Get("/first"), OkAnswer("one"));
  EXPECT_EQ(Get("/fish"), OkAnswer("two"));
  EXPECT_NE(Get("/nothing").find(" 404 "), std::string::npos);
}

TEST_F(WebRoutesTest, APacedAnswerArrivesWhole) {
  const std::string body(300, 'x');
  server_.AddWebRoute([&](std::string_view, std::string_view) -> std::optional<WebAnswer> {
    return WebAnswer{OkAnswer(body), 7, 1};
  });
  EXPECT_EQ(Get("/slow"), OkAnswer(body));
}

}  // namespace
}  // namespace zorbit::devserver
