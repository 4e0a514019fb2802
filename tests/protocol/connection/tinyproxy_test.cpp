// The tunnel through a real HTTP proxy: tinyproxy started on a free loopback
// port with a configuration of the test's own, stopped at the end.
#include <gtest/gtest.h>

#include "connection_support.h"
#include "protocol/connection/connection_texts.h"
#include "support/tinyproxy.h"

namespace zorbit::testing {
namespace {

using M = ConnectionMode;

class TinyproxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Tinyproxy::Path().isEmpty())
      GTEST_SKIP() << "tinyproxy is not installed (apt-get install tinyproxy); "
                      "the real-proxy tunnel tests are skipped";
  }
};

TEST_F(TinyproxyTest, TunnelCarriesTheLoginAndTheServersPackets) {
  ScriptedPeer server;
  Tinyproxy proxy;
  ASSERT_TRUE(proxy.Start({server.port()})) << proxy.Log();

  RecordingView view;
  RecordingSink sink;
  PacketLog log;
  ConnectionManager conn(view, sink, log, AllOn(server.port()));
  conn.SetOptions(ConnectionOptions{true, "127.0.0.1", std::to_string(proxy.port()), false});
  conn.Connect(M::kYmsg, LoginDetails{"me", "", "", ""});
  EXPECT_EQ(conn.tunnel_request(), "CONNECT 127.0.0.1:" + std::to_string(server.port()) +
                                       " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  ASSERT_TRUE(server.WaitForClient()) << proxy.Log();
  const std::string login = BuildLoginRequest("me");
  ASSERT_TRUE(server.WaitForReceived(login.size())) << proxy.Log();
  EXPECT_EQ(server.received(), login);
  EXPECT_EQ(conn.Ymsg().peerPort(), proxy.port());

  // The challenge is the login answer; the room line after it is dispatched.
  server.SendRaw(YmsgPacket(87, "challenge"));
  ASSERT_TRUE(WaitUntil([&] { return conn.conn_state() == ConnectionManager::kLoggedIn; }));
  const std::string line = YmsgPacket(168, "109\xC0\x80" "friend\xC0\x80");
  server.SendRaw(line);
  ASSERT_TRUE(WaitUntil([&] { return !sink.packets.empty() && sink.packets.back() == line; }));
  EXPECT_FALSE(view.HasLine(conn_text::kProxyRefused));
}

TEST_F(TinyproxyTest, RefusedConnectShowsTheProxyMessage) {
  ScriptedPeer server;
  Tinyproxy proxy;
  // CONNECT is allowed to another port only.
  const quint16 other = server.port() == 65535 ? 1 : server.port() + 1;
  ASSERT_TRUE(proxy.Start({other})) << proxy.Log();

  RecordingView view;
  RecordingSink sink;
  PacketLog log;
  ConnectionManager conn(view, sink, log, AllOn(server.port()));
  conn.SetOptions(ConnectionOptions{true, "127.0.0.1", std::to_string(proxy.port()), false});
  conn.Connect(M::kYcht, LoginDetails{"me", "", "ck", ""});
  ASSERT_TRUE(WaitUntil([&] { return view.HasLine(conn_text::kProxyRefused); })) << proxy.Log();
  // The proxy closes after its answer: everything it sent has been read.
  ASSERT_TRUE(WaitUntil([&] { return conn.YCHT().state() == QAbstractSocket::UnconnectedState; }))
      << proxy.Log();
  EXPECT_EQ(std::count(view.lines.begin(), view.lines.end(), std::string(conn_text::kProxyRefused)),
            1);
  EXPECT_EQ(server.client(), nullptr);
  EXPECT_TRUE(sink.packets.empty());
}

}  // namespace
}  // namespace zorbit::testing
