// The YCHT and CRVN modes in the running client (as `zorbit` runs it)
// against the bundled server: two clients chat in a room in each mode
// (joins, leaves and lines both ways), the YCHT login survives hostile
// replies and a stale cookie, the CRVN address look-up gives "Login" back,
// and a CRVN account is created and its password changed through the
// account port.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpSocket>

#include "modes_client.h"
#include "presence/ui/pm_window.h"
#include "presence/buddies/buddy_packets.h"
#include "protocol/crvn/crvn_account.h"
#include "protocol/ui/chat_modes_windows.h"
#include "protocol/ui/tform2.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"

namespace zorbit::testing {
namespace {

class ModesRunningTest : public ModesClientTest {
 protected:
  bool ShownHas(const std::string& text) { return Shown().find(text) != std::string::npos; }
  void Dispatch(ConnectionMode mode, const std::string& bytes) {
    std::string rest;
    root().dispatcher().Dispatch(mode, bytes, rest);
  }
  // Two clients in one room of `mode` see each other's lines, joins and
  // leaves.
  void ChatBothWays(ConnectionMode mode) {
    StartInRoom(mode);
    if (HasFatalFailure()) return;
    ModeUser& other = JoinModeUser(mode);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(WaitFor([&] { return ShownHas("User other Has Joined The Room..."); })) << Shown();
    EXPECT_TRUE(other.Lists("demo"));

    other.Say("hello from other");
    EXPECT_TRUE(WaitFor([&] { return ShownHas("hello from other"); })) << Shown();
    root().composer().Post("hello from demo");
    EXPECT_TRUE(WaitFor([&] { return other.Received("hello from demo"); }));

    // The client goes to another room and comes back: the other user sees
    // it leave and join.
    root().room().JoinRoom("Elsewhere:1");
    EXPECT_TRUE(WaitFor([&] { return other.Received("User demo Has Left The Room..."); }));
    EXPECT_FALSE(other.Lists("demo"));
    root().room().JoinRoom(kRunningRoom);
    EXPECT_TRUE(WaitFor([&] { return other.Received("User demo Has Joined The Room..."); }));
    EXPECT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains("other"); })) << Shown();

    // The other user leaves.
    other_.reset();
    EXPECT_TRUE(WaitFor([&] { return ShownHas("User other Has Left The Room..."); })) << Shown();
    EXPECT_FALSE(form().ListBox1->model().Contains("other"));
  }
};

TEST_F(ModesRunningTest, TwoClientsChatInYchtMode) {
  ChatBothWays(ConnectionMode::kYcht);
  // The dialog's room is the room entered and the one recent room.
  EXPECT_EQ(root().room().session().OwnRoom(), kRunningRoom);
  const auto& recent = hub().lists().recentRooms;
  EXPECT_EQ(recent.size(), 2u);
  for (const std::string& r : recent) EXPECT_FALSE(r.empty());
}

TEST_F(ModesRunningTest, TwoClientsChatInCrvnMode) { ChatBothWays(ConnectionMode::kCrvn); }

// Private messages (YCHT 69, CRVN 48) between two clients of one mode.
class ModesPmTest : public ModesRunningTest, public ::testing::WithParamInterface<ConnectionMode> {};

TEST_P(ModesPmTest, PrivateMessagesBothWays) {
  const ConnectionMode mode = GetParam();
  // New PM windows open at once (no seconds between them).
  StartInRoom(mode, [](SettingsModel& s) { s.pmWindowTime = "0"; });
  if (HasFatalFailure()) return;
  ModeUser& other = JoinModeUser(mode, [](SettingsModel& s) { s.pmWindowTime = "0"; });
  if (HasFatalFailure()) return;
  std::vector<std::string> got;
  QObject::connect(&other.root->pms(), &PmSubsystem::windowLine, &other.root->pms(),
                   [&got](quint32, const std::string& sender, const std::string& text, bool) {
                     got.push_back(sender + ": " + text);
                   });
  other.root->pms().SendPm("demo", "other", "psst demo");
  ASSERT_TRUE(WaitFor([&] {
    for (TForm4* w : form().findChildren<TForm4*>())
      if (w->To() == "other" && w->Display->toPlainText().contains(QStringLiteral("psst demo"))) return true;
    return false;
  }));
  root().pms().SendPm("other", "demo", "psst other");
  EXPECT_TRUE(WaitFor([&] {
    for (const std::string& line : got)
      if (line.find("psst other") != std::string::npos) return true;
    return false;
  }));
}

INSTANTIATE_TEST_SUITE_P(Modes, ModesPmTest, ::testing::Values(ConnectionMode::kYcht, ConnectionMode::kCrvn),
                         [](const auto& info) { return info.param == ConnectionMode::kYcht ? "Ycht" : "Crvn"; });

// The CRVN administration requests typed in the input box, and the lines
// their replies add.
TEST_F(ModesRunningTest, CrvnAdministrationRequestsShowTheirReplies) {
  StartInRoom(ConnectionMode::kCrvn);
  if (HasFatalFailure()) return;
  const struct {
    const char* typed;
    int command;
    const char* line;
  } cases[] = {
      {"/finger demo", 64, "User demo is in Zorbit Lounge:1 and has been logged in since: "},
      {"/servstats", 172, "Total Connections: "},
      {"/admin demo", 160, " IP: 127.0.0.1 (user)"},
      {"/kick somebody", 160, "Server Message: You are not an administrator."},
      {"/banuser somebody", 160, "Server Message: You are not an administrator."},
      {"/unban somebody", 160, "Server Message: You are not an administrator."},
      {"/makeadmin somebody", 160, "Server Message: You are not an administrator."},
      {"/makemod somebody", 160, "Server Message: You are not an administrator."},
      {"/banip 10.0.0.9", 160, "Server Message: You are not an administrator."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int before = server_->crvn()->received(static_cast<std::uint8_t>(c.command));
    person().Type(QString::fromLatin1(c.typed));
    EXPECT_TRUE(WaitFor([&] { return server_->crvn()->received(static_cast<std::uint8_t>(c.command)) == before + 1; }));
    EXPECT_TRUE(WaitFor([&] { return ShownHas(c.line); })) << Shown();
  }
  // "/ping2": the keep-alive goes out as CRVN command 54.
  person().Type(QStringLiteral("/ping2"));
  EXPECT_TRUE(WaitFor([&] { return server_->crvn()->received(54) == 1; }));
}

// A buddy server that keeps sending new names cannot grow the friends list
// past the size of a whole server list; the names already held stay.
TEST_F(ModesRunningTest, CrvnBuddyServerAddsNamesOnlyUpToTheListCap) {
  StartInRoom(ConnectionMode::kCrvn);
  if (HasFatalFailure()) return;
  person().WillAnswer(QStringLiteral("OK"), QStringLiteral("pal"));
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Messenger/Add Buddy")));
  ASSERT_TRUE(WaitFor([&] { return hub().lists().localFriends.Contains("pal"); }));
  auto names = [](int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) text += "bud" + std::to_string(i) + ",";
    return text;
  };
  // Four packets of 2,000 new names, then a blank action whose success
  // line shows when all four were read.
  for (int packet = 0; packet < 4; ++packet) {
    ASSERT_TRUE(server_->crvn()->SendBuddyAction("demo", "1", names(packet * 2000, 2000)));
  }
  ASSERT_TRUE(server_->crvn()->SendBuddyAction("demo", "", "", "read them all"));
  ASSERT_TRUE(WaitFor([&] { return ShownHas("Buddy Server Message, Success: read them all"); })) << Shown();
  const SortedList& friends = hub().lists().localFriends;
  EXPECT_EQ(friends.size(), kMaxBuddyListIds);
  // "pal" and the first 4,999 names sent.
  for (const char* kept : {"pal", "bud0", "bud3999", "bud4998"}) EXPECT_TRUE(friends.Contains(kept)) << kept;
  for (const char* refused : {"bud4999", "bud6000", "bud7999"}) EXPECT_FALSE(friends.Contains(refused)) << refused;
}

TEST_F(ModesRunningTest, YchtKeepAliveReachesTheServerAndDisconnectClosesTheSocket) {
  StartInRoom(ConnectionMode::kYcht);
  if (HasFatalFailure()) return;
  person().Type(QStringLiteral("/ping2"));
  EXPECT_TRUE(WaitFor([&] { return server_->ycht()->received(98) == 1; }));
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Yahoo/Disconnect")));
  EXPECT_TRUE(WaitFor([&] {
    return root().connections().manager().YCHT().state() == QAbstractSocket::UnconnectedState &&
           server_->ycht()->logged_in() == 0;
  }));
}

// Hostile server replies on a logged-in YCHT session.
TEST_F(ModesRunningTest, YchtHostileRepliesChangeNothingTheyShouldNot) {
  StartInRoom(ConnectionMode::kYcht);
  if (HasFatalFailure()) return;
  const std::string cookie = hub().settings().cookie;
  ASSERT_FALSE(cookie.empty());
  const int joins = server_->ycht()->received(17);
  const int users = root().room().UserCount();

  // A second "logged in" does not join again.
  Dispatch(ConnectionMode::kYcht, BuildYchtPacket(kYchtV17D, YchtCommand::kLogin, "demo"));
  // A room reply without any field is no room.
  Dispatch(ConnectionMode::kYcht, BuildYchtPacket(kYchtV17D, YchtCommand::kJoinRoom, ""));
  // Log-off in the middle of a room session: shown, the cookie stays.
  Dispatch(ConnectionMode::kYcht, BuildYchtPacket(kYchtV17D, YchtCommand::kLogoff, ""));
  EXPECT_TRUE(WaitFor([&] { return ShownHas("You Have Been Logged Off!"); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(server_->ycht()->received(17), joins);
  EXPECT_EQ(root().room().session().state().CurrentRoom, kRunningRoom);
  EXPECT_EQ(root().room().UserCount(), users);
  EXPECT_EQ(hub().settings().cookie, cookie);
  EXPECT_FALSE(ShownHas(modes_text::kCookieRefused));
}

// A cookie the server did not issue is refused with command 2 before any
// room: the client clears it, says so, and the next login fetches a new one.
TEST_F(ModesRunningTest, StaleYchtCookieIsClearedAndTheNextLoginFetchesANewOne) {
  StartInMode(ConnectionMode::kYcht, [](SettingsModel& s) { s.cookie = "Y=v=1&n=x&l=demo/o; T=z=stale&a=QAE"; });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return ShownHas(modes_text::kCookieRefused); })) << Shown();
  EXPECT_TRUE(ShownHas("You Have Been Logged Off!"));
  EXPECT_TRUE(hub().settings().cookie.empty());
  EXPECT_TRUE(root().login().session().cookie().empty());

  root().login().AutoConnect();
  EXPECT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains("demo"); })) << Shown();
  EXPECT_FALSE(hub().settings().cookie.empty());
}

// A server that logs the client off right after accepting its login: the
// cookie was good, so it stays, and the cookie-refused line is not shown.
TEST_F(ModesRunningTest, YchtLogOffAfterAnAcceptedLoginKeepsTheCookie) {
  StartInMode(ConnectionMode::kYcht, {}, [](devserver::DevServer& s) { s.ycht()->SetLogOffAfterLogin(true); });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return ShownHas("You Have Been Logged Off!"); })) << Shown();
  ASSERT_TRUE(WaitFor([&] {
    return root().connections().manager().YCHT().state() == QAbstractSocket::UnconnectedState;
  }));
  EXPECT_FALSE(hub().settings().cookie.empty());
  EXPECT_FALSE(root().login().session().cookie().empty());
  EXPECT_FALSE(ShownHas(modes_text::kCookieRefused)) << Shown();
}

// Choosing the CRVN radio looks the server address up and gives "Login"
// back when the look-up ends.
TEST_F(ModesRunningTest, CrvnRadioLooksTheAddressUpAndEnablesLogin) {
  StartInMode(ConnectionMode::kYmsg, [](SettingsModel& s) { s.autoLogin = false; });
  if (HasFatalFailure()) return;
  // The configured address is replaced by the one the address file names.
  root().connections().manager().SetCrvnAddress("127.0.0.9");
  root().login().ShowLoginDialog();
  auto* dialog = qobject_cast<TForm2*>(form().SecondaryWindow("TForm2"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
  QPushButton* login = dialog->LoginButton();
  dialog->ModeRadio(ConnectionMode::kCrvn)->click();
  EXPECT_TRUE(root().chatModes().LookupRunning());
  EXPECT_FALSE(login->isEnabled());
  EXPECT_TRUE(WaitFor([&] { return !root().chatModes().LookupRunning(); }));
  EXPECT_TRUE(WaitFor([&] { return login->isEnabled(); }));
  EXPECT_EQ(root().chatModes().crvnServer(), "127.0.0.1");
  EXPECT_EQ(root().connections().manager().crvn_address(), "127.0.0.1");
}

// An account is created through "Create Account" and its password changed
// through the account port; the server's accounts show both.
TEST_F(ModesRunningTest, CrvnAccountIsCreatedAndItsPasswordChanged) {
  StartInMode(ConnectionMode::kCrvn, [](SettingsModel& s) { s.autoLogin = false; });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(root().commands().Run("create corvane account"));
  auto* w = qobject_cast<CreateAccountWindow*>(form().SecondaryWindow("TForm51"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  ASSERT_TRUE(WaitFor([&] { return !root().chatModes().LookupRunning(); }));

  // Passwords that differ never reach the server.
  w->field("UserName")->setText("newbie");
  w->field("Password")->setText("first1");
  w->field("RePassword")->setText("other1");
  w->CreateButton()->click();
  EXPECT_EQ(w->Status(), account_text::kPasswordsDiffer);
  EXPECT_FALSE(server_->accounts().PasswordOf("newbie"));

  w->field("RePassword")->setText("first1");
  w->CreateButton()->click();
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "OK Account Created"; })) << w->Status();
  EXPECT_EQ(server_->accounts().PasswordOf("newbie"), std::optional<std::string>("first1"));
  EXPECT_TRUE(w->field("UserName")->text().isEmpty());

  // The same name again: the server's "NOT OK" is a failure, shown.
  w->field("UserName")->setText("newbie");
  w->field("Password")->setText("x");
  w->field("RePassword")->setText("x");
  w->CreateButton()->click();
  ASSERT_TRUE(WaitFor([&] { return w->Status().starts_with(account_text::kRefusedPrefix); })) << w->Status();
  EXPECT_FALSE(w->field("UserName")->text().isEmpty());

  std::vector<std::string> messages;
  QObject::connect(&root().chatModes(), &ChatModesSubsystem::message, &root(),
                   [&](const std::string& t) { messages.push_back(t); });
  hub().settings().userName = "newbie";
  root().chatModes().ChangePassword("wrong", "second2", "second2");
  ASSERT_TRUE(WaitFor([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages[0], account_text::kAttempting);
  EXPECT_TRUE(messages[1].starts_with(account_text::kRefusedPrefix)) << messages[1];
  root().chatModes().ChangePassword("first1", "second2", "second2");
  ASSERT_TRUE(WaitFor([&] { return messages.size() == 4; }));
  EXPECT_EQ(messages[3], "OK Password Changed");
  EXPECT_EQ(server_->accounts().PasswordOf("newbie"), std::optional<std::string>("second2"));
}

// The password change names the account logged in, whatever the
// settings' user name says now.
TEST_F(ModesRunningTest, CrvnPasswordChangeIsForTheIdLoggedIn) {
  StartInRoom(ConnectionMode::kCrvn);
  if (HasFatalFailure()) return;
  std::vector<std::string> messages;
  QObject::connect(&root().chatModes(), &ChatModesSubsystem::message, &root(),
                   [&](const std::string& t) { messages.push_back(t); });
  hub().settings().userName = "tester";
  root().chatModes().ChangePassword("demo", "demo2", "demo2");
  ASSERT_TRUE(WaitFor([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages[1], "OK Password Changed");
  EXPECT_EQ(server_->accounts().PasswordOf("demo"), std::optional<std::string>("demo2"));
  EXPECT_EQ(server_->accounts().PasswordOf("tester"), std::optional<std::string>("secret"));
}

// An account server that never answers nor closes: the operation ends at
// its deadline with a failure shown, and a next one can start.
TEST_F(ModesRunningTest, CrvnAccountServerThatNeverAnswersEndsInAShownFailure) {
  StartInMode(ConnectionMode::kCrvn, [](SettingsModel& s) { s.autoLogin = false; });
  if (HasFatalFailure()) return;
  server_->crvn()->SetAccountSilent(true);
  root().chatModes().SetAccountDeadlineMs(3000);
  ASSERT_TRUE(root().commands().Run("create corvane account"));
  auto* w = qobject_cast<CreateAccountWindow*>(form().SecondaryWindow("TForm51"));
  ASSERT_NE(w, nullptr);
  w->field("UserName")->setText("silent");
  w->field("Password")->setText("pw");
  w->field("RePassword")->setText("pw");
  w->CreateButton()->click();
  EXPECT_TRUE(root().chatModes().AccountOperationRunning());
  // A second operation while it runs is refused aloud, not dropped.
  std::vector<std::string> messages;
  QObject::connect(&root().chatModes(), &ChatModesSubsystem::message, &root(),
                   [&](const std::string& t) { messages.push_back(t); });
  root().chatModes().ChangePassword("pw", "pw2", "pw2");
  EXPECT_EQ(messages, std::vector<std::string>{account_text::kBusy});
  w->CreateButton()->click();
  EXPECT_EQ(w->Status(), account_text::kBusy);
  ASSERT_TRUE(WaitFor([&] { return !root().chatModes().AccountOperationRunning(); }));
  EXPECT_EQ(w->Status(), account_text::kNoAnswer);
  EXPECT_EQ(w->field("UserName")->text(), "silent");
  server_->crvn()->SetAccountSilent(false);
  w->CreateButton()->click();
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "OK Account Created"; })) << w->Status();
}

}  // namespace
}  // namespace zorbit::testing
