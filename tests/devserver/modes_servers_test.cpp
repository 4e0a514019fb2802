// The bundled server's YCHT and CRVN servers: the YCHT occupant list read
// back with the client's own occupant walk, the YCHT login that takes only
// cookies the web login issued, the CRVN session bytes and commands seen
// by a bare client, and the account port's answers.
#include <gtest/gtest.h>

#include <QTcpSocket>

#include "devserver/crvn/crvn_server.h"
#include "devserver/dev_server.h"
#include "devserver/web_cookies.h"
#include "devserver/ycht/ycht_replies.h"
#include "presence/room/room_recorder.h"
#include "protocol/crvn_pairs.h"
#include "protocol/packet_frame.h"
#include "protocol/ycht_codec.h"
#include "support/event_wait.h"

namespace zorbit::testing {
namespace {

using devserver::Occupant;
using devserver::Room;

// Builds the room "Lobby:1" with topic "Welcome", holding the given ids in order as occupants that
// have only their id set. The tests pass it to the server's YCHT reply builders.
Room RoomOf(const std::vector<std::string>& ids) {
  Room room;
  room.name = "Lobby:1";
  room.topic = "Welcome";
  room.space = "1600326591";
  for (const std::string& id : ids) {
    Occupant who;
    who.id = id;
    room.occupants.push_back(who);
  }
  return room;
}

// The parameter is the list of occupant ids. The body uses the session, sender, view and state()
// that RoomTest provides.
class YchtOccupantsRoundTrip : public RoomTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

// The server builds the room-entered packet and the client session reads it back. The set
// comparison shows that every id was listed, and UserCount equal to the list size shows that none
// was counted twice. For example, {"ann", "me"} must give the set {ann, me} and a count of 2.
TEST_P(YchtOccupantsRoundTrip, TheClientsWalkListsEveryOccupantOnce) {
  sender.ctx.mode = ConnectionMode::kYcht;
  const std::vector<std::string>& ids = GetParam();
  session->HandleYchtRoom(devserver::ycht::BuildYchtRoomEntered(RoomOf(ids)));
  EXPECT_EQ(view.main(), std::set<std::string>(ids.begin(), ids.end()));
  EXPECT_EQ(state().UserCount, static_cast<int>(ids.size()));
  EXPECT_EQ(session->OwnRoom(), "Lobby:1");
  // The room topic reaches the chat as a write line carrying its style suffix.
  EXPECT_TRUE(view.ChatHas("write:Welcome|black,bold"));
}

// The cases are a lone occupant, two, five, and ids holding a digit and a space. The payload must
// carry "c 1" without splitting it.
INSTANTIATE_TEST_SUITE_P(Rooms, YchtOccupantsRoundTrip,
                         ::testing::Values(std::vector<std::string>{"me"}, std::vector<std::string>{"ann", "me"},
                                           std::vector<std::string>{"ann", "ben", "cy", "dee", "me"},
                                           std::vector<std::string>{"a", "b0", "c 1", "me"}));

// The room starts with only "me" in it, so the join of "ann" and her leave are the only changes
// the view can show.
TEST_F(RoomTest, YchtSingleJoinAndLeaveOfTheServerAreReadByTheClient) {
  sender.ctx.mode = ConnectionMode::kYcht;
  session->HandleYchtRoom(devserver::ycht::BuildYchtRoomEntered(RoomOf({"me"})));
  session->HandleYchtRoom(devserver::ycht::BuildYchtUserJoined(RoomOf({"me"}), "ann"));
  EXPECT_TRUE(view.main().count("ann"));
  session->HandleYchtUserLeft(devserver::ycht::BuildYchtUserLeft("ann"));
  EXPECT_FALSE(view.main().count("ann"));
}

// A bare socket speaking one protocol to the server.
class Bare {
 public:
  // Connecting does not block; Connected() waits until the socket reports the connected state.
  Bare(const QString& host, quint16 port) { socket_.connectToHost(host, port); }
  bool Connected() {
    return WaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; });
  }
  // Queues the bytes on the socket and returns without waiting for them to be written.
  void Send(const std::string& bytes) { socket_.write(bytes.data(), static_cast<qint64>(bytes.size())); }
  // The next whole packet, or "" when none comes.
  std::string Next(WireProtocol protocol) {
    // Appends everything read to in_ until the frame reader sees a whole packet or the peer
    // closes, giving up after 5000 ms. Bytes past the first packet stay in in_ for the next call.
    WaitFor([&] {
      const QByteArray data = socket_.readAll();
      in_.append(data.constData(), static_cast<std::size_t>(data.size()));
      return NextFrame(protocol, in_).status == FrameStatus::kWhole ||
             socket_.state() == QAbstractSocket::UnconnectedState;
    }, 5000);
    // The frame is checked again because the wait may have ended on a timeout or a close with only
    // part of a packet buffered. Such a partial packet stays in in_ and "" is returned.
    const Frame f = NextFrame(protocol, in_);
    if (f.status != FrameStatus::kWhole) return {};
    std::string packet = in_.substr(0, f.length);
    in_.erase(0, f.length);
    return packet;
  }
  bool Closed() {
    // Reads and discards incoming data while waiting up to 5000 ms for the server to drop the
    // connection. The result is true only if the socket became unconnected in time.
    return WaitFor([&] {
      socket_.readAll();
      return socket_.state() == QAbstractSocket::UnconnectedState;
    }, 5000);
  }

 private:
  QTcpSocket socket_;
  std::string in_;
};

// Each test gets a fresh server on free ports with the single added account "ann" with password
// "pw".
class ModesServers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start(devserver::AnyFreePorts()));
    server.accounts().Add("ann", "pw");
  }
  // Builds a cookie in the web login's form: the id goes in the l= field and the T token is
  // CookieToken of the id and password. Cookie("ann", "old") therefore carries a token for a
  // password the account does not have.
  std::string Cookie(const std::string& id, const std::string& password) {
    return "Y=v=1&n=x&l=" + id + "/o; T=z=" + devserver::CookieToken(id, password) + "&a=QAE";
  }
  devserver::DevServer server;
};

struct CookieCase {
  const char* name;
  std::string cookie;
  bool accepted;
};

TEST_F(ModesServers, YchtLoginTakesOnlyCookiesTheWebLoginIssued) {
  const CookieCase cases[] = {
      {"Issued", Cookie("ann", "pw"), true},
      {"OldPassword", Cookie("ann", "old"), false},
      {"AnotherId", Cookie("demo", "demo"), false},
      {"Garbage", "hello", false},
      {"Empty", "", false},
  };
  // Each case opens its own connection, since a refused login ends with the server closing it.
  for (const CookieCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bare client(QStringLiteral("127.0.0.2"), server.ycht_port1());
    ASSERT_TRUE(client.Connected());
    // Every login names "ann" and only the cookie changes. "AnotherId" fails because its cookie
    // was made for "demo", not for the id being logged in.
    client.Send(BuildYchtLogin("ann", c.cookie));
    const auto reply = ParseYchtHeader(client.Next(WireProtocol::kYcht));
    ASSERT_TRUE(reply);
    // The reply command is 1 when the cookie is accepted and 2 when it is refused. A refused
    // client must then see the connection close.
    EXPECT_EQ(reply->command, c.accepted ? 1u : 2u);
    if (!c.accepted) {
      EXPECT_TRUE(client.Closed());
      continue;
    }
    // A second login is ignored; the join comes back as the room.
    client.Send(BuildYchtLogin("ann", c.cookie));
    client.Send(BuildYchtJoinRoom("Lobby:1"));
    // Next returns the first whole packet, so any reply to the repeated login would show up here
    // and fail the command check.
    const std::string entered = client.Next(WireProtocol::kYcht);
    ASSERT_TRUE(ParseYchtHeader(entered));
    EXPECT_EQ(ParseYchtHeader(entered)->command, 17u);
    // The first payload field of the room-entered packet is the room name.
    EXPECT_EQ(SplitYchtPayload(YchtPayload(entered)).front(), "Lobby:1");
  }
}

TEST_F(ModesServers, CrvnChatCarriesTheSessionBytesAndAnswersTheCommandsTheClientReads) {
  Bare client(QStringLiteral("127.0.0.1"), server.crvn_chat_port());
  ASSERT_TRUE(client.Connected());
  client.Send(BuildCrvnLogin("ann", "pw", "Lobby:1"));
  // The login draws two packets in this order: a notice whose header carries the session bytes,
  // then the room-entered packet.
  const std::string notice = client.Next(WireProtocol::kCrvn);
  const std::string entered = client.Next(WireProtocol::kCrvn);
  ASSERT_TRUE(ParseCrvnHeader(notice) && ParseCrvnHeader(entered));
  // The notice's session bytes are kept, and the entered packet and every reply below must echo
  // them.
  const std::string session = ParseCrvnHeader(notice)->session;
  EXPECT_NE(session, std::string(4, '\0'));
  EXPECT_EQ(ParseCrvnHeader(entered)->session, session);
  EXPECT_EQ(ParseCrvnHeader(entered)->command, 49);
  EXPECT_EQ(CrvnPacketField(entered, "104"), "Lobby:1");
  EXPECT_EQ(CrvnPacketField(entered, "257"), "ann");

  // The context takes its session from the notice, so the requests built below carry it the way
  // the client's builders would.
  PacketContext ctx{ConnectionMode::kCrvn, "ann", {}};
  ctx.session.TakeFromCrvn(notice);
  // Each request is paired with the command its reply must carry, and with one key and value that
  // the client reads from that reply.
  const struct {
    std::string request;
    int command;
    const char* key;
    std::string value;
  } asks[] = {
      {BuildUserLocationRequest(ctx, "ann"), 64, "104", "Lobby:1"},
      {BuildServerStatsRequest(ctx), 172, "305", "1"},
      {BuildAdminMessage(ctx, "ann"), 160, "47", "127.0.0.1"},
      {BuildRoomListRequest(ctx), 67, "41", "Zorbit Lounge:1,Corvane Cafe:1"},
  };
  for (const auto& a : asks) {
    client.Send(a.request);
    // Replies are read one at a time in request order. A missing reply makes Next return "", so
    // the header parse fails and the assertion reports the command.
    const std::string reply = client.Next(WireProtocol::kCrvn);
    ASSERT_TRUE(ParseCrvnHeader(reply)) << a.command;
    EXPECT_EQ(ParseCrvnHeader(reply)->command, a.command);
    EXPECT_EQ(ParseCrvnHeader(reply)->session, session);
    EXPECT_EQ(CrvnPacketField(reply, a.key), a.value) << a.command;
  }
}

TEST_F(ModesServers, CrvnWrongPasswordGetsANoticeAndTheConnectionCloses) {
  Bare client(QStringLiteral("127.0.0.1"), server.crvn_chat_port());
  ASSERT_TRUE(client.Connected());
  client.Send(BuildCrvnLogin("ann", "wrong", "Lobby:1"));
  const std::string notice = client.Next(WireProtocol::kCrvn);
  // A wrong password still draws a notice, with the error text in key 41, before the server closes
  // the connection.
  EXPECT_EQ(CrvnPacketField(notice, "41"), "Invalid user name or password.");
  EXPECT_TRUE(client.Closed());
}

struct AccountCase {
  const char* name;
  std::string request;
  std::string answer;
};

// The cases run in order against one server, so state carries over. Create makes bob, CreateTaken
// then finds the name in use, ChangeWrongOld leaves "b1" in place, and Change turns it into "b2".
TEST_F(ModesServers, AccountPortAnswersWithKey100AndClosesAtOnce) {
  CrvnAccount bob;
  bob.user_name = "bob";
  bob.password = "b1";
  // This account has only a password, so its user name stays empty.
  CrvnAccount nameless;
  nameless.password = "x";
  const AccountCase cases[] = {
      {"Create", BuildCrvnCreateAccount(bob), "OK Account Created"},
      {"CreateTaken", BuildCrvnCreateAccount(bob), "NOT OK User name taken"},
      {"CreateNameless", BuildCrvnCreateAccount(nameless), "NOT OK Invalid user name or password"},
      {"ChangeWrongOld", BuildCrvnChangePassword("bob", "nope", "b2"), "NOT OK Wrong password"},
      {"Change", BuildCrvnChangePassword("bob", "b1", "b2"), "OK Password Changed"},
      {"ChangeUnknown", BuildCrvnChangePassword("nobody", "a", "b"), "NOT OK Wrong password"},
      {"NotCrvn", "GET / HTTP/1.0\r\n\r\n", "NOT OK Bad request"},
  };
  for (const AccountCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case connects anew, because the account port closes after every answer.
    Bare client(QStringLiteral("127.0.0.1"), server.crvn_account_port());
    ASSERT_TRUE(client.Connected());
    client.Send(c.request);
    EXPECT_EQ(CrvnPacketField(client.Next(WireProtocol::kCrvn), "100"), c.answer);
    EXPECT_TRUE(client.Closed());
  }
  // The password moved only through the "Change" case: from "b1" to "b2".
  EXPECT_EQ(server.accounts().PasswordOf("bob"), std::optional<std::string>("b2"));
}

}  // namespace
}  // namespace zorbit::testing
