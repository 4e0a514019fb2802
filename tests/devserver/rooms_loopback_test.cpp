// Rooms of the bundled server seen through the real client logic over
// loopback: the connections, the login, the dispatcher and the room
// session, headless, in YMSG and DHTML mode.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <algorithm>
#include <memory>
#include <string>

#include "../presence/recording_dispatch_view.h"
#include "../presence/room/room_recorder.h"
#include "../protocol/login/login_recorders.h"
#include "devserver/dev_server.h"
#include "devserver/room_seed.h"
#include "presence/room/room_session.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/login/connection_login_port.h"
#include "protocol/login/login_session.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

namespace seed = devserver::seed;
// Any id logs in with this password because StartServer sets it as the server's any_id_password,
// and every LoginForm built in Login carries it.
constexpr const char* kAnyIdPassword = "pw";

// One headless client: the pieces the main window assembles, with
// recorders where the windows would be.
class Client : public RoomSender {
 public:
  // Members are built in declaration order. The views, dispatcher_ and log_ come before
  // connections_, which comes before port_, which comes before login_, and view and lists_ come
  // before room_. So each constructor here receives objects that already exist.
  Client(const devserver::DevServer& server, const std::string& library_folder)
      : connections_(connection_view_, dispatcher_, log_, Servers(server)),
        port_(connections_, log_),
        login_(port_, login_view_),
        room_(view, *this, lists_) {
    login_.SetLibraryFolder(library_folder);
    // Web login goes to the dev server's own web port on loopback, so the DHTML cookie step never
    // leaves the machine.
    login_.SetWebLoginTarget({"127.0.0.1", std::to_string(server.web_port()), {}, 10000});
    login_.SetJoinDelayMs(10);
    AttachLoginSession(connections_, login_);
    // A start-room join from the login port goes through room_.RequestJoinRoom, so room_ sees it
    // like any other join it requested.
    port_.SetJoinRoom([this](const std::string& room) { room_.RequestJoinRoom(room); });

    // Each slot forwards its payload to login_ or room_. The room handlers get an explicit
    // std::string built from the string_view.
    dispatcher_.SetSlot(HandlerSlot::kBuddiesOnlineLogin, [this](std::string_view p) { login_.OnBuddiesOnline(p); });
    dispatcher_.SetSlot(HandlerSlot::kWebLogin, [this](std::string_view p) { login_.OnWebLoginReply(p); });
    dispatcher_.SetSlot(HandlerSlot::kLoginRefused, [this](std::string_view p) { login_.OnLoginRefused(p); });
    dispatcher_.SetSlot(HandlerSlot::kRoomEvent, [this](std::string_view p) { room_.HandleYmsgRoom(std::string(p)); });
    dispatcher_.SetSlot(HandlerSlot::kUserLeft, [this](std::string_view p) { room_.HandleYmsgUserLeft(std::string(p)); });
    dispatcher_.SetSlot(HandlerSlot::kGotoUserReply,
                        [this](std::string_view p) { room_.HandleYmsgGotoReply(std::string(p)); });

    RoomOptions options;
    // The knock timer never fires by itself here: tests knock with
    // KnockTick, each time the answer to the previous knock has come.
    options.knockSpeedMs = 24 * 3600 * 1000;
    room_.SetOptions(options);
    // The recorder answers yes to every question. This is how FullRoomIsEnteredAfterKnocking
    // accepts the offer to knock.
    view.answer_yes = true;  // accepts the knock offer
  }

  // Logs in and asks for `room` as the start room; true once connecting.
  bool Login(ConnectionMode mode, const std::string& id, const std::string& room) {
    LoginForm form{id, room, kAnyIdPassword, mode, false};
    // DHTML takes two presses. The first starts the web cookie login and must return
    // kWaitingForCookie. Once CookieLoginFinished carries true, the second press at the end
    // connects.
    if (mode == ConnectionMode::kDhtml) {
      QSignalSpy cookie(&login_, &LoginSession::CookieLoginFinished);
      if (login_.PressLogin(form) != LoginSession::PressResult::kWaitingForCookie) return false;
      // The signal's first argument is the success flag. Either a 15-second timeout or false ends
      // the login with false.
      if (!cookie.wait(15000) || !cookie.front().front().toBool()) return false;
    } else {
      // YMSG mode has a cookie set directly, so the single press below connects without the web
      // step.
      login_.SetCookie("none");  // straight to the messenger port
    }
    return login_.PressLogin(form) == LoginSession::PressResult::kConnecting;
  }
  // Logs in; true once the start room is entered.
  bool LoginInto(ConnectionMode mode, const std::string& id, const std::string& room) {
    // Because of short-circuit evaluation, the wait for the start room runs only if connecting
    // began.
    return Login(mode, id, room) && WaitFor([&] { return InRoom(room); });
  }

  // Only the session's own room counts, so a name that appears in some list does not make this
  // true.
  bool InRoom(const std::string& room) const { return room_.OwnRoom() == room; }
  bool Lists(const std::string& name) const { return view.main().count(name) > 0; }
  void Disconnect() { connections_.Disconnect(); }

  RoomSession& room() { return room_; }

  // room_ was given *this as its RoomSender, so its packets go out through connections_ with the
  // connection's current context.
  PacketContext Context() const override { return connections_.Context(); }
  void SendPacket(const std::string& packet) override { connections_.SendPacket(packet); }

  // The recorder is public so tests can read what the room session drew: the list, header, chat,
  // status and questions.
  testing::RecordingView view;

 private:
  // Each port field gets the dev server's port in both places, so whichever entry the connection
  // picks reaches the same server.
  static ServerConfig Servers(const devserver::DevServer& server) {
    ServerConfig servers;
    servers.messenger.ports = {server.messenger_port(), server.messenger_port()};
    servers.dhtml_chat.ports = {server.dhtml_port(), server.dhtml_port()};
    return servers;
  }

  testing::QuietConnectionView connection_view_;
  testing::RecordingDispatchView dispatch_view_;
  Dispatcher dispatcher_{dispatch_view_};
  PacketLog log_;
  ConnectionManager connections_;
  ConnectionLoginPort port_;
  testing::RecordingLoginView login_view_;
  LoginSession login_;
  ListsModel lists_;
  RoomSession room_;
};

// Every TEST_P runs once per mode, as instantiated at the end of the file.
class RoomsLoopback : public ::testing::TestWithParam<ConnectionMode> {
 protected:
  // The visitor interval is 0 here. Only VisitorsComeAndGoOnTheirSchedule restarts the server with
  // visitors.
  void SetUp() override { StartServer(0); }

  void StartServer(int visitor_ms) {
    // The new server replaces the old one before Start, and the old one is destroyed on
    // assignment. AnyFreePorts keeps the two from competing for ports.
    server = std::make_unique<devserver::DevServer>();
    devserver::DevServerOptions options = devserver::AnyFreePorts();
    options.any_id_password = kAnyIdPassword;
    options.visitor_interval_ms = visitor_ms;
    // A fatal failure in this helper returns from the helper only. The failure still marks the
    // test.
    ASSERT_TRUE(server->Start(options));
  }
  // Every client shares the fixture's temporary directory as its library folder.
  std::unique_ptr<Client> NewClient() { return std::make_unique<Client>(*server, dir.path()); }
  // The other client speaks the other mode: both ports serve the same rooms.
  static ConnectionMode OtherMode() {
    // The second client uses the opposite mode, so joins and leaves are checked across the two
    // ports.
    return GetParam() == ConnectionMode::kYmsg ? ConnectionMode::kDhtml : ConnectionMode::kYmsg;
  }

  testing::TempDir dir;
  std::unique_ptr<devserver::DevServer> server;
};

TEST_P(RoomsLoopback, EnteringARoomListsItsOccupants) {
  auto ann = NewClient();
  // The lobby holds the bot, the regular and the wanderer; with ann that makes the four listed
  // below and the "4/50" in the entry line.
  ASSERT_TRUE(ann->LoginInto(GetParam(), "ann", std::string(seed::kLobby)));
  for (std::string_view who : {seed::kBot, seed::kLobbyRegular, seed::kWanderer, std::string_view("ann")}) {
    EXPECT_TRUE(ann->Lists(std::string(who))) << who;
  }
  EXPECT_EQ(ann->view.main().size(), 4u);
  EXPECT_EQ(ann->view.header, "Users In Room: 4");
  EXPECT_TRUE(ann->view.ChatHas("write:You are now in: Chat Central:1 (Room Count: 4/50)|red,bold"));
  // The records carry what the list draws from.
  EXPECT_EQ(ann->room().ItemInfo(std::string(seed::kBot)).genderClass, "Female");
  EXPECT_EQ(ann->room().UserInfoText(std::string(seed::kLobbyRegular)),
            "Nick Name: Lou Location: Leeds Age: 34 Gender: Male");
}

TEST_P(RoomsLoopback, SecondClientsJoinAndLeaveAppearInTheFirst) {
  auto ann = NewClient();
  auto bob = NewClient();
  ASSERT_TRUE(ann->LoginInto(GetParam(), "ann", std::string(seed::kLounge)));
  ASSERT_TRUE(bob->LoginInto(OtherMode(), "bob", std::string(seed::kLounge)));
  ASSERT_TRUE(WaitFor([&] { return ann->Lists("bob"); }));
  EXPECT_TRUE(ann->view.ChatHas("write:User bob Has Joined The Room...|blue,italic"));
  EXPECT_TRUE(bob->Lists("ann"));

  // When bob's connection drops, the server announces his leave to ann's room.
  bob->Disconnect();
  ASSERT_TRUE(WaitFor([&] { return !ann->Lists("bob"); }));
  EXPECT_TRUE(ann->view.ChatHas("write:User bob Has Left The Room...|red"));
  // After a leave the header reads "Users: N", not the "Users In Room: N" shown on entry.
  EXPECT_EQ(ann->view.header, "Users: 2");  // ann and the lounge's regular
}

TEST_P(RoomsLoopback, FullRoomIsEnteredAfterKnocking) {
  auto ann = NewClient();
  const std::string room(seed::kFullRoom);
  ASSERT_TRUE(ann->Login(GetParam(), "ann", room));
  // Only exact "line:Room Full-3" chat entries are counted, so other chat output cannot inflate
  // the count.
  auto refusals = [&] {
    return std::count(ann->view.chat.begin(), ann->view.chat.end(), "line:Room Full-3");
  };
  // The start room refuses; the offer to knock is accepted.
  ASSERT_TRUE(WaitFor([&] { return refusals() == 1; }));
  EXPECT_EQ(ann->view.questions.size(), 1u) << "one knock offer";
  ASSERT_TRUE(ann->room().Knocking());
  // Each knock once the previous one is answered: refused until the last.
  for (int knock = 1; knock < seed::kKnocksNeeded; ++knock) {
    ann->room().KnockTick();
    EXPECT_EQ(ann->room().state().KnockAttempts, knock);
    EXPECT_EQ(ann->view.status, "Knocking.. Attempting to get into room: " + room +
                                    " Attempt: " + std::to_string(knock));
    // The wait ends on either a new refusal or entry. The checks after the loop show that entry
    // came only at the last knock.
    ASSERT_TRUE(WaitFor([&] { return refusals() == knock + 1 || ann->InRoom(room); }));
  }
  ASSERT_TRUE(ann->InRoom(room));
  EXPECT_EQ(refusals(), seed::kKnocksNeeded - 1);
  EXPECT_FALSE(ann->room().Knocking());
  // Refusals during knocking raise no new offer, so the question count stays at the one from the
  // start room.
  EXPECT_EQ(ann->view.questions.size(), 1u) << "no offer while knocking";
  EXPECT_TRUE(ann->Lists(std::string(seed::kDoorman)));
}

TEST_P(RoomsLoopback, FollowingAUserWhoLeavesTakesTheClientToThatRoom) {
  auto ann = NewClient();
  auto bob = NewClient();
  ASSERT_TRUE(ann->LoginInto(GetParam(), "ann", std::string(seed::kLounge)));
  ASSERT_TRUE(bob->LoginInto(OtherMode(), "bob", std::string(seed::kLounge)));
  ASSERT_TRUE(WaitFor([&] { return ann->Lists("bob"); }));
  // Following is set before bob moves, so bob's leave is what takes ann along.
  ann->room().FollowUser("bob");

  bob->room().RequestJoinRoom(std::string(seed::kLobby));
  ASSERT_TRUE(WaitFor([&] { return ann->InRoom(std::string(seed::kLobby)); }));
  EXPECT_TRUE(ann->Lists("bob"));
  EXPECT_TRUE(ann->Lists(std::string(seed::kBot)));
  // Bob sees ann follow him in.
  ASSERT_TRUE(WaitFor([&] { return bob->Lists("ann"); }));
}

TEST_P(RoomsLoopback, GoingToAUserWhoIsOfflineSaysSo) {
  auto ann = NewClient();
  ASSERT_TRUE(ann->LoginInto(GetParam(), "ann", std::string(seed::kLounge)));
  ann->room().RequestGotoUser("nobody_home");
  ASSERT_TRUE(WaitFor([&] { return ann->view.ChatHas("line:User Is Not Online...."); }));
  // The failed goto leaves ann where she was.
  EXPECT_TRUE(ann->InRoom(std::string(seed::kLounge)));
}

TEST_P(RoomsLoopback, VisitorsComeAndGoOnTheirSchedule) {
  // This restarts the server that SetUp started, now with visitors on a 20 ms interval.
  StartServer(20);
  auto ann = NewClient();
  ASSERT_TRUE(ann->LoginInto(GetParam(), "ann", std::string(seed::kLobby)));
  const std::string rita_in = "write:User " + std::string(seed::kRoamer) + " Has Joined The Room...|blue,italic";
  const std::string rita_out = "write:User " + std::string(seed::kRoamer) + " Has Left The Room...|red";
  // Both the join and the leave of the roamer must reach ann's chat.
  ASSERT_TRUE(WaitFor([&] { return ann->view.ChatHas(rita_in) && ann->view.ChatHas(rita_out); }));
}

// The name generator gives each instantiation a readable Ymsg or Dhtml suffix.
INSTANTIATE_TEST_SUITE_P(Modes, RoomsLoopback, ::testing::Values(ConnectionMode::kYmsg, ConnectionMode::kDhtml),
                         [](const auto& info) { return info.param == ConnectionMode::kYmsg ? "Ymsg" : "Dhtml"; });

}  // namespace
}  // namespace zorbit
