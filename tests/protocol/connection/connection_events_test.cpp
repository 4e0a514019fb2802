// Connecting, connected, disconnect and error events with their texts, the
// first packet of each mode, the send path and Disconnect.
#include <gtest/gtest.h>

#include "connection_support.h"
#include "protocol/connection/connection_texts.h"

namespace zorbit::testing {
namespace {

using M = ConnectionMode;

// One row per mode: the status text shown while connecting, whether the login goes out through
// SendPacket (so it is counted and logged), and whether the status bar fades to the scheme colour
// once connected.
struct FirstPacketCase {
  M mode;
  const char* connecting_text;
  bool counted;      // sent with SendPacket (counted and logged)
  bool scheme_fade;  // the status bar fades to the scheme colour
};

// Each instantiation runs the same connect check against one FirstPacketCase row.
class FirstPacketTest : public ::testing::TestWithParam<FirstPacketCase> {};

// Connects to a ScriptedPeer on the local host, waits until the peer holds exactly the mode's
// login bytes, then checks the state, the view's texts and events, and the byte counters.
TEST_P(FirstPacketTest, ConnectedSendsTheModesLoginAndShowsItsText) {
  const FirstPacketCase c = GetParam();
  RecordingView view;
  RecordingSink sink;
  PacketLog log;
  std::vector<std::string> logged;
  // Collects every chunk the log publishes, so the uncounted modes can be shown to bypass the log
  // entirely.
  log.Subscribe([&](std::string_view b, PacketDirection) { logged.emplace_back(b); });
  ScriptedPeer peer;
  ConnectionManager conn(view, sink, log, AllOn(peer.port()));
  conn.Connect(c.mode, LoginDetails{"me", "pw", "ck", "Lobby"});
  // Checked straight after Connect returns, with no wait, so the attempt line must be written
  // synchronously before any socket event.
  EXPECT_EQ(view.lines, std::vector<std::string>{"Attempting Connection With: 127.0.0.1 On Port: " +
                                                 std::to_string(peer.port())});
  ASSERT_TRUE(peer.WaitForClient());
  const std::string expected = BuildConnectLogin(c.mode, "me", "pw", "ck", "Lobby");
  // Waits for the login's full length; the equality on the next line then also rules out any extra
  // bytes sent after it.
  ASSERT_TRUE(peer.WaitForReceived(expected.size()));
  EXPECT_EQ(peer.received(), expected);
  EXPECT_EQ(view.statuses, std::vector<std::string>{c.connecting_text});
  // After the first packet the manager sits in kLoginSent; only a reply moves it on (see the YMSG
  // login test in the reading tests).
  EXPECT_EQ(conn.conn_state(), ConnectionManager::kLoginSent);
  EXPECT_EQ(view.friends_cleared, 1);
  // Compared as a whole vector, so the order matters: colour, then ticker, then the optional
  // scheme fade.
  std::vector<std::string> events{"colour FFFF00", "ticker on"};
  if (c.scheme_fade) events.push_back("fade scheme 30");
  EXPECT_EQ(view.events, events);
  // For DHTML and YCHT the login goes out without SendPacket, so sent_bytes, the view's sent
  // figure and the log all stay at zero; for YMSG and CRVN they equal the login's size.
  EXPECT_EQ(conn.sent_bytes(), c.counted ? static_cast<std::int64_t>(expected.size()) : 0);
  EXPECT_EQ(view.sent, c.counted ? static_cast<std::int64_t>(expected.size()) : 0);
  EXPECT_EQ(logged, c.counted ? std::vector<std::string>{expected} : std::vector<std::string>{});
  EXPECT_TRUE(conn.AnySocketOpen());
  // Only the socket of the chosen mode is checked; AnySocketOpen above just needs one of them
  // open.
  EXPECT_TRUE(conn.socket(c.mode).state() == QAbstractSocket::ConnectedState);
}

// YMSG and DHTML share a connecting text; YMSG is the only mode without the scheme fade; YMSG and
// CRVN are the only counted modes.
INSTANTIATE_TEST_SUITE_P(
    Modes, FirstPacketTest,
    ::testing::Values(FirstPacketCase{M::kYmsg, "Connecting to Y!Messenger Serv", true, false},
                      FirstPacketCase{M::kDhtml, "Connecting to Y!Messenger Serv", false, true},
                      FirstPacketCase{M::kYcht, "Connecting to YCHT Serv", false, true},
                      FirstPacketCase{M::kCrvn, "Connecting to CRVN Serv", true, true}));

// The last ConnectionOptions field is true here, and the uh-oh sound is expected; the next test
// keeps the default options and expects silence.
TEST(Events, DisconnectByPeerReportsWithSoundFadeTextsAndLogoff) {
  Rig rig;
  rig.conn.SetOptions(ConnectionOptions{false, "", "", true});
  rig.Open(M::kDhtml);
  // A twenty-byte session gives the disconnect a chat session to log off from and then clear.
  rig.conn.session().TakeFromDhtmlLogin(std::string(20, '\x07'));
  const std::int64_t before = rig.conn.sent_bytes();
  // Clearing the events here leaves only the ones caused by the peer's close for the comparison
  // below.
  rig.view.events.clear();
  rig.peer.Close();
  // The peer's close reaches the manager only through the event loop, so the test waits for the
  // disconnect line before checking.
  ASSERT_TRUE(WaitUntil([&] { return rig.view.HasLine(conn_text::kDisconnectedLine); }));
  EXPECT_EQ(rig.view.sounds, std::vector<std::string>{"sounds/uhoh.wav"});
  // In this order: the ticker stops, the bar fades, and the room is left.
  EXPECT_EQ(rig.view.events,
            (std::vector<std::string>{"ticker off", "fade 808000 30", "not in room"}));
  EXPECT_EQ(rig.view.statuses.back(), "Disconnected!");
  EXPECT_TRUE(rig.conn.session().empty());
  // The chat logoff went through the send path (counted, nowhere to go).
  EXPECT_GT(rig.conn.sent_bytes(), before);
}

// Default options: the disconnect is still reported with its line, but without a sound.
TEST(Events, DisconnectWithoutMessageSoundsPlaysNothing) {
  Rig rig;
  rig.Open(M::kYcht);
  rig.peer.Close();
  ASSERT_TRUE(WaitUntil([&] { return rig.view.HasLine(conn_text::kDisconnectedLine); }));
  EXPECT_TRUE(rig.view.sounds.empty());
}

// SetClosing(true) before the peer closes makes the disconnect silent even with sounds on; the
// lines and statuses are copied first so that any addition shows up.
TEST(Events, DisconnectDuringShutdownProducesNoSoundAndNoMessage) {
  Rig rig;
  rig.conn.SetOptions(ConnectionOptions{false, "", "", true});
  rig.Open(M::kYcht);
  const auto lines = rig.view.lines;
  const auto statuses = rig.view.statuses;
  rig.conn.SetClosing(true);
  rig.peer.Close();
  // The disconnect event comes with the socket's change to unconnected.
  ASSERT_TRUE(WaitUntil([&] { return rig.conn.YCHT().state() == QAbstractSocket::UnconnectedState; }));
  // CloseSockets on an already unconnected socket must not report anything either.
  rig.conn.CloseSockets();
  EXPECT_TRUE(rig.view.sounds.empty());
  EXPECT_EQ(rig.view.lines, lines);
  EXPECT_EQ(rig.view.statuses, statuses);
}

TEST(Events, ErrorReportsOnceAndShowsTheLoginDialog) {
  quint16 closed_port = 0;
  {
    // Listening on port 0 gets a free port; the server is destroyed at the end of the block, so
    // the connect goes to a port with no listener.
    QTcpServer s;
    s.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    closed_port = s.serverPort();
  }
  RecordingView view;
  RecordingSink sink;
  PacketLog log;
  ConnectionManager conn(view, sink, log, AllOn(closed_port));
  conn.SetOptions(ConnectionOptions{false, "", "", true});
  // Only the name is given; the password, cookie and room are empty.
  conn.Connect(M::kYmsg, LoginDetails{"me", "", "", ""});
  // Waiting for both the dialog and the unconnected state means a second report caused by the
  // close would already have happened before the counts below.
  ASSERT_TRUE(WaitUntil([&] {
    return view.login_dialogs > 0 && conn.Ymsg().state() == QAbstractSocket::UnconnectedState;
  }));
  // Exactly one dialog, although the failed connect produces both an error and a change to
  // unconnected.
  EXPECT_EQ(view.login_dialogs, 1);
  EXPECT_EQ(view.sounds, std::vector<std::string>{"sounds/Error.wav"});
  EXPECT_EQ(view.statuses, std::vector<std::string>{"Error! 10061"});
  EXPECT_TRUE(view.HasLine(conn_text::kErrorLine));
  // The error line appears but the disconnect line does not: the close that follows an error is
  // not reported a second time.
  EXPECT_FALSE(view.HasLine(conn_text::kDisconnectedLine));
  EXPECT_NE(std::find(view.events.begin(), view.events.end(), "fade FF0000 30"), view.events.end());
}

TEST(Events, CloseAfterAnErrorReportsNothingMoreButEndsTheSessionAndTheRoom) {
  Rig rig;
  rig.Open(M::kDhtml);
  rig.conn.session().TakeFromDhtmlLogin(std::string(20, '\x07'));
  // An error on the open connection (one the peer's close does not cause),
  // then the close that follows it.
  emit rig.conn.dhtml().errorOccurred(QAbstractSocket::NetworkError);
  // Checked straight after the emit, so the error's report, including the login dialog, happens
  // within the emit.
  ASSERT_EQ(rig.view.login_dialogs, 1);
  // Events are cleared and lines copied here, so the close's own output can be told apart from the
  // error's.
  rig.view.events.clear();
  const auto lines = rig.view.lines;
  rig.peer.Close();
  ASSERT_TRUE(WaitUntil([&] { return rig.conn.dhtml().state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(rig.conn.session().empty());
  // The close still leaves the room and empties the session, but adds no ticker or fade events of
  // its own.
  EXPECT_EQ(rig.view.events, std::vector<std::string>{"not in room"});
  // Reported once, as the error.
  EXPECT_EQ(rig.view.lines, lines);
  // The status bar keeps the error's text; the close does not overwrite it.
  EXPECT_EQ(rig.view.statuses.back(), "Error! 10050");
  EXPECT_EQ(rig.view.login_dialogs, 1);
}

// With no socket open, SendPacket still counts the bytes, but the view's sent figure and the log
// do not move.
TEST(SendPath, WithNoSocketOpenOnlyTheByteCountGrows) {
  RecordingView view;
  RecordingSink sink;
  PacketLog log;
  int logged = 0;
  log.Subscribe([&](std::string_view, PacketDirection) { ++logged; });
  ConnectionManager conn(view, sink, log);
  conn.SendPacket("YMSG0123456789012345");
  EXPECT_EQ(conn.sent_bytes(), 20);
  EXPECT_EQ(view.sent, 0);
  EXPECT_EQ(logged, 0);
  // An empty packet adds nothing: the count stays at the 20 bytes of the first packet.
  conn.SendPacket("");  // a builder's "nothing"
  EXPECT_EQ(conn.sent_bytes(), 20);
}

TEST(SendPath, SendPacketWritesToTheActiveModesSocketCountsAndLogs) {
  Rig rig;
  std::vector<std::pair<std::string, PacketDirection>> logged;
  rig.log.Subscribe([&](std::string_view b, PacketDirection d) { logged.emplace_back(b, d); });
  rig.Open(M::kYcht);
  // The login's size marks where the ping's bytes begin in what the peer received.
  const std::size_t login = rig.peer.received().size();
  const std::string ping = BuildYchtChatPing();
  rig.conn.SendPacket(ping);
  ASSERT_TRUE(rig.peer.WaitForReceived(login + ping.size()));
  EXPECT_EQ(rig.peer.received().substr(login), ping);
  // The YCHT login is uncounted (see the first-packet rows), so the view's sent figure is the
  // ping's size alone.
  EXPECT_EQ(rig.view.sent, static_cast<std::int64_t>(ping.size()));
  // Exactly one log entry: the login bypassed the log, so the ping is the only outgoing entry.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].first, ping);
  EXPECT_EQ(logged[0].second, PacketDirection::kOutgoing);
}

// In YMSG mode a single SendKeepAlive sends two packets: the chat keep-alive first, then the
// messenger one.
TEST(SendPath, KeepAliveInYmsgModeSendsChatAndMessengerKeepAlives) {
  Rig rig;
  rig.Open(M::kYmsg);
  const std::size_t before = rig.peer.received().size();
  rig.conn.SendKeepAlive();
  // The expected bytes are built from the manager's own context, so they match whatever session
  // state it holds.
  const PacketContext ctx = rig.conn.Context();
  const std::string expected = BuildChatKeepAlive(ctx) + BuildMessengerKeepAlive(ctx);
  ASSERT_TRUE(rig.peer.WaitForReceived(before + expected.size()));
  EXPECT_EQ(rig.peer.received().substr(before), expected);
}

TEST(Disconnect, SendsLogoffClearsSessionAndClosesTheDhtmlAndYchtSockets) {
  Rig rig;
  rig.Open(M::kDhtml);
  // The YCHT and CRVN sockets are connected by hand to their own peers, so Disconnect can be seen
  // acting on each one separately.
  ScriptedPeer ycht_peer;
  ScriptedPeer crvn_peer;
  rig.conn.YCHT().connectToHost(QStringLiteral("127.0.0.1"), ycht_peer.port());
  ASSERT_TRUE(ycht_peer.WaitForClient());
  // The CRVN socket stays as it is.
  rig.conn.CRVN().connectToHost(QStringLiteral("127.0.0.1"), crvn_peer.port());
  ASSERT_TRUE(crvn_peer.WaitForClient());
  ASSERT_TRUE(WaitUntil([&] {
    return rig.conn.YCHT().state() == QAbstractSocket::ConnectedState &&
           rig.conn.CRVN().state() == QAbstractSocket::ConnectedState;
  }));
  rig.conn.session().TakeFromDhtmlLogin(std::string(20, '\x05'));
  // Built before Disconnect, while the session bytes are still in place, because Disconnect
  // empties them.
  const std::string logoff = BuildChatLogoff(rig.conn.Context());
  rig.conn.Disconnect();
  EXPECT_TRUE(rig.conn.session().empty());
  // The last bytes the server gets are the logoff. (On a busy machine the
  // login may still be arriving in front of it.)
  EXPECT_TRUE(WaitUntil([&] { return rig.peer.received().ends_with(logoff); })) << rig.peer.received().size();
  ASSERT_TRUE(WaitUntil([&] {
    return rig.conn.dhtml().state() == QAbstractSocket::UnconnectedState &&
           rig.conn.YCHT().state() == QAbstractSocket::UnconnectedState;
  }));
  // CRVN is still connected after Disconnect, while the DHTML and YCHT sockets above have closed.
  EXPECT_EQ(rig.conn.CRVN().state(), QAbstractSocket::ConnectedState);
}

TEST(Disconnect, TheLogoffLeavesTheRoomWithItsStatusText) {
  // Rows pair a mode with whether a session exists; the logoff is expected only when both the mode
  // has a chat logoff and a session is set.
  const struct {
    const char* name;
    M mode;
    bool session;
    bool logoff;  // the mode has a chat logoff and there is a session
  } cases[] = {
      {"YMSG", M::kYmsg, true, true},
      {"DHTML", M::kDhtml, true, true},
      {"YMSG without a session", M::kYmsg, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Rig for each row; SCOPED_TRACE labels any failure with the row's name.
    Rig rig;
    rig.Open(c.mode);
    if (c.session) rig.conn.session().TakeFromDhtmlLogin(std::string(20, '\x05'));
    // Built even for the row without a session; that row then checks that nothing at all was sent.
    const std::string logoff = BuildChatLogoff(rig.conn.Context());
    const std::size_t before = rig.peer.received().size();
    rig.view.events.clear();
    rig.view.statuses.clear();
    rig.conn.Disconnect();
    EXPECT_TRUE(rig.conn.session().empty());
    if (c.logoff) {
      ASSERT_TRUE(rig.peer.WaitForReceived(before + logoff.size()));
      EXPECT_EQ(rig.peer.received().substr(before), logoff);
      ASSERT_FALSE(rig.view.events.empty());
      EXPECT_EQ(rig.view.events.front(), "not in room");
      ASSERT_FALSE(rig.view.statuses.empty());
      // The logoff's first events and statuses are leaving the room and its text.
      EXPECT_EQ(rig.view.statuses.front(), "Left Chat Room..");
    } else {
      // Nothing went out before a packet sent after it.
      const std::string mark = "MARK";
      // One TCP stream keeps the order of bytes, so finding the marker right at `before` proves
      // Disconnect queued nothing in front of it.
      rig.conn.SendPacket(mark);
      ASSERT_TRUE(rig.peer.WaitForReceived(before + mark.size()));
      EXPECT_EQ(rig.peer.received().substr(before), mark);
      EXPECT_TRUE(rig.view.events.empty());
      EXPECT_TRUE(rig.view.statuses.empty());
    }
  }
}

// YCHT has no chat logoff: "Disconnect" sends nothing and closes the socket.
TEST(Disconnect, YchtSendsNothingAndClosesItsSocket) {
  Rig rig;
  rig.Open(M::kYcht);
  const std::size_t before = rig.peer.received().size();
  rig.view.statuses.clear();
  rig.conn.Disconnect();
  ASSERT_TRUE(WaitUntil([&] { return rig.conn.YCHT().state() == QAbstractSocket::UnconnectedState; }));
  // With the socket already unconnected, the peer's received size is unchanged: no logoff went
  // out.
  EXPECT_EQ(rig.peer.received().size(), before);
  // Every status is checked, since YCHT never leaves a chat room on Disconnect.
  for (const std::string& status : rig.view.statuses) EXPECT_NE(status, "Left Chat Room..");
}

TEST(Connect, ReconnectStartsAFreshStream) {
  Rig rig;
  rig.Open(M::kYcht);
  const std::string p = YchtPacket(65, "abc");
  // Twelve bytes of a YCHT packet leave an incomplete packet in pending input.
  rig.peer.Send(p.substr(0, 12), rig.view);
  EXPECT_FALSE(rig.conn.pending_input().empty());
  const auto lines = rig.view.lines.size();
  // Connecting again in the same mode discards that partial packet, so the new stream cannot be
  // joined to the old one's bytes.
  rig.conn.Connect(M::kYcht, LoginDetails{"me", "", "", ""});
  EXPECT_TRUE(rig.conn.pending_input().empty());
  // Closing the old socket to start again is not a disconnect to report.
  EXPECT_EQ(rig.view.lines.size(), lines + 1);
  EXPECT_FALSE(rig.view.HasLine(conn_text::kDisconnectedLine));
}

// Trace: "x" calls 1 and 2, and 2 removes itself; "y" calls only 1; 1 is then removed, and "z"
// calls nothing, giving {1, 2, 1}.
TEST(PacketLogTap, SubscribersGetEveryCallUntilTheyUnsubscribe) {
  PacketLog log;
  std::vector<int> calls;
  const int a = log.Subscribe([&](std::string_view, PacketDirection) { calls.push_back(1); });
  int b = 0;
  // The lambda captures b by reference, so it reads the id assigned here when it is later called.
  b = log.Subscribe([&](std::string_view, PacketDirection) {
    calls.push_back(2);
    log.Unsubscribe(b);  // a viewer closing while it is called
  });
  log.LogPacket("x", PacketDirection::kIncoming);
  log.LogPacket("y", PacketDirection::kIncoming);
  log.Unsubscribe(a);
  log.LogPacket("z", PacketDirection::kOutgoing);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
  EXPECT_FALSE(log.HasSubscribers());
}

}  // namespace
}  // namespace zorbit::testing
