// The client's subsystems as the composition root connects them, over
// loopback with the bundled server: the login (YMSG and DHTML) enters the
// start room, the user list fills, a line sent through the composer is
// echoed in the display and reaches a second client in the room.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <regex>
#include <algorithm>
#include <set>

#include "../../chat_text/recording_display.h"
#include "devserver/dev_server.h"
#include "shell/root/client_root.h"
#include "state/settings_hub.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

// The start room that every client's settings name, and the room InRoom compares against.
constexpr const char* kRoom = "Zorbit Lounge:1";

// What a window bound to the subsystems' signals would show.
struct RecordingWindow {
  // Both status sources append to one list, and the login and room captions overwrite one string.
  // Only additions and removals on the main user list change users.
  explicit RecordingWindow(ClientRoot& root) {
    auto status_text = [this](const std::string& text, StatusTone) { status.push_back(text); };
    auto set_caption = [this](const std::string& text) { caption = text; };
    auto set_in_room = [this](bool on) { in_room = on; };
    QObject::connect(&root.connections(), &ConnectionSubsystem::statusText, status_text);
    QObject::connect(&root.login(), &LoginSubsystem::statusText, status_text);
    QObject::connect(&root.login(), &LoginSubsystem::captionChanged, set_caption);
    QObject::connect(&root.room(), &RoomSubsystem::captionChanged, set_caption);
    QObject::connect(&root.connections(), &ConnectionSubsystem::inRoomChanged, set_in_room);
    QObject::connect(&root.room(), &RoomSubsystem::inRoomChanged, set_in_room);
    QObject::connect(&root.room(), &RoomSubsystem::userListCleared, [this] { users.clear(); });
    QObject::connect(&root.room(), &RoomSubsystem::userListAdded, [this](UserListId list, const std::string& name) {
      if (list == UserListId::kMain) users.insert(name);
    });
    QObject::connect(&root.room(), &RoomSubsystem::userListRemoved,
                     [this](UserListId list, const std::string& name) {
                       if (list == UserListId::kMain) users.erase(name);
                     });
  }
  std::vector<std::string> status;
  std::string caption;
  std::set<std::string> users;
  bool in_room = false;
};

// Removes each RTF colour switch with its trailing space, so text coloured one character at a time
// can be searched. For example, "\cf2 h\cf3 i" becomes "hi".
std::string WithoutColourCodes(const std::string& rtf) {
  return std::regex_replace(rtf, std::regex(R"(\\cf[0-9]+ )"), "");
}

// One client: its settings, lists, screen and subsystems.
struct Client {
  // The settings are written before ClientRoot is built from the hub, so the subsystems start from
  // this id, password, room and mode.
  Client(const devserver::DevServer& server, const std::string& folder, std::string id,
         std::string password, ConnectionMode mode) {
    SettingsModel& settings = hub.settings();
    settings.userName = std::move(id);
    settings.password = std::move(password);
    settings.lastRoom = kRoom;
    settings.mode = mode;
    ServerConfig servers;
    // Both entries of each port list name the bundled server's port, so no entry leads elsewhere.
    servers.messenger.ports = {server.messenger_port(), server.messenger_port()};
    servers.dhtml_chat.ports = {server.dhtml_port(), server.dhtml_port()};
    root = std::make_unique<ClientRoot>(hub, display, servers);
    // The view is made after root because it connects to root's subsystems. Declaring view after
    // root means it is destroyed first, before the objects it listens to.
    view = std::make_unique<RecordingWindow>(*root);
    root->login().session().SetLibraryFolder(folder);
    // Keeps the wait before joining a room at 10 ms, so the tests do not stall on it.
    root->login().session().SetJoinDelayMs(10);
    root->login().SetWebLoginTarget(WebLoginTarget{"127.0.0.1", std::to_string(server.web_port()), {}, 10000});
  }
  bool InRoom() const { return root->room().session().OwnRoom() == kRoom; }
  SettingsModel& settings() { return hub.settings(); }
  bool Shows(const std::string& text) const { return display.text.find(text) != std::string::npos; }

  // hub and display are declared before root, so they outlive the ClientRoot that was built from
  // them.
  SettingsHub hub;
  testing::RecordingDisplay display;
  std::unique_ptr<ClientRoot> root;
  std::unique_ptr<RecordingWindow> view;
};

// Each test runs once over YMSG and once over DHTML against a fresh server on free ports. That
// server knows the accounts "Tester"/"secret" and "other"/"pw".
class SessionLoopback : public ::testing::TestWithParam<ConnectionMode> {
 protected:
  void SetUp() override {
    devserver::DevServerOptions options = devserver::AnyFreePorts();
    ASSERT_TRUE(server.Start(options));
    server.accounts().Add("Tester", "secret");
    server.accounts().Add("other", "pw");
  }
  std::unique_ptr<Client> MakeClient(const std::string& id, const std::string& password) {
    return std::make_unique<Client>(server, dir.path(), id, password, GetParam());
  }
  testing::TempDir dir;
  devserver::DevServer server;
};

TEST_P(SessionLoopback, AutoLoginEntersTheStartRoomAndFillsTheUserList) {
  auto c = MakeClient("Tester", "secret");
  c->root->login().AutoConnect();
  ASSERT_TRUE(WaitFor([&] { return c->InRoom(); })) << c->display.text;
  EXPECT_TRUE(c->view->in_room);
  EXPECT_FALSE(c->root->connections().manager().session().empty());
  EXPECT_TRUE(c->root->connections().manager().AnySocketOpen());
  // The id was given as "Tester", but it appears in the user list as "tester". The room's own
  // count agrees with the set built from the list signals.
  EXPECT_EQ(c->view->users.count("tester"), 1u);
  EXPECT_EQ(c->root->room().UserCount(), static_cast<int>(c->view->users.size()));
  EXPECT_NE(c->view->caption.find(kRoom), std::string::npos);
  EXPECT_NE(std::find(c->view->status.begin(), c->view->status.end(), "Successful Login To Messenger Server...."), c->view->status.end());
  // Only DHTML fetches a cookie during the automatic login, so the cookie check runs for that mode
  // alone.
  if (GetParam() == ConnectionMode::kDhtml) {
    // The cookie the automatic login fetched first is kept for next time.
    EXPECT_NE(c->settings().cookie.find("Y=v"), std::string::npos);
  }
}

TEST_P(SessionLoopback, ComposedLineIsEchoedAndReachesTheOtherClient) {
  auto a = MakeClient("Tester", "secret");
  auto b = MakeClient("other", "pw");
  a->root->login().AutoConnect();
  b->root->login().AutoConnect();
  ASSERT_TRUE(WaitFor([&] { return a->InRoom() && b->InRoom(); }));
  // Waiting until a sees "other" in its list means b's join has reached a, so a line sent now is
  // sent while b is in the room.
  ASSERT_TRUE(WaitFor([&] { return a->view->users.count("other") == 1; }));

  const SubmitResult r = a->root->composer().composer().Submit("hello from the loopback", SubmitKey::kEnter);
  EXPECT_TRUE(r.sent);
  EXPECT_TRUE(a->Shows("tester"));
  EXPECT_FALSE(a->display.inserts.empty());
  // The name line is plain text, so it can be matched in the display. The message body is checked
  // separately in the RTF inserts.
  ASSERT_TRUE(WaitFor([&] { return b->Shows("tester: "); })) << b->display.text;
  // The message itself arrives as RTF, one colour code per character.
  bool words = false;
  for (const auto& insert : b->display.inserts) {
    if (insert.rtf) words = words || WithoutColourCodes(insert.text).find("hello from the loopback") != std::string::npos;
  }
  EXPECT_TRUE(words);
}

TEST_P(SessionLoopback, WrongPasswordNeverEntersARoom) {
  auto c = MakeClient("Tester", "wrong");
  // Clearing the cookie leaves only the wrong password to log in with.
  c->settings().cookie = "";
  c->root->login().AutoConnect();
  // The wait ends on either failure text, so the test holds in both modes. Afterwards the client
  // must not be in a room and the session must be empty.
  ASSERT_TRUE(WaitFor([&] {
    return c->Shows("Incorrect Password/Error?!") ||
           c->Shows("Authentication Failed - Invalid Password / ID!");
  }));
  EXPECT_FALSE(c->InRoom());
  EXPECT_TRUE(c->root->connections().manager().session().empty());
}

// The start-up cookie login runs only with a stored password; with one it
// fetches and keeps the cookie.
TEST_P(SessionLoopback, StartUpCookieLoginNeedsAPassword) {
  auto c = MakeClient("Tester", "");
  // With an empty password this call starts no web login. The same call succeeds once a password
  // is set.
  c->root->login().StartCookieLogin();
  EXPECT_FALSE(c->root->login().session().WebLoginRunning());
  c->settings().password = "secret";
  c->root->login().StartCookieLogin();
  // The cookie is read only after the web login has stopped running, so it has had the chance to
  // store the cookie it fetched.
  ASSERT_TRUE(WaitFor([&] { return !c->root->login().session().WebLoginRunning(); }));
  EXPECT_NE(c->settings().cookie.find("Y=v"), std::string::npos) << c->display.text;
  EXPECT_FALSE(c->Shows("Authentication Failed"));
}

// The parameter names the instances, so results appear as Modes/SessionLoopback.Test/Ymsg and
// .../Dhtml.
INSTANTIATE_TEST_SUITE_P(Modes, SessionLoopback,
                         ::testing::Values(ConnectionMode::kYmsg, ConnectionMode::kDhtml),
                         [](const auto& info) {
                           return info.param == ConnectionMode::kYmsg ? "Ymsg" : "Dhtml";
                         });

}  // namespace
}  // namespace zorbit
