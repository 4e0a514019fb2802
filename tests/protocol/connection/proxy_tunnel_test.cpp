// The HTTP CONNECT tunnel against a scripted proxy, and the pure proxy
// helpers (answer verdicts, the desktop proxy setting, the resync point).
#include <gtest/gtest.h>

#include "connection_support.h"
#include "protocol/connection/connection_texts.h"
#include "protocol/connection/proxy.h"
#include "protocol/connection/stream_resync.h"

namespace zorbit::testing {
namespace {

using M = ConnectionMode;

// A connection pointed at `proxy` with the servers at 10.9.8.7:5050 (never
// reached: the scripted proxy answers itself).
struct ProxyRig {
  RecordingView view;
  RecordingSink sink;
  PacketLog log;
  ScriptedPeer proxy;
  ConnectionManager conn{view, sink, log};
  // Holds the proxy's input once the header end "\r\n\r\n" appeared; its size marks where
  // tunnelled bytes begin.
  std::string request;

  void Start(M mode) {
    ServerConfig servers;
    servers.messenger = {{"10.9.8.7", "10.9.8.7"}, {5050, 23}};
    servers.dhtml_chat = {{"10.9.8.7", "10.9.8.7"}, {8001, 8001}};
    servers.ycht_chat = {{"10.9.8.7", "10.9.8.7"}, {8002, 8002}};
    servers.crvn_host = "10.9.8.7";
    conn.SetServers(servers);
    conn.SetRandom([](int) { return 0; });
    // The proxy is this rig's loopback ScriptedPeer, so the server addresses only appear in the
    // CONNECT line.
    conn.SetOptions(ConnectionOptions{true, "127.0.0.1", std::to_string(proxy.port()), false});
    conn.Connect(mode, LoginDetails{"me", "pw", "ck", "Lobby"});
    EXPECT_TRUE(proxy.WaitForClient());
    // Waits for the blank line that ends the request, not just for the first bytes, so request
    // holds the whole header.
    EXPECT_TRUE(WaitUntil([&] { return proxy.received().find("\r\n\r\n") != std::string::npos; }));
    request = proxy.received();
  }
};

TEST(ProxyTunnel, YmsgSocketConnectsToTheProxyAndTheRequestNamesTheServer) {
  ProxyRig rig;
  rig.Start(M::kYmsg);
  // The YMSG socket's peer is the proxy, not the server.
  EXPECT_EQ(rig.conn.Ymsg().peerPort(), rig.proxy.port());
  EXPECT_EQ(rig.request, "CONNECT 10.9.8.7:5050 HTTP/1.0\r\nHost: 10.9.8.7\r\n\r\n");
  EXPECT_EQ(rig.conn.tunnel_request(), rig.request);
  // The attempt line names both proxy and server, and an empty line follows it.
  EXPECT_EQ(rig.view.lines,
            (std::vector<std::string>{"Attempting Proxy Connection: 127.0.0.1:" +
                                          std::to_string(rig.proxy.port()) +
                                          " For connection with: 10.9.8.7 On Port: 5050",
                                      ""}));
  EXPECT_EQ(rig.conn.conn_state(), ConnectionManager::kWaitingForProxy);
  // Nothing but the request before the proxy answers; no ticker.
  EXPECT_EQ(std::count(rig.view.events.begin(), rig.view.events.end(), "ticker on"), 0);
  // The CONNECT request is not counted as sent traffic.
  EXPECT_EQ(rig.conn.sent_bytes(), 0);
}

// Each case is one proxy answer split into client reads; name becomes the test's suffix through
// the name function of INSTANTIATE_TEST_SUITE_P.
struct AnswerCase {
  const char* name;
  std::vector<std::string> reads;  // the proxy's answer, one read each
  bool opens;
};

class ProxyAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ProxyAnswerTest, AnswerOpensOrRefusesTheTunnel) {
  const AnswerCase c = GetParam();
  ProxyRig rig;
  rig.Start(M::kYmsg);
  // Each piece is one client read, handled before the next is sent.
  for (const std::string& r : c.reads) rig.proxy.Send(r, rig.view);
  const std::string login = BuildLoginRequest("me");
  if (c.opens) {
    // When the tunnel opens, the login follows the request on the same socket and exactly one
    // status is shown.
    ASSERT_TRUE(rig.proxy.WaitForReceived(rig.request.size() + login.size()));
    EXPECT_EQ(rig.proxy.received().substr(rig.request.size()), login);
    EXPECT_EQ(rig.conn.conn_state(), ConnectionManager::kLoginSent);
    EXPECT_EQ(rig.view.statuses, std::vector<std::string>{"Connecting to Y!Messenger Serv"});
    EXPECT_FALSE(rig.view.HasLine(conn_text::kProxyRefused));
  } else {
    // Nothing went out before a packet sent after the answer was read.
    rig.conn.SendPacket("MARK");
    ASSERT_TRUE(rig.proxy.WaitForReceived(rig.request.size() + 4));
    // received must be exactly the request plus MARK, with no login or other bytes between them.
    EXPECT_EQ(rig.proxy.received(), rig.request + "MARK");
    // The refusal line appears once, even when later reads carry a body holding refusal codes.
    EXPECT_EQ(std::count(rig.view.lines.begin(), rig.view.lines.end(),
                         std::string(conn_text::kProxyRefused)),
              1);
    EXPECT_EQ(rig.conn.conn_state(), ConnectionManager::kWaitingForProxy);
    // The socket stays open.
    EXPECT_TRUE(rig.conn.AnySocketOpen());
  }
  // In every case the proxy's answer bytes never reach the sink.
  EXPECT_TRUE(rig.sink.packets.empty());
}

// OkWithRefusalDigitsInAHeader shows that only the status code is judged. OkInTwoReads and
// RefusalCutInsideTheCode split the answer across reads, at the header end and inside the code.
INSTANTIATE_TEST_SUITE_P(
    Answers, ProxyAnswerTest,
    ::testing::Values(
        AnswerCase{"Ok200", {"HTTP/1.0 200 Connection established\r\n\r\n"}, true},
        AnswerCase{"Forbidden403", {"HTTP/1.0 403 Forbidden\r\n\r\n"}, false},
        AnswerCase{"BadGateway502", {"HTTP/1.1 502 Bad Gateway\r\n\r\n"}, false},
        AnswerCase{"AuthRequired407",
                   {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"}, false},
        AnswerCase{"OkWithRefusalDigitsInAHeader",
                   {"HTTP/1.0 200 OK\r\nProxy-agent: cache/403.502\r\n\r\n"}, true},
        AnswerCase{"OkInTwoReads",
                   {"HTTP/1.0 200 Connection established\r\nProxy-agent: x", "\r\n\r\n"}, true},
        AnswerCase{"RefusalCutInsideTheCode", {"HTTP/1.0 40", "3 Forbidden\r\n\r\n"}, false},
        AnswerCase{"RefusalWithBodyInLaterReads",
                   {"HTTP/1.0 403 Forbidden\r\n\r\n", "<html>403</html>", "more 502"}, false},
        AnswerCase{"NotHttp", {"garbage\r\n\r\n"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProxyTunnel, ServerBytesInTheAnswersReadAreDroppedAndTheStreamGoesOn) {
  ProxyRig rig;
  rig.Start(M::kYcht);
  const std::string early = YchtPacket(65, "early");
  // The early packet rides in the same read as the answer and is discarded; only later reads are
  // dispatched.
  rig.proxy.Send("HTTP/1.0 200 Connection established\r\n\r\n" + early, rig.view);
  const std::string login = BuildYchtLogin("me", "ck");
  ASSERT_TRUE(rig.proxy.WaitForReceived(rig.request.size() + login.size()));
  // Through the tunnel the YCHT login goes straight to the socket.
  EXPECT_EQ(rig.proxy.received().substr(rig.request.size()), login);
  // sent_bytes stays 0 after the login, which went to the socket directly.
  EXPECT_EQ(rig.conn.sent_bytes(), 0);
  EXPECT_TRUE(rig.sink.packets.empty());
  const std::string later = YchtPacket(65, "later");
  rig.proxy.Send(later, rig.view);
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 1; }));
  EXPECT_EQ(rig.sink.packets[0], later);
  EXPECT_EQ(rig.view.statuses, std::vector<std::string>{"Connecting to Y!Messenger Serv"});
  // The opened tunnel also triggers a fade to the scheme in 30 steps.
  EXPECT_NE(std::find(rig.view.events.begin(), rig.view.events.end(), "fade scheme 30"),
            rig.view.events.end());
}

// Nothing connects, so no peer is needed. The bad port is reported as kBadProxyPort followed by
// the value, and no login is left in progress.
TEST(ProxyTunnel, ProxyPortThatIsNotANumberIsReportedAndNothingConnects) {
  RecordingView view;
  RecordingSink sink;
  PacketLog log;
  ConnectionManager conn(view, sink, log);
  conn.SetOptions(ConnectionOptions{true, "127.0.0.1", "80a", false});
  conn.Connect(M::kYmsg, LoginDetails{"me", "", "", ""});
  EXPECT_EQ(view.lines, std::vector<std::string>{std::string(conn_text::kBadProxyPort) + "80a"});
  EXPECT_FALSE(conn.LoginInProgress());
}

// --- Pure helpers ---------------------------------------------------------------

TEST(ProxyAnswer, Verdicts) {
  // An open needs the header end, either CRLF pairs or a bare LF pair. A refusal is decided at the
  // end of the status line, so a 502 without a line end is still incomplete. A missing or
  // non-digit code is refused, and kMaxProxyAnswer bytes with no status line are refused. A 200
  // status line followed by that many bytes still opens.
  const struct {
    std::string answer;
    ProxyVerdict verdict;
  } cases[] = {
      {"", ProxyVerdict::kIncomplete},
      {"HTTP/1.0 200 OK\r\n", ProxyVerdict::kIncomplete},
      {"HTTP/1.0 200 OK\r\n\r\n", ProxyVerdict::kOpen},
      {"HTTP/1.0 200 OK\n\n", ProxyVerdict::kOpen},
      {"HTTP/1.0 403 No\r\n", ProxyVerdict::kRefused},
      {"HTTP/1.1 502", ProxyVerdict::kIncomplete},
      {"HTTP/1.1 502\r\n", ProxyVerdict::kRefused},
      {"HTTP/1.1 2x0 OK\r\n\r\n", ProxyVerdict::kRefused},
      {"HTTP/1.1\r\n\r\n", ProxyVerdict::kRefused},
      {std::string(kMaxProxyAnswer, 'a'), ProxyVerdict::kRefused},
      {"HTTP/1.0 200 OK\r\n" + std::string(kMaxProxyAnswer, 'a'), ProxyVerdict::kOpen},
  };
  // Only the first 40 bytes label a failure, which keeps the long cases readable.
  for (const auto& c : cases)
    EXPECT_EQ(JudgeProxyAnswer(c.answer), c.verdict) << c.answer.substr(0, 40);
}

// The CONNECT line carries host:port, and the Host header carries the host alone.
TEST(ProxyAnswer, TunnelRequestText) {
  EXPECT_EQ(BuildTunnelRequest("chat.example", 8001),
            "CONNECT chat.example:8001 HTTP/1.0\r\nHost: chat.example\r\n\r\n");
}

// Missing, non-numeric, empty or out-of-range ports give 80, and a scheme, trailing slash and
// userinfo up to the '@' are stripped. Brackets around IPv6 are removed, an unclosed bracket or
// empty host disables the result, and surrounding whitespace is trimmed.
TEST(DetectProxy, ReadsTheEnvironmentForm) {
  const struct {
    const char* value;
    const char* address;
    int port;
    bool enabled;
  } cases[] = {
      {"", "", 80, false},
      {"proxy.lan", "proxy.lan", 80, true},
      {"proxy.lan:3128", "proxy.lan", 3128, true},
      {"http://proxy.lan:8080/", "proxy.lan", 8080, true},
      {"http://user:pa:ss@proxy.lan:8080", "proxy.lan", 8080, true},
      {"proxy.lan:abc", "proxy.lan", 80, true},
      {"proxy.lan:99999", "proxy.lan", 80, true},
      {"proxy.lan:", "proxy.lan", 80, true},
      {"[::1]:3128", "::1", 3128, true},
      {"[::1", "", 80, false},
      {"http://", "", 80, false},
      {"  10.0.0.1:81 \n", "10.0.0.1", 81, true},
  };
  for (const auto& c : cases) {
    const DetectedProxy d = ParseProxySetting(c.value);
    EXPECT_EQ(d.address, c.address) << c.value;
    EXPECT_EQ(d.port, c.port) << c.value;
    EXPECT_EQ(d.enabled, c.enabled) << c.value;
  }
}

TEST(DetectProxy, EnvironmentLowerCaseFirstAndOptionsFilledLikeAutoDetect) {
  // With both variables set the lower-case one wins; once it is removed, the upper-case one is
  // used.
  qputenv("http_proxy", "low.lan:1111");
  qputenv("HTTP_PROXY", "UP.lan:2222");
  EXPECT_EQ(DetectProxy().address, "low.lan");
  qunsetenv("http_proxy");
  EXPECT_EQ(DetectProxy().address, "UP.lan");
  qunsetenv("HTTP_PROXY");
  // With neither variable set the result is disabled.
  const DetectedProxy none = DetectProxy();
  std::string address = "kept", port = "81";
  bool enabled = true;
  // A disabled result leaves address and enabled as they were but still resets port to "80".
  ApplyDetectedProxy(none, address, port, enabled);
  EXPECT_EQ(address, "kept");
  EXPECT_EQ(port, "80");
  EXPECT_TRUE(enabled);
  ApplyDetectedProxy(ParseProxySetting("p.lan:3128"), address, port, enabled);
  EXPECT_EQ(address, "p.lan");
  EXPECT_EQ(port, "3128");
}

// A point counts only when the magic is followed by a zero byte, or when the text ends in what may
// still become one: part of the magic, or the whole magic as the last bytes. So "YMSGxYMSG\0"
// gives 5 and "abcYMSGx" gives no point.
TEST(Resync, FindsMagicWithZeroByteOrAPossibleStartAtTheEnd) {
  const std::string zero(1, '\0');
  const struct {
    std::string bytes;
    std::size_t at;
  } cases[] = {
      {"abcYMSG" + zero + "rest", 3},
      {"YMSGxYMSG" + zero, 5},        // the magic alone is not enough
      {"abcYMS", 3},                  // the start may still come
      {"abcY", 3},
      {"abcYMSG", 3},
      {"abcYMSGx", std::string::npos},
      {"abc", std::string::npos},
      {"", std::string::npos},
  };
  for (const auto& c : cases) EXPECT_EQ(FindResyncPoint(c.bytes, "YMSG"), c.at) << c.bytes;
}

}  // namespace
}  // namespace zorbit::testing
