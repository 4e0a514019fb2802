// The login conversation against recording ports: the "Login" steps per
// mode, the YMSG challenge / response, the packets that complete a login,
// and refused logins.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "login_recorders.h"
#include "protocol/cryptlib/thornfield.h"
#include "protocol/login/login_refused.h"
#include "protocol/login/login_session.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::RecordingLoginConnection;
using testing::RecordingLoginView;

// Builds a YMSG packet with the given service and session bytes, status zero and the pairs in the
// order given.
std::string Packet(int service, std::string_view session,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  YmsgWriter w(kV12, static_cast<YmsgService>(service), kStatusZero, session);
  for (const auto& [k, v] : pairs) w.Pair(k, v);
  return w.Finish();
}

struct LoginSessionTest : ::testing::Test {
  RecordingLoginConnection connection;
  RecordingLoginView view;
  testing::TempDir dir;
  // Declared after the connection and view it holds references to, so both are built before it and
  // outlive it.
  LoginSession session{connection, view};

  void SetUp() override {
    session.SetLibraryFolder(dir.path());
    // A short join delay keeps the timer-driven join tests quick.
    session.SetJoinDelayMs(20);
    // Nothing listens here: a web login started by a test fails at once.
    session.SetWebLoginTarget({"127.0.0.1", "1", {}, 2000});
  }

  LoginForm Form(ConnectionMode mode) {
    LoginForm f;
    f.name = "Some_User";
    f.room = "Lobby:1";
    f.password = "pw";
    f.mode = mode;
    return f;
  }
};

// With any cookie set, each mode connects without a web login.
TEST_F(LoginSessionTest, LoginWithACookieConnectsAtOnceAndClosesTheDialog) {
  for (ConnectionMode mode : {ConnectionMode::kYmsg, ConnectionMode::kDhtml, ConnectionMode::kYcht}) {
    session.SetCookie("B=x; Y=v=1; T=z=2; Y=v=1;");
    EXPECT_EQ(session.PressLogin(Form(mode)), LoginSession::PressResult::kConnecting);
    ASSERT_FALSE(connection.connects.empty());
    const auto& call = connection.connects.back();
    EXPECT_EQ(call.mode, mode);
    // The id is lowercased for YMSG and DHTML but kept as typed for YCHT, so Some_User becomes
    // some_user except in YCHT.
    EXPECT_EQ(call.request.own_id, mode == ConnectionMode::kYcht ? "Some_User" : "some_user");
    EXPECT_EQ(call.request.cookie, "B=x; Y=v=1; T=z=2; Y=v=1;");
    EXPECT_EQ(call.request.room, "Lobby:1");
    EXPECT_EQ(view.caption, "Zorbit - Some_User You Are In: Lobby:1");
    EXPECT_EQ(view.exp_details, "B=x; Y=v=1; T=z=2; Y=v=1;");
    EXPECT_FALSE(session.WebLoginRunning());
  }
  // Three presses, one per mode, give three dialog closes and three PrepareLogin calls.
  EXPECT_EQ(view.dialog_closed, 3);
  EXPECT_EQ(connection.prepared, 3);
}

TEST_F(LoginSessionTest, WithoutACookieDhtmlWaitsForTheWebLoginAndYmsgGoesOn) {
  EXPECT_EQ(session.PressLogin(Form(ConnectionMode::kDhtml)), LoginSession::PressResult::kWaitingForCookie);
  EXPECT_TRUE(connection.connects.empty());
  EXPECT_EQ(view.dialog_closed, 0);
  // The cookie window gets the lowercased id even though no connection is made.
  EXPECT_EQ(view.cookie_window_id, "some_user");
  QSignalSpy done(&session, &LoginSession::CookieLoginFinished);
  ASSERT_TRUE(done.wait(15000));
  // Nothing listens on loopback port 1, so the web login fails and the flag is false.
  EXPECT_FALSE(done.front().front().toBool());
  EXPECT_TRUE(view.ChatHas("Authentication Failed - Invalid Password / ID!"));
  EXPECT_EQ(view.cookie_status, "Cookie Failed, Check Password!");

  // YMSG does not wait for the cookie: it connects while a second web login runs, so this is the
  // only connect recorded.
  EXPECT_EQ(session.PressLogin(Form(ConnectionMode::kYmsg)), LoginSession::PressResult::kConnecting);
  EXPECT_EQ(connection.connects.size(), 1u);
  ASSERT_TRUE(done.wait(15000));  // let the second web login end before teardown
}

// CRVN connects at once and carries the plain password in its request.
TEST_F(LoginSessionTest, CrvnNeverStartsTheWebLogin) {
  EXPECT_EQ(session.PressLogin(Form(ConnectionMode::kCrvn)), LoginSession::PressResult::kConnecting);
  EXPECT_FALSE(session.WebLoginRunning());
  EXPECT_EQ(connection.connects.back().request.password, "pw");
}

// Runs once visible and once invisible; only the header status of the answer should change between
// the two.
TEST_F(LoginSessionTest, ChallengeAnswerCarriesTheLibraryResultsAndStatus) {
  for (bool invisible : {false, true}) {
    connection.raw.clear();
    session.SetCookie("B=x; Y=v=1;");
    LoginForm form = Form(ConnectionMode::kYmsg);
    form.invisible = invisible;
    session.PressLogin(form);
    // Arbitrary session bytes, checked to come back unchanged in the answer's header.
    const std::string session_bytes("\x11\x22\x33\x44", 4);
    // Feeds a challenge packet as if the server had sent it; the session must answer at once.
    session.OnLoginAnswer(Packet(87, session_bytes, {{"1", "some_user"}, {"94", "CHAL"}}));
    ASSERT_EQ(connection.raw.size(), 1u);
    const std::string& response = connection.raw.front();
    const auto header = ParseYmsgHeader(response);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->service, 84);
    EXPECT_EQ(header->session, session_bytes);
    EXPECT_EQ(header->status, invisible ? std::string("\x00\x00\x00\x0C", 4) : std::string("\x5A\x55\xAA\x55", 4));
    const std::string payload = YmsgPrefixedPayload(response);
    // The expected values come from the same library call on id, password and challenge, so this
    // checks the wiring, not the algorithm.
    const auto want = cryptlib::ComputeThornfield("some_user", "pw", "CHAL");
    EXPECT_EQ(FindField(payload, "6"), want.result1);
    EXPECT_EQ(FindField(payload, "96"), want.result2);
    EXPECT_EQ(FindField(payload, "135"), "6, 0, 0, 1643");
    // Answering the challenge stores no session id yet.
    EXPECT_TRUE(connection.session.empty());
    EXPECT_TRUE(connection.sent.empty());  // straight to the socket, not SendPacket
  }
}

// No case holds a usable challenge: a packet without key 94, a bare four-byte prefix, nothing at
// all, and three stray bytes.
TEST_F(LoginSessionTest, ChallengeWithoutKey94OrCutShortStillAnswersWithoutCrashing) {
  session.SetCookie("c");
  session.PressLogin(Form(ConnectionMode::kYmsg));
  const std::string cases[] = {Packet(87, std::string(4, '\1'), {{"1", "x"}}), "YMSG", "", std::string(3, '\xC0')};
  for (const auto& answer : cases) {
    connection.raw.clear();
    session.OnLoginAnswer(answer);
    ASSERT_EQ(connection.raw.size(), 1u);
    const std::string payload = YmsgPrefixedPayload(connection.raw.front());
    // Computed from an empty challenge: the server refuses it.
    EXPECT_EQ(FindField(payload, "6"), cryptlib::ComputeThornfield("some_user", "pw", "").result1);
  }
}

// The first service 1 packet completes the login: it stores the packet's session bytes, sends one
// service 150 packet carrying them and reports success, and the room join follows on a timer.
TEST_F(LoginSessionTest, FirstServiceOneCompletesTheLoginAndJoinsASecondLater) {
  session.SetCookie("c");
  session.PressLogin(Form(ConnectionMode::kYmsg));
  const std::string sid("\x01\x02\x03\x04", 4);
  EXPECT_TRUE(session.OnBuddiesOnline(Packet(1, sid, {{"0", "some_user"}})));
  EXPECT_EQ(connection.session.bytes(), sid);
  ASSERT_EQ(connection.sent.size(), 1u);
  EXPECT_EQ(ParseYmsgHeader(connection.sent[0])->service, 150);
  // Bytes 16 to 19 of the outgoing packet hold the session id, so the id just stored is reused
  // there.
  EXPECT_EQ(connection.sent[0].substr(16, 4), sid);
  EXPECT_EQ(view.status.back(), "Successful Login To Messenger Server....");
  EXPECT_EQ(view.sounds, 1);
  // The join waits for its timer.
  EXPECT_TRUE(connection.joins.empty());
  EXPECT_TRUE(session.JoinPending());
  // A second service 1 is only a buddy list.
  EXPECT_FALSE(session.OnBuddiesOnline(Packet(1, std::string(4, '\x09'), {})));
  QSignalSpy joined(&session, &LoginSession::StartRoomRequested);
  // The 20 ms join timer set in SetUp fires during this wait.
  ASSERT_TRUE(joined.wait(15000));
  EXPECT_FALSE(session.JoinPending());
  ASSERT_EQ(connection.joins.size(), 1u);
  EXPECT_EQ(connection.joins[0], "Lobby:1");
  EXPECT_EQ(connection.session.bytes(), sid);
}

// The session keeps the last three bytes of the reply's session and puts 0x5C first, so 11 22 33
// 44 becomes 5C 22 33 44.
TEST_F(LoginSessionTest, DhtmlLoginReplyKeepsThreeSessionBytes) {
  session.SetCookie("c");
  session.PressLogin(Form(ConnectionMode::kDhtml));
  EXPECT_TRUE(session.OnWebLoginReply(Packet(30, std::string("\x11\x22\x33\x44", 4), {{"0", "a"}})));
  EXPECT_EQ(connection.session.Field(), std::string("\x5C\x22\x33\x44", 4));
  ASSERT_EQ(connection.sent.size(), 1u);
  EXPECT_EQ(FindField(YmsgPrefixedPayload(connection.sent[0]), "6"), "abcde");
  // A packet too short to hold a session completes nothing.
  connection.session.Clear();
  // Four bytes are too short to hold a session, so nothing is completed and the cleared id stays
  // empty.
  EXPECT_FALSE(session.OnWebLoginReply("YMSG"));
  EXPECT_TRUE(connection.session.empty());
}

TEST(LoginRefusal, ReadsLockedWrongPasswordAndSilentRefusals) {
  const std::string header(20, 'h');
  struct Case {
    std::string packet;
    LoginRefusal::Kind kind;
    std::string url;
  };
  const std::string sep(kFieldSep);
  // Text starting with http, in any case, after the first 23 bytes marks a locked account, with
  // the URL taken from between the first and second separators, or left empty without one. A 66 3
  // payload means a wrong password, but one with a further 20 pair is a silent refusal; short or
  // unmatched packets fall back to incorrect password.
  const Case cases[] = {
      {header + "123" + "HTTP://unlock" + sep + "http://y/unlock?a=1" + sep + "x", LoginRefusal::Kind::kUnlockPage,
       "http://y/unlock?a=1"},
      {header + "123http-no-separator", LoginRefusal::Kind::kUnlockPage, ""},
      {header + "66" + sep + "3" + sep, LoginRefusal::Kind::kIncorrectPassword, ""},
      {header + "66" + sep + "3" + sep + "20" + sep + "why" + sep, LoginRefusal::Kind::kNothing, ""},
      {"", LoginRefusal::Kind::kIncorrectPassword, ""},
      {std::string(22, 'x'), LoginRefusal::Kind::kIncorrectPassword, ""},  // shorter than 23 bytes
      {std::string(23, 'x'), LoginRefusal::Kind::kIncorrectPassword, ""},
  };
  for (const auto& c : cases) {
    const LoginRefusal r = ReadLoginRefusal(c.packet);
    EXPECT_EQ(r.kind, c.kind) << c.packet;
    EXPECT_EQ(r.url, c.url) << c.packet;
  }
}

// Through the session, a short packet puts the password message in both chat and status, and an
// unlock packet opens the page and writes one red chat line.
TEST_F(LoginSessionTest, RefusedLoginShowsIncorrectPasswordOrTheUnlockPage) {
  session.OnLoginRefused("short");
  EXPECT_TRUE(view.ChatHas("Incorrect Password/Error?!"));
  EXPECT_EQ(view.status.back(), "Incorrect Password/Error?!");
  const std::string sep(kFieldSep);
  session.OnLoginRefused(std::string(23, 'h') + "http" + sep + "http://unlock/" + sep);
  EXPECT_EQ(view.unlock_url, "http://unlock/");
  EXPECT_TRUE(view.ChatHas("Your account has been locked, now launching Yahoo's Unlocker Page.. http://unlock/"));
  EXPECT_EQ(view.red_lines, 1);
}

// NameChanged clears the cookie; ResetCookie clears it too, tells the view, refills the cookie
// window from the form and takes the room from it.
TEST_F(LoginSessionTest, ResetCookieAndNameChangeEmptyTheCookie) {
  session.SetCookie("c");
  session.NameChanged();
  EXPECT_EQ(session.cookie(), "");
  session.SetCookie("c");
  session.ResetCookie(Form(ConnectionMode::kDhtml));
  EXPECT_EQ(session.cookie(), "");
  EXPECT_EQ(view.stored_cookie, "");
  EXPECT_EQ(view.cookie_window_id, "some_user");
  EXPECT_EQ(view.cookie_window_password, "pw");
  EXPECT_EQ(session.current_room(), "Lobby:1");
}

}  // namespace
}  // namespace zorbit
