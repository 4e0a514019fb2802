// The bundled server's room lists: the directory on its web port read with
// the client's own parsers, invitations relayed between bare clients of
// both chat ports, and a created room entered and then listed.
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bare_ymsg_client.h"
#include "devserver/dev_server.h"
#include "platform/http/http_answer.h"
#include "presence/room_lists/room_directory.h"
#include "protocol/packet_builders.h"
#include "support/event_wait.h"

namespace zorbit::devserver {
namespace {

using test_client::BareClient;
using test_client::Packet;

// Each test gets a server on free ports with the accounts "amy" and "bob", both with password
// "pw". The helpers read the web port and log bare clients in.
class RoomListsServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DevServerOptions options = AnyFreePorts();
    ASSERT_TRUE(server_.Start(options));
    server_.accounts().Add("amy", "pw");
    server_.accounts().Add("bob", "pw");
  }

  // The body of a GET of `target`, read with the client's answer reader;
  // `status` gets the status.
  std::string Get(const std::string& target, int* status = nullptr) {
    // Each GET uses a fresh connection and an HTTP/1.0 request.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server_.web_port());
    EXPECT_TRUE(WaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    const std::string request = "GET " + target + " HTTP/1.0\r\nHost: x\r\n\r\n";
    socket.write(request.data(), static_cast<qint64>(request.size()));
    HttpAnswerReader reader;
    // Each chunk read is fed to the answer reader until it has a complete answer or the socket
    // closes. If the wait ends still needing more, Finish tells the reader that no further bytes
    // will come.
    EXPECT_TRUE(WaitFor([&] {
      const QByteArray bytes = socket.readAll();
      reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      return reader.state() != HttpAnswerState::kNeedsMore || socket.state() == QAbstractSocket::UnconnectedState;
    }));
    if (reader.state() == HttpAnswerState::kNeedsMore) reader.Finish();
    if (status) *status = reader.status();
    return reader.body();
  }
  // Fetches one category's feed, with .rmcat set to the category, and parses it with the client's
  // ParseRoomList.
  std::vector<DirectoryEntry> Rooms(const std::string& category) {
    return ParseRoomList(Get("/c/roomlist/feed.html?.rmcat=" + category + "&chat_client=Voice"));
  }
  // The port argument chooses between the messenger and dhtml ports; every login uses the password
  // "pw".
  std::unique_ptr<BareClient> LoggedIn(ChatPort port, const std::string& id) {
    auto c = std::make_unique<BareClient>(port == ChatPort::kMessenger ? server_.messenger_port()
                                                                       : server_.dhtml_port(),
                                          port);
    EXPECT_TRUE(c->Login(id, "pw"));
    return c;
  }

  DevServer server_;
};

TEST_F(RoomListsServerTest, TheDirectoryListsTheServersRoomsWithTheirPopulations) {
  const auto categories = ParseRoomCategories(Get("/c/roomlist/catfeed.html"));
  std::vector<std::string> texts;
  for (const auto& c : categories) texts.push_back(c.text);
  // The texts are compared exactly as the parser returns them, with their leading characters and
  // ids included.
  EXPECT_EQ(texts, (std::vector<std::string>{" 1600000001:Zorbit", "|_ 1600000002:Hangouts",
                                             "|_ 1600000003:Rough Rooms", " 1600000009:User Rooms"}));

  const auto hangouts = Rooms("1600000002");
  std::vector<std::string> joins;
  for (const auto& r : hangouts) joins.push_back(r.join);
  // The entry with an empty join at index 3 is the "Private Rooms..." heading checked on the next
  // line.
  EXPECT_EQ(joins, (std::vector<std::string>{"Chat Central:1", "Zorbit Lounge:1", "Packed House:1", "",
                                             "Back Room:1"}));
  EXPECT_EQ(hangouts[3].text, "Private Rooms...");
  // The lounge's resident is counted; a client entering is counted too.
  EXPECT_NE(hangouts[1].text.find("( Users: 1 V Users: 0)"), std::string::npos) << hangouts[1].text;
  auto amy = LoggedIn(ChatPort::kMessenger, "amy");
  ASSERT_TRUE(amy->Enter("Zorbit Lounge:1"));
  EXPECT_NE(Rooms("1600000002")[1].text.find("( Users: 2 V Users: 0)"), std::string::npos);
  // A second instance shows up once somebody opened it.
  ASSERT_TRUE(amy->Enter("Chat Central:2"));
  const auto after = Rooms("1600000002");
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[1].join, "Chat Central:2");

  int status = 0;
  // An unknown category gets status 404 and an empty body.
  EXPECT_TRUE(Get("/c/roomlist/feed.html?.rmcat=nope", &status).empty());
  EXPECT_EQ(status, 404);
}

TEST_F(RoomListsServerTest, InvitationsReachTheInviteeOnEitherPortFromTheLoggedInId) {
  auto amy = LoggedIn(ChatPort::kMessenger, "amy");
  auto bob_messenger = LoggedIn(ChatPort::kMessenger, "bob");
  // bob is logged in on both ports at once, so the invite must reach two connections.
  auto bob_dhtml = LoggedIn(ChatPort::kDhtml, "bob");
  // Amy claims to be somebody else in key 1; the server names her.
  amy->Write(BuildRoomInvite(PacketContext{ConnectionMode::kYmsg, "mallory", {}}, "BOB", "Zorbit Lounge:1"));
  // Each of bob's connections must get service 157, with the room in key 104, "amy" rather than
  // "mallory" in key 119, and key 117 empty.
  for (BareClient* bob : {bob_messenger.get(), bob_dhtml.get()}) {
    const Packet* invite = bob->WaitForPacket([](const Packet& p) { return p.service == 157; });
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->Get("104"), "Zorbit Lounge:1");
    EXPECT_EQ(invite->Get("119"), "amy");
    EXPECT_EQ(invite->Get("117"), "");
  }
  // The inviter receives no copy of her own invite.
  EXPECT_TRUE(amy->Of(157).empty());
  // InjectInvite returns 0 when the invitee has no connection.
  EXPECT_EQ(server_.room_lists().InjectInvite("nobody", "amy", "X:1", ""), 0);
}

TEST_F(RoomListsServerTest, ACreatedRoomIsEnteredAndListed) {
  auto amy = LoggedIn(ChatPort::kDhtml, "amy");
  amy->Write(BuildCreateRoom(PacketContext{ConnectionMode::kDhtml, "amy", {}}, "1600000002", "amy's Room",
                             "Welcome to my room", true));
  // The wait takes the first service-152 packet that carries key 126.
  const Packet* entered =
      amy->WaitForPacket([](const Packet& p) { return p.service == 152 && p.Has("126"); });
  ASSERT_NE(entered, nullptr);
  // The created room's name gets the instance suffix ":1".
  EXPECT_EQ(entered->Get("104"), "amy's Room:1");
  EXPECT_EQ(entered->Get("105"), "Welcome to my room");
  const auto rooms = Rooms("1600000002");
  ASSERT_FALSE(rooms.empty());
  EXPECT_EQ(rooms.back().join, "amy's Room:1");  // in the private section
  // Unknown categories go to "User Rooms".
  auto bob = LoggedIn(ChatPort::kMessenger, "bob");
  // The category "x\ty" is unknown, so the room "Den" must land in the user rooms category.
  bob->Write(BuildCreateRoom(PacketContext{ConnectionMode::kYmsg, "bob", {}}, "x\ty", "Den", "hi", false));
  ASSERT_TRUE(bob->WaitForPacket([](const Packet& p) { return p.service == 152 && p.Get("104") == "Den:1"; }));
  const auto user_rooms = Rooms(std::string(kUserRoomsCategory));
  // Only "Den" is listed there, because amy's room went to the known category "1600000002".
  ASSERT_EQ(user_rooms.size(), 1u);
  EXPECT_EQ(user_rooms[0].join, "Den:1");
}

}  // namespace
}  // namespace zorbit::devserver
