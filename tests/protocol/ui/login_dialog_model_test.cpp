/*
 * Tests LoginDialogModel, which Load fills from a SettingsModel and a ListsModel, which the dialog
 * edits through fields(), and which Store writes back into both. The cases cover how the name and
 * room histories are ordered, trimmed and deduplicated, and how the name history is bounded. They
 * also cover how each connection mode affects the warning, the CRVN lookup and whether login is
 * enabled, how the cookie and password are handled, and how control bytes and oversized values are
 * cut on load.
 */
#include "protocol/ui/login_dialog_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/lists_model.h"
#include "state/settings_io.h"
#include "state/settings_model.h"

namespace zorbit {
namespace {

using Lines = std::vector<std::string>;

TEST(LoginDialogModel, LoadsFieldsFromSettingsAndLists) {
  SettingsModel s;
  s.userName = "Alice";
  s.password = "pw";
  s.lastRoom = "Lobby:2";
  s.rememberPassword = false;
  s.autoLogin = true;
  s.invisible = true;
  s.autoCookie = false;
  s.mode = ConnectionMode::kYcht;
  ListsModel l;
  // Empty and blank entries are dropped on load, as the expected names and rooms show.
  l.loginNames = {"alice", "", "bob"};
  l.loginRooms = {"Lobby:2", "  "};
  LoginDialogModel m;
  m.Load(s, l);
  const auto& f = m.fields();
  EXPECT_EQ(f.name, "Alice");
  EXPECT_EQ(f.password, "pw");
  EXPECT_EQ(f.room, "Lobby:2");
  EXPECT_FALSE(f.rememberPassword);
  EXPECT_TRUE(f.autoLogin);
  EXPECT_TRUE(f.invisible);
  EXPECT_FALSE(f.autoCookie);
  EXPECT_EQ(f.mode, ConnectionMode::kYcht);
  EXPECT_EQ(f.names, (Lines{"alice", "bob"}));
  EXPECT_EQ(f.rooms, (Lines{"Lobby:2"}));
  EXPECT_TRUE(m.LoginEnabled());
}

struct HistoryCase {
  const char* what;
  Lines before;
  std::string typed;
  Lines after;
};

class LoginHistory : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(LoginHistory, StoreOrdersAndDeduplicates) {
  const HistoryCase& c = GetParam();
  SettingsModel s;
  ListsModel l;
  l.loginNames = c.before;
  l.loginRooms = c.before;
  LoginDialogModel m;
  m.Load(s, l);
  // The same typed text goes into both histories, so one expected list checks both, along with the
  // model's own copy.
  m.fields().name = c.typed;
  m.fields().room = c.typed;
  m.Store(s, l);
  EXPECT_EQ(l.loginNames, c.after) << c.what;
  EXPECT_EQ(l.loginRooms, c.after) << c.what;
  EXPECT_EQ(m.fields().names, c.after) << c.what;
}

// Store trims the typed text and all entries, keeps an entry of exactly that spelling where it is,
// and otherwise puts the text first. It drops entries that match ignoring case, keeping the
// earliest. For example, {"alice","Bob"} with "bob" typed gives {"bob","alice"}.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginHistory,
    ::testing::Values(
        HistoryCase{"new name goes first", {"alice", "bob"}, "carol", {"carol", "alice", "bob"}},
        HistoryCase{"exact spelling stays put", {"alice", "Bob"}, "Bob", {"alice", "Bob"}},
        HistoryCase{"other spelling is replaced", {"alice", "Bob"}, "bob", {"bob", "alice"}},
        HistoryCase{"case duplicates keep the first", {"Bob", "alice", "BOB"}, "alice",
                    {"Bob", "alice"}},
        HistoryCase{"empty entries go", {"", "  ", "x", ""}, "x", {"x"}},
        HistoryCase{"blanks around the text go", {" x "}, "  y ", {"y", "x"}},
        HistoryCase{"empty field adds nothing", {"a"}, "", {"a"}}));

TEST(LoginDialogModel, StoreWritesEveryFieldIntoSettings) {
  SettingsModel s;
  ListsModel l;
  LoginDialogModel m;
  m.Load(s, l);
  auto& f = m.fields();
  // Surrounding blanks are trimmed on Store, as both userName and Form().name show.
  f.name = " Someone ";
  f.password = "secret word";
  f.room = "Room:1";
  f.rememberPassword = false;
  f.autoLogin = true;
  f.invisible = false;
  f.autoCookie = true;
  m.SelectMode(ConnectionMode::kDhtml, true);
  m.Store(s, l);
  EXPECT_EQ(s.userName, "Someone");
  EXPECT_EQ(s.password, "secret word");
  EXPECT_EQ(s.lastRoom, "Room:1");
  EXPECT_FALSE(s.rememberPassword);
  EXPECT_TRUE(s.autoLogin);
  EXPECT_FALSE(s.invisible);
  EXPECT_TRUE(s.autoCookie);
  EXPECT_EQ(s.mode, ConnectionMode::kDhtml);
  const LoginForm form = m.Form();
  EXPECT_EQ(form.name, "Someone");
  EXPECT_EQ(form.mode, ConnectionMode::kDhtml);
  EXPECT_FALSE(form.invisible);
}

// The login needs the password for this session, but with "Remember
// Password" off it must not reach config.ini, nor come back next start.
TEST(LoginDialogModel, PasswordNotKeptWhenRememberIsOff) {
  for (bool remember : {true, false}) {
    SettingsModel s;
    ListsModel l;
    LoginDialogModel m;
    m.Load(s, l);
    m.fields().name = "me";
    m.fields().password = "hunter2";
    m.fields().rememberPassword = remember;
    m.Store(s, l);
    // The settings object keeps the password either way; only what survives the config text
    // differs.
    EXPECT_EQ(s.password, "hunter2");

    SettingsModel next;
    // A round trip through the written config text, as on the next start.
    ReadConfig(WriteConfig(s), next);
    LoginDialogModel reopened;
    reopened.Load(next, l);
    EXPECT_EQ(reopened.fields().password, remember ? "hunter2" : "") << remember;
    EXPECT_EQ(reopened.fields().rememberPassword, remember);
  }
}

TEST(LoginDialogModel, ChangingTheNameEmptiesTheCookie) {
  SettingsModel s;
  s.userName = "me";
  s.cookie = "Y=v=1;";
  ListsModel l;
  LoginDialogModel m;
  m.Load(s, l);
  // NameEdited returns true only when it actually empties a cookie, so the third call returns
  // false.
  EXPECT_FALSE(m.NameEdited("me", s));  // same name: the cookie stays
  EXPECT_EQ(s.cookie, "Y=v=1;");
  EXPECT_TRUE(m.NameEdited("other", s));
  EXPECT_EQ(s.cookie, "");
  EXPECT_FALSE(m.NameEdited("third", s));  // nothing left to empty
}

TEST(LoginDialogModel, ResetCookieEmptiesCookieAndTakesNameRoomPassword) {
  SettingsModel s;
  s.cookie = "Y=v=1;";
  ListsModel l;
  LoginDialogModel m;
  m.Load(s, l);
  m.fields().name = "Bob";
  m.fields().room = "R:1";
  m.fields().password = "p";
  // ResetCookie also copies the name, room and password from the fields into settings.
  m.ResetCookie(s);
  EXPECT_EQ(s.cookie, "");
  EXPECT_EQ(s.userName, "Bob");
  EXPECT_EQ(s.lastRoom, "R:1");
  EXPECT_EQ(s.password, "p");
}

// One row per mode and per who chose it, with the effects SelectMode must report.
struct ModeCase {
  ConnectionMode mode;
  bool by_user;
  bool warning;
  bool lookup;
  bool login_enabled;
};

class LoginModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LoginModes, SelectingAModeHasItsEffects) {
  const ModeCase& c = GetParam();
  SettingsModel s;
  s.userName = "me";
  ListsModel l;
  LoginDialogModel m;
  m.Load(s, l);
  const ModeEffect e = m.SelectMode(c.mode, c.by_user);
  EXPECT_EQ(e.showYmsgWarning, c.warning);
  EXPECT_EQ(e.startCrvnLookup, c.lookup);
  EXPECT_EQ(m.LoginEnabled(), c.login_enabled);
  EXPECT_EQ(m.fields().mode, c.mode);
  // Whatever the mode, once the lookup is reported finished, login is enabled, since the name "me"
  // is not blank.
  m.LookupFinished();
  EXPECT_TRUE(m.LoginEnabled());
}

// Only YMSG chosen by the user shows the warning. Only CRVN chosen by the user starts the lookup
// and keeps login disabled until it finishes. The same modes set without the user flag do neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginModes,
    ::testing::Values(ModeCase{ConnectionMode::kYmsg, true, true, false, true},
                      ModeCase{ConnectionMode::kYmsg, false, false, false, true},
                      ModeCase{ConnectionMode::kDhtml, true, false, false, true},
                      ModeCase{ConnectionMode::kYcht, true, false, false, true},
                      ModeCase{ConnectionMode::kCrvn, true, false, true, false},
                      ModeCase{ConnectionMode::kCrvn, false, false, false, true}));

TEST(LoginDialogModel, LeavingCrvnWhileTheLookupRunsEnablesLogin) {
  SettingsModel s;
  ListsModel l;
  LoginDialogModel m;
  m.Load(s, l);
  m.SelectMode(ConnectionMode::kCrvn, true);
  EXPECT_FALSE(m.LoginEnabled());
  // Switching away from CRVN ends the wait, so login does not need LookupFinished.
  m.SelectMode(ConnectionMode::kDhtml, true);
  EXPECT_TRUE(m.LoginEnabled());
}

TEST(LoginDialogModel, BlankNameDisablesLogin) {
  SettingsModel s;
  s.userName = "   ";
  ListsModel l;
  LoginDialogModel m;
  m.Load(s, l);
  // A name made only of spaces counts as empty.
  EXPECT_FALSE(m.LoginEnabled());
}

TEST(LoginDialogModel, HostileValuesAreCleanedAndBounded) {
  SettingsModel s;
  // 100000 'a' bytes, then CR LF and "b", with a NUL at index 3: loading must remove the NUL and
  // cut the name to kMaxLoginTextBytes.
  s.userName = std::string(100000, 'a') + "\r\nb";
  s.userName[3] = '\0';
  // The control bytes 0x01 and 0x7F and the trailing newline are dropped, leaving "Room:1".
  s.lastRoom = "Room\x01\x7F:1\n";
  s.password = std::string("p\0w\r\n", 5);
  ListsModel l;
  // 5000 entries, more than the history keeps; the first entry is oversized as well, so its text
  // is cut before it is kept.
  l.loginNames.assign(5000, "x");
  for (std::size_t i = 0; i < l.loginNames.size(); ++i) l.loginNames[i] += std::to_string(i);
  l.loginNames[0] = std::string(70000, 'n') + "\n";
  LoginDialogModel m;
  m.Load(s, l);
  const auto& f = m.fields();
  EXPECT_EQ(f.name.size(), kMaxLoginTextBytes);
  EXPECT_EQ(f.name.find('\0'), std::string::npos);
  EXPECT_EQ(f.room, "Room:1");
  EXPECT_EQ(f.password, "pw");
  EXPECT_EQ(f.names.size(), kMaxLoginHistory);
  EXPECT_EQ(f.names[0], std::string(kMaxLoginTextBytes, 'n'));
  // Storing the cut name puts it at the front of a list that is still within the limit.
  m.Store(s, l);
  EXPECT_EQ(s.userName.size(), kMaxLoginTextBytes);
  EXPECT_LE(l.loginNames.size(), kMaxLoginHistory);
  EXPECT_EQ(l.loginNames.front(), s.userName);
}

TEST(CleanLoginText, DropsControlBytesKeepsHighBytes) {
  // Tab, 0x1F and 0x7F are dropped; 0xE9 is above 0x7F and stays.
  EXPECT_EQ(CleanLoginText("a\tb\x1F\x7F\xE9z"), "ab\xE9z");
  // The second argument caps the result at that many bytes.
  EXPECT_EQ(CleanLoginText("abcdef", 3), "abc");
  // CleanLoginName also trims outer blanks but keeps the inner space; CR and LF alone leave
  // nothing.
  EXPECT_EQ(CleanLoginName("  a b  "), "a b");
  EXPECT_EQ(CleanLoginName(" \r\n "), "");
}

}  // namespace
}  // namespace zorbit
