// The whole login over loopback: the real connections, the login
// conversation and the bundled server in-process, directly and through a
// real tinyproxy, in YMSG and DHTML modes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpSocket>
#include <memory>

#include "devserver/dev_server.h"
#include "login_recorders.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/login/connection_login_port.h"
#include "protocol/login/login_session.h"
#include "protocol/packet_frame.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"
#include "support/tinyproxy.h"

namespace zorbit {
namespace {

// Cuts whole YMSG packets and hands the login's services to the session;
// remembers the room-entered replies.
struct LoginDispatcher : PacketSink {
  // Left null until Rig::Start wires it in; while null, whole frames are still cut and dropped,
  // but nothing reaches a session or rooms_entered.
  LoginSession* session = nullptr;
  // Holds field 104 from each service 152 packet that also has a non-empty field 126, in arrival
  // order; the tests wait on its size to know a room join finished.
  std::vector<std::string> rooms_entered;
  // Consumes every complete YMSG frame the bytes hold and leaves the unfinished tail in pending.
  // The mode argument is ignored, so frames are cut as YMSG on any connection.
  void Dispatch(ConnectionMode, std::string_view bytes, std::string& pending) override {
    while (true) {
      const Frame f = NextFrame(WireProtocol::kYmsg, bytes);
      // A partial or bad frame ends the loop; its bytes stay in bytes and are kept in pending
      // below.
      if (f.status != FrameStatus::kWhole) break;
      const std::string_view packet = bytes.substr(0, f.length);
      const auto header = ParseYmsgHeader(packet);
      // A packet whose header fails to parse is still skipped by its frame length, so one bad
      // packet does not stall the ones after it.
      if (header && session) {
        // Each service number is tested on its own; a packet is handed to at most one of these
        // three session handlers.
        if (header->service == 1) session->OnBuddiesOnline(packet);
        if (header->service == 30) session->OnWebLoginReply(packet);
        if (header->service == 84) session->OnLoginRefused(packet);
        const std::string payload = YmsgPrefixedPayload(packet);
        // An empty field 126 counts the same as a missing one, so only 152 packets with a value
        // there are recorded.
        if (header->service == 152 && !FindField(payload, "126").empty()) {
          rooms_entered.push_back(FindField(payload, "104"));
        }
      }
      bytes.remove_prefix(f.length);
    }
    // pending is replaced by the leftover, which is empty when the bytes ended exactly on a frame
    // boundary.
    pending.assign(bytes);
  }
};

// Builds the whole stack for one test: a dev server with one account, a connection manager aimed
// at its ports, the login port and session, and optionally a tinyproxy in front. Members are
// destroyed in reverse order, so the declaration order keeps log and connections alive longer than
// port, and view longer than session, which hold them by reference.
struct Rig {
  testing::TempDir dir;
  devserver::DevServer server;
  testing::QuietConnectionView connection_view;
  LoginDispatcher dispatcher;
  PacketLog log;
  std::unique_ptr<ConnectionManager> connections;
  std::unique_ptr<ConnectionLoginPort> port;
  testing::RecordingLoginView view;
  std::unique_ptr<LoginSession> session;
  std::vector<std::string> raw_out;  // what went out, as the packet viewer sees it
  // Created only when Start is asked to go through the proxy; null otherwise.
  std::unique_ptr<testing::Tinyproxy> proxy;

  // Must run once before Form or any session use. Returns false if the dev server or tinyproxy
  // fails to start, leaving the rig partly built, so callers assert on the result.
  bool Start(bool via_proxy) {
    // Ports are chosen free at start, so the config below reads them back from the server instead
    // of fixing numbers.
    devserver::DevServerOptions options = devserver::AnyFreePorts();
    if (!server.Start(options)) return false;
    server.accounts().Add("Tester", "secret");
    ServerConfig servers;
    // Both entries are the dev server's messenger port.
    servers.messenger.ports = {server.messenger_port(), server.messenger_port()};
    servers.dhtml_chat.ports = {server.dhtml_port(), server.dhtml_port()};
    // Built in dependency order: the port wraps the connection manager, and the session talks only
    // through the port and the recording view.
    connections = std::make_unique<ConnectionManager>(connection_view, dispatcher, log, servers);
    port = std::make_unique<ConnectionLoginPort>(*connections, log);
    session = std::make_unique<LoginSession>(*port, view);
    session->SetLibraryFolder(dir.path());
    // The empty third member is the web login's proxy setting; it is filled in below when a proxy
    // is used.
    WebLoginTarget web{"127.0.0.1", std::to_string(server.web_port()), {}, 10000};
    if (via_proxy) {
      proxy = std::make_unique<testing::Tinyproxy>();
      // The proxy is given all three dev server ports, so messenger, DHTML chat and web login
      // traffic can each pass through it.
      if (!proxy->Start({server.messenger_port(), server.dhtml_port(), server.web_port()})) return false;
      ConnectionOptions co;
      co.proxy_on = true;
      co.proxy_address = "127.0.0.1";
      co.proxy_port = std::to_string(proxy->port());
      connections->SetOptions(co);
      // The web login target gets the proxy on its own; setting it on the connections alone would
      // leave the web login going direct.
      web.proxy = {true, "127.0.0.1", proxy->port()};
    }
    session->SetWebLoginTarget(web);
    dispatcher.session = session.get();
    AttachLoginSession(*connections, *session);
    // Keeps every outgoing packet as logged, so tests can inspect what the client actually sent,
    // such as the header status of service 84.
    log.Subscribe([this](std::string_view bytes, PacketDirection d) {
      if (d == PacketDirection::kOutgoing) raw_out.emplace_back(bytes);
    });
    return true;
  }

  // Name and default password match the account added in Start; passing another password makes the
  // server refuse the login.
  LoginForm Form(ConnectionMode mode, const std::string& password = "secret") {
    LoginForm f;
    f.name = "Tester";
    f.room = "Zorbit Lounge:1";
    f.password = password;
    f.mode = mode;
    return f;
  }

};

// A parameter of true runs each test through tinyproxy; false connects directly.
class LoginLoopback : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Without a tinyproxy binary the proxied variant is skipped rather than failed; the direct
    // variant still runs.
    if (GetParam() && testing::Tinyproxy::Path().isEmpty()) GTEST_SKIP() << "no tinyproxy";
    ASSERT_TRUE(rig.Start(GetParam()));
  }
  Rig rig;
};

TEST_P(LoginLoopback, YmsgModeLogsInAndRequestsTheStartRoom) {
  QSignalSpy joined(rig.session.get(), &LoginSession::StartRoomRequested);
  EXPECT_EQ(rig.session->PressLogin(rig.Form(ConnectionMode::kYmsg)), LoginSession::PressResult::kConnecting);
  // Streams the last chat line into the failure message, to show where the login stalled.
  ASSERT_TRUE(WaitFor([&] { return !rig.dispatcher.rooms_entered.empty(); }))
      << "chat: " << (rig.view.chat.empty() ? "" : rig.view.chat.back());
  EXPECT_EQ(rig.dispatcher.rooms_entered.front(), "Zorbit Lounge:1");
  EXPECT_EQ(joined.size(), 1);
  EXPECT_EQ(rig.view.status.back(), "Successful Login To Messenger Server....");
  EXPECT_FALSE(rig.connections->session().empty());
  EXPECT_EQ(rig.connections->conn_state(), ConnectionManager::kLoggedIn);
  // The web login ran beside it and fetched a cookie.
  ASSERT_TRUE(WaitFor([&] { return !rig.session->WebLoginRunning(); }));
  EXPECT_TRUE(rig.view.ChatHas("Authentication Success!"));
}

// DHTML needs the cookie first: the first press only starts the web login, and a second press
// after its success connects.
TEST_P(LoginLoopback, DhtmlModeFetchesTheCookieThenLogsIn) {
  QSignalSpy cookie(rig.session.get(), &LoginSession::CookieLoginFinished);
  EXPECT_EQ(rig.session->PressLogin(rig.Form(ConnectionMode::kDhtml)), LoginSession::PressResult::kWaitingForCookie);
  ASSERT_TRUE(cookie.wait(15000));
  // The signal's first argument is the success flag.
  ASSERT_TRUE(cookie.front().front().toBool());
  EXPECT_EQ(rig.view.cookie_status, "Cookie Success!");
  EXPECT_NE(rig.session->cookie().find("Y=v=1"), std::string::npos);
  EXPECT_EQ(rig.session->PressLogin(rig.Form(ConnectionMode::kDhtml)), LoginSession::PressResult::kConnecting);
  ASSERT_TRUE(WaitFor([&] { return !rig.dispatcher.rooms_entered.empty(); }));
  EXPECT_EQ(rig.dispatcher.rooms_entered.front(), "Zorbit Lounge:1");
  // Only the first byte is checked, since the other three come from the server's reply.
  EXPECT_EQ(rig.connections->session().Field()[0], '\x5C');
}

TEST_P(LoginLoopback, WrongPasswordShowsIncorrectPassword) {
  rig.session->SetCookie("none");  // YMSG: straight to the messenger port
  rig.session->PressLogin(rig.Form(ConnectionMode::kYmsg, "wrong"));
  ASSERT_TRUE(WaitFor([&] { return rig.view.ChatHas("Incorrect Password/Error?!"); }));
  // A refused login must leave no room entered and no session id.
  EXPECT_TRUE(rig.dispatcher.rooms_entered.empty());
  EXPECT_TRUE(rig.connections->session().empty());
}

TEST_P(LoginLoopback, WrongPasswordGetsNoCookieInDhtmlMode) {
  QSignalSpy cookie(rig.session.get(), &LoginSession::CookieLoginFinished);
  rig.session->PressLogin(rig.Form(ConnectionMode::kDhtml, "wrong"));
  ASSERT_TRUE(cookie.wait(15000));
  // In DHTML mode a wrong password stops at the web login, so the flag is false and no cookie is
  // stored.
  EXPECT_FALSE(cookie.front().front().toBool());
  EXPECT_TRUE(rig.view.ChatHas("Authentication Failed - Invalid Password / ID!"));
  EXPECT_EQ(rig.session->cookie(), "");
}

TEST_P(LoginLoopback, InvisibleSendsStatusZeroZeroZeroTwelve) {
  rig.session->SetCookie("none");
  LoginForm form = rig.Form(ConnectionMode::kYmsg);
  form.invisible = true;
  rig.session->PressLogin(form);
  ASSERT_TRUE(WaitFor([&] { return !rig.dispatcher.rooms_entered.empty(); }));
  // Every outgoing service 84 packet is checked, and at least one has to be seen.
  bool seen = false;
  for (const auto& p : rig.raw_out) {
    const auto h = ParseYmsgHeader(p);
    if (h && h->service == 84) {
      seen = true;
      EXPECT_EQ(h->status, std::string("\x00\x00\x00\x0C", 4));
    }
  }
  EXPECT_TRUE(seen);
}

// An error on the connection, then its close: the session ends with the
// connection, so the next DHTML login completes with the server's reply.
TEST(LoginAfterAnError, DhtmlLoginAfterAnErrorAndTheCloseLogsInAgain) {
  // Runs only directly, without the proxy variant.
  Rig rig;
  ASSERT_TRUE(rig.Start(false));
  QSignalSpy cookie(rig.session.get(), &LoginSession::CookieLoginFinished);
  rig.session->PressLogin(rig.Form(ConnectionMode::kDhtml));
  // The cookie result isn't checked here; the next press returning kConnecting shows it succeeded.
  ASSERT_TRUE(cookie.wait(15000));
  ASSERT_EQ(rig.session->PressLogin(rig.Form(ConnectionMode::kDhtml)), LoginSession::PressResult::kConnecting);
  ASSERT_TRUE(WaitFor([&] { return rig.dispatcher.rooms_entered.size() == 1; }));
  ASSERT_FALSE(rig.connections->session().empty());

  QTcpSocket& dhtml = rig.connections->dhtml();
  // The error signal is emitted by hand to mimic a socket error before abort closes the socket;
  // the session id must be empty at once, with no event loop turn between.
  emit dhtml.errorOccurred(QAbstractSocket::NetworkError);
  dhtml.abort();
  EXPECT_TRUE(rig.connections->session().empty());

  // The cookie from the first login is reused, so this press connects at once.
  ASSERT_EQ(rig.session->PressLogin(rig.Form(ConnectionMode::kDhtml)), LoginSession::PressResult::kConnecting);
  ASSERT_TRUE(WaitFor([&] { return rig.dispatcher.rooms_entered.size() == 2; }))
      << "chat: " << (rig.view.chat.empty() ? "" : rig.view.chat.back());
  EXPECT_FALSE(rig.connections->session().empty());
}

// Names the two instances Direct and ThroughTinyproxy in the test output.
INSTANTIATE_TEST_SUITE_P(DirectAndThroughTinyproxy, LoginLoopback, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThroughTinyproxy" : "Direct"; });

}  // namespace
}  // namespace zorbit
