// The whole client behind the main window, over loopback with the bundled
// server: the session logs in (YMSG and DHTML), enters the start room, the
// user list fills, a line sent through the composer is echoed in the
// display and reaches a second client in the room.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <regex>
#include <algorithm>
#include <set>

#include "../../chat_text/recording_display.h"
#include "devserver/dev_server.h"
#include "shell/app/subsystem_hooks.h"
#include "shell/session/client_session.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

constexpr const char* kRoom = "Zorbit Lounge:1";

struct RecordingSessionView : SessionView {
  std::vector<std::string> status;
  std::string caption;
  std::set<std::string> users;
  bool in_room = false;
  int login_dialog_closed = 0;
  void SetStatusText(const std::string& text, bool) override { status.push_back(text); }
  void SetCaption(const std::string& text) override { caption = text; }
  void CloseLoginDialog() override { ++login_dialog_closed; }
  void SetInRoom(bool on) override { in_room = on; }
  void UserListClear() override { users.clear(); }
  void UserListAdd(UserListId list, const std::string& name) override {
    if (list == UserListId::kMain) users.insert(name);
  }
  void UserListRemove(UserListId list, const std::string& name) override {
    if (list == UserListId::kMain) users.erase(name);
  }
};

// Removes each RTF colour switch, a backslash, "cf", digits and one space; for example "\cf3 h\cf4
// i" becomes "hi", so a search can find words whose characters each carry their own colour.
std::string WithoutColourCodes(const std::string& rtf) {
  return std::regex_replace(rtf, std::regex(R"(\\cf[0-9]+ )"), "");
}

// One client: its settings, lists, screen and session.
struct Client {
  // Each client gets its own settings, lists and recorders, while sharing the server and the
  // library folder passed in by the fixture.
  Client(const devserver::DevServer& server, const std::string& folder, std::string id,
         std::string password, ConnectionMode mode) {
    settings.userName = std::move(id);
    settings.password = std::move(password);
    settings.lastRoom = kRoom;
    settings.mode = mode;
    ServerConfig servers;
    // Both entries of each port list are the one port the loopback server bound, so the session
    // reaches the same listener whichever entry it uses.
    servers.messenger.ports = {server.messenger_port(), server.messenger_port()};
    servers.dhtml_chat.ports = {server.dhtml_port(), server.dhtml_port()};
    session = std::make_unique<ClientSession>(settings, lists, view, display, servers);
    session->SetLibraryFolder(folder);
    // A 10 ms join delay keeps each wait for the start room short.
    session->SetJoinDelayMs(10);
    session->SetWebLoginTarget(WebLoginTarget{"127.0.0.1", std::to_string(server.web_port()), {}, 10000});
  }
  // The own room must equal kRoom exactly; being in any other room counts as not in the room.
  bool InRoom() const { return session->room().OwnRoom() == kRoom; }
  bool Shows(const std::string& text) const { return display.text.find(text) != std::string::npos; }

  SettingsModel settings;
  ListsModel lists;
  RecordingSessionView view;
  testing::RecordingDisplay display;
  // The session is declared last, so it is destroyed first, before the settings, lists, view and
  // display it was given.
  std::unique_ptr<ClientSession> session;
};

class SessionLoopback : public ::testing::TestWithParam<ConnectionMode> {
 protected:
  // Port 0 for each listener lets the server choose free ports, which clients read back through
  // messenger_port(), dhtml_port() and web_port(); the two accounts are the ones the tests log in
  // with.
  void SetUp() override {
    devserver::DevServerOptions options;
    options.messenger_port = 0;
    options.dhtml_port = 0;
    options.web_port = 0;
    ASSERT_TRUE(server.Start(options));
    server.accounts().Add("Tester", "secret");
    server.accounts().Add("other", "pw");
  }
  std::unique_ptr<Client> MakeClient(const std::string& id, const std::string& password) {
    // The suite parameter becomes the connection mode, so every test runs once per mode.
    return std::make_unique<Client>(server, dir.path(), id, password, GetParam());
  }
  testing::TempDir dir;
  devserver::DevServer server;
};

TEST_P(SessionLoopback, AutoLoginEntersTheStartRoomAndFillsTheUserList) {
  auto c = MakeClient("Tester", "secret");
  c->session->AutoConnect();
  // On failure the display text shows how far the login got.
  ASSERT_TRUE(WaitFor([&] { return c->InRoom(); })) << c->display.text;
  EXPECT_TRUE(c->view.in_room);
  EXPECT_TRUE(c->session->HaveSessionId());
  EXPECT_TRUE(c->session->AnySocketOpen());
  // The login id "Tester" is expected in the list only in lowercase, as "tester".
  EXPECT_EQ(c->view.users.count("tester"), 1u);
  // The session's own count must match the number of distinct names the view was given.
  EXPECT_EQ(c->session->RoomUserCount(), static_cast<int>(c->view.users.size()));
  EXPECT_NE(c->view.caption.find(kRoom), std::string::npos);
  EXPECT_NE(std::find(c->view.status.begin(), c->view.status.end(), "Successful Login To Messenger Server...."), c->view.status.end());
  if (GetParam() == ConnectionMode::kDhtml) {
    // The cookie the automatic login fetched first is kept for next time.
    EXPECT_NE(c->settings.cookie.find("Y=v"), std::string::npos);
  }
}

TEST_P(SessionLoopback, ComposedLineIsEchoedAndReachesTheOtherClient) {
  auto a = MakeClient("Tester", "secret");
  auto b = MakeClient("other", "pw");
  a->session->AutoConnect();
  b->session->AutoConnect();
  ASSERT_TRUE(WaitFor([&] { return a->InRoom() && b->InRoom(); }));
  // Waiting until the second user is in the first client's list means the first client has seen it
  // join before the line is sent.
  ASSERT_TRUE(WaitFor([&] { return a->view.users.count("other") == 1; }));

  const SubmitResult r = a->session->composer().Submit("hello from the loopback", SubmitKey::kEnter);
  EXPECT_TRUE(r.sent);
  EXPECT_TRUE(a->Shows("tester"));
  EXPECT_FALSE(a->display.inserts.empty());
  ASSERT_TRUE(WaitFor([&] { return b->Shows("tester: "); })) << b->display.text;
  // The message itself arrives as RTF, one colour code per character.
  bool words = false;
  for (const auto& insert : b->display.inserts) {
    // Only RTF inserts are searched, and only after their colour codes are stripped.
    if (insert.rtf) words = words || WithoutColourCodes(insert.text).find("hello from the loopback") != std::string::npos;
  }
  EXPECT_TRUE(words);
}

TEST_P(SessionLoopback, WrongPasswordNeverEntersARoom) {
  auto c = MakeClient("Tester", "wrong");
  c->settings.cookie = "";
  c->session->AutoConnect();
  ASSERT_TRUE(WaitFor([&] {
    // Either failure text ends the wait; which one appears is not checked.
    return c->Shows("Incorrect Password/Error?!") ||
           c->Shows("Authentication Failed - Invalid Password / ID!");
  }));
  EXPECT_FALSE(c->InRoom());
  // No session id may remain after the refused login.
  EXPECT_FALSE(c->session->HaveSessionId());
}

// The start-up cookie login runs only with a stored password; with one it
// fetches and keeps the cookie.
TEST_P(SessionLoopback, StartUpCookieLoginNeedsAPassword) {
  auto c = MakeClient("Tester", "");
  c->session->StartCookieLogin();
  // With an empty password, StartCookieLogin returns without a web login running.
  EXPECT_FALSE(c->session->login().WebLoginRunning());
  c->settings.password = "secret";
  c->session->StartCookieLogin();
  // The cookie is checked only after the second web login has finished.
  ASSERT_TRUE(WaitFor([&] { return !c->session->login().WebLoginRunning(); }));
  EXPECT_NE(c->settings.cookie.find("Y=v"), std::string::npos) << c->display.text;
  EXPECT_FALSE(c->Shows("Authentication Failed"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SessionLoopback,
                         ::testing::Values(ConnectionMode::kYmsg, ConnectionMode::kDhtml),
                         [](const auto& info) {
                           // These names are appended to each test's name, so failures show which
                           // mode ran.
                           return info.param == ConnectionMode::kYmsg ? "Ymsg" : "Dhtml";
                         });

// The shell's hooks reach the registered session and do nothing without one.
TEST(SubsystemHooks, ForwardToTheRegisteredTargetOnly) {
  // With no target registered, the hooks give false and zero.
  EXPECT_FALSE(hooks::AnySocketOpen());
  EXPECT_EQ(hooks::RoomUserCount(), 0);
  hooks::JoinRoom("x");  // nothing registered: nothing happens

  SettingsModel settings;
  ListsModel lists;
  RecordingSessionView view;
  testing::RecordingDisplay display;
  // This session gets no server config and is never connected; it only serves as a hook target.
  ClientSession session(settings, lists, view, display);
  hooks::SetSubsystemTarget(&session);
  // Writing the room state directly shows that RoomUserCount reads the registered session's room
  // state.
  session.room().state().UserCount = 7;
  EXPECT_EQ(hooks::RoomUserCount(), 7);
  EXPECT_FALSE(hooks::HaveSessionId());
  // Clearing the target returns the hooks to their defaults and leaves no hook pointing at session
  // once it goes out of scope.
  hooks::SetSubsystemTarget(nullptr);
  EXPECT_EQ(hooks::RoomUserCount(), 0);
}

}  // namespace
}  // namespace zorbit
