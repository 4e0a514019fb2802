/*
 * Tests the Qt login dialog TForm2 and the cookie window TForm37 against a SettingsModel and a
 * ListsModel that the fixture fills. The dialog's controls take their values from the models when
 * it is built. A click on Login writes the edited fields back into the settings and the name and
 * room histories, then runs the login handler. The mode radios, Reset Cookie and name edits each
 * change settings at once and call their own handlers. Each window's state is checked through its
 * accessors and the models it was given.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "protocol/login/login_session.h"
#include "protocol/ui/login_dialog_model.h"
#include "protocol/ui/tform2.h"
#include "protocol/ui/tform37.h"
#include "state/lists_model.h"
#include "state/settings_model.h"

namespace zorbit {
namespace {

using Lines = std::vector<std::string>;

// Converts through CP1252 so that every assertion compares byte strings, the form the models store
// text in.
std::string S(const QString& q) { return ToCp1252(q); }

// Collects every combo entry in order, so a history can be compared as a whole list, order
// included.
Lines Items(const QComboBox* box) {
  Lines out;
  for (int i = 0; i < box->count(); ++i) out.push_back(S(box->itemText(i)));
  return out;
}

// Each TEST_F builds its own fixture, so one test's writes to settings or lists never reach
// another. The stored name "Alice" differs only in case from the history entry "alice".
class LoginDialog : public ::testing::Test {
 protected:
  LoginDialog() {
    settings.userName = "Alice";
    settings.password = "pw";
    settings.lastRoom = "Lobby:1";
    settings.cookie = "Y=v=1;";
    settings.mode = ConnectionMode::kDhtml;
    settings.rememberPassword = true;
    settings.autoLogin = false;
    settings.invisible = true;
    settings.autoCookie = true;
    lists.loginNames = {"alice", "bob"};
    lists.loginRooms = {"Lobby:1", "Other:2"};
  }
  SettingsModel settings;
  ListsModel lists;
};

TEST_F(LoginDialog, ControlsShowSettingsAndHistories) {
  // Building the dialog only reads the models, so the cookie check at the end of this test shows
  // that filling the name box does not count as typing a new name.
  TForm2 d(settings, lists);
  EXPECT_EQ(S(d.windowTitle()), "Yahoo Chat Login");
  EXPECT_EQ(d.objectName(), "TForm2");
  EXPECT_EQ(S(d.NameBox()->currentText()), "Alice");
  EXPECT_EQ(Items(d.NameBox()), (Lines{"alice", "bob"}));
  EXPECT_EQ(S(d.RoomBox()->currentText()), "Lobby:1");
  EXPECT_EQ(Items(d.RoomBox()), (Lines{"Lobby:1", "Other:2"}));
  EXPECT_EQ(S(d.PasswordEdit()->text()), "pw");
  EXPECT_EQ(d.PasswordEdit()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(d.RememberPasswordBox()->isChecked());
  EXPECT_FALSE(d.AutoLoginBox()->isChecked());
  EXPECT_TRUE(d.InvisibleBox()->isChecked());
  EXPECT_TRUE(d.AutoCookieBox()->isChecked());
  EXPECT_EQ(S(d.CookieStatusLabel()->text()), "Cookie Status");
  EXPECT_EQ(S(d.ResetCookieButton()->text()), "Reset Cookie");
  EXPECT_EQ(S(d.LoginButton()->text()), "Login");
  EXPECT_TRUE(d.ModeRadio(ConnectionMode::kDhtml)->isChecked());
  // kModeRadios pairs each mode with its label, so this loop checks the text of every radio in
  // that table.
  for (const auto& m : kModeRadios) EXPECT_EQ(S(d.ModeRadio(m.mode)->text()), m.name);
  EXPECT_TRUE(d.ModeRadio(ConnectionMode::kCrvn)->isEnabled());
  EXPECT_TRUE(d.LoginButton()->isEnabled());
  // Loading the settings is not a name change.
  EXPECT_EQ(settings.cookie, "Y=v=1;");
}

TEST_F(LoginDialog, LoginWritesFieldsThenCallsHandler) {
  TForm2 d(settings, lists);
  std::string name_at_call;
  int calls = 0;
  // The handler records userName at the moment it runs, which proves that the fields are written
  // before the handler is called, not after.
  d.SetLoginHandler([&] {
    ++calls;
    name_at_call = settings.userName;
  });
  d.NameBox()->setEditText(QStringLiteral("BOB"));
  d.RoomBox()->setEditText(QStringLiteral("New:3"));
  d.PasswordEdit()->setText(QStringLiteral("secret"));
  d.InvisibleBox()->setChecked(false);
  d.AutoLoginBox()->setChecked(true);
  // Clicking the radio sets settings.mode straight away, as the YMSG and DHTML test below shows;
  // the check on mode after Login still confirms YCHT stays selected.
  d.ModeRadio(ConnectionMode::kYcht)->click();
  d.LoginButton()->click();

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(name_at_call, "BOB");
  EXPECT_EQ(settings.lastRoom, "New:3");
  EXPECT_EQ(settings.password, "secret");
  EXPECT_FALSE(settings.invisible);
  EXPECT_TRUE(settings.autoLogin);
  EXPECT_EQ(settings.mode, ConnectionMode::kYcht);
  // After Login, "BOB" is at the front and "bob" is gone, so the name list stays at two entries.
  // "New:3" matches no room entry, so the room list grows from two to three.
  EXPECT_EQ(lists.loginNames, (Lines{"BOB", "alice"}));
  EXPECT_EQ(lists.loginRooms, (Lines{"New:3", "Lobby:1", "Other:2"}));
  // The name box is rebuilt from the updated history but keeps the typed text as its current text.
  EXPECT_EQ(Items(d.NameBox()), lists.loginNames);
  EXPECT_EQ(S(d.NameBox()->currentText()), "BOB");
  const LoginForm form = d.CurrentForm();
  EXPECT_EQ(LoginId(form.name, form.mode), "BOB");  // YCHT keeps the case
}

// Cancel closes the dialog as Rejected. The room typed before it never reaches lastRoom, and the
// login handler is never called.
TEST_F(LoginDialog, CancelWritesNothing) {
  TForm2 d(settings, lists);
  bool called = false;
  d.SetLoginHandler([&] { called = true; });
  d.show();
  d.RoomBox()->setEditText(QStringLiteral("Elsewhere:1"));
  d.CancelButton()->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(called);
  EXPECT_EQ(settings.lastRoom, "Lobby:1");
}

// Choosing YMSG stores the mode and opens a visible warning, but does not disable Login. Closing
// the box and processing events before the loop lets the later checks expect no warning box at
// all.
TEST_F(LoginDialog, YmsgRadioWarnsAndOtherModesEnableLogin) {
  TForm2 d(settings, lists);
  d.show();
  d.ModeRadio(ConnectionMode::kYmsg)->click();
  ASSERT_NE(d.WarningBox(), nullptr);
  EXPECT_TRUE(d.WarningBox()->isVisible());
  EXPECT_EQ(S(d.WarningBox()->text()), login_text::kYmsgWarning);
  EXPECT_EQ(settings.mode, ConnectionMode::kYmsg);
  EXPECT_TRUE(d.LoginButton()->isEnabled());
  d.WarningBox()->close();
  QApplication::processEvents();
  for (ConnectionMode m : {ConnectionMode::kDhtml, ConnectionMode::kYcht}) {
    d.ModeRadio(m)->click();
    EXPECT_EQ(d.WarningBox(), nullptr);
    EXPECT_TRUE(d.LoginButton()->isEnabled());
    EXPECT_EQ(settings.mode, m);
  }
}

// Clicking the CRVN radio calls the lookup handler once and keeps Login disabled until
// LookupFinished is called.
TEST_F(LoginDialog, CrvnRadioStartsLookupAndHoldsLoginUntilItEnds) {
  TForm2 d(settings, lists);
  int lookups = 0;
  d.SetCrvnLookupHandler([&] { ++lookups; });
  d.ModeRadio(ConnectionMode::kCrvn)->click();
  EXPECT_EQ(lookups, 1);
  EXPECT_FALSE(d.LoginButton()->isEnabled());
  d.LookupFinished();
  EXPECT_TRUE(d.LoginButton()->isEnabled());
}

// A CRVN mode loaded from the settings only checks the radio. Neither construction nor show starts
// a lookup or disables Login.
TEST_F(LoginDialog, CrvnFromSettingsStartsNoLookup) {
  settings.mode = ConnectionMode::kCrvn;
  int lookups = 0;
  TForm2 d(settings, lists);
  d.SetCrvnLookupHandler([&] { ++lookups; });
  d.show();
  EXPECT_TRUE(d.ModeRadio(ConnectionMode::kCrvn)->isChecked());
  EXPECT_EQ(lookups, 0);
  EXPECT_TRUE(d.LoginButton()->isEnabled());
}

// Reset Cookie first writes the typed password (here "pw2") into settings and empties the cookie,
// then calls the handler. It then opens the modal cookie window, filled from the dialog's current
// name and password and with an empty cookie field.
TEST_F(LoginDialog, ResetCookieEmptiesCookieAndShowsCookieWindow) {
  TForm2 d(settings, lists);
  d.show();
  bool cookie_empty_at_call = false;
  d.SetResetCookieHandler([&] { cookie_empty_at_call = settings.cookie.empty(); });
  d.NameBox()->setEditText(QStringLiteral("Alice"));
  d.PasswordEdit()->setText(QStringLiteral("pw2"));
  d.ResetCookieButton()->click();
  EXPECT_TRUE(cookie_empty_at_call);
  EXPECT_EQ(settings.password, "pw2");
  EXPECT_EQ(settings.lastRoom, "Lobby:1");
  TForm37* w = d.CookieWindow();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->isModal());
  EXPECT_EQ(S(w->windowTitle()), "Cookie Authentication");
  EXPECT_EQ(S(w->UsernameEdit()->text()), "alice");  // DHTML logs in lower-cased
  EXPECT_EQ(S(w->PasswordEdit()->text()), "pw2");
  EXPECT_TRUE(w->CookieEdit()->toPlainText().isEmpty());
  w->close();
}

// The cookie window works alone. Fill sets the name and password, SetCookie sets the cookie text,
// and Get Cookie empties the cookie field before its handler runs while leaving the username as it
// was.
TEST(CookieWindow, GetCookieEmptiesTheFieldThenCallsHandler) {
  TForm37 w;
  EXPECT_EQ(S(w.GetCookieButton()->text()), "Get Cookie");
  w.Fill("me", "pw");
  w.SetCookie("A=1; Y=v=2;");
  EXPECT_EQ(S(w.CookieEdit()->toPlainText()), "A=1; Y=v=2;");
  bool field_empty_at_call = false;
  w.SetGetCookieHandler([&] { field_empty_at_call = w.CookieEdit()->toPlainText().isEmpty(); });
  w.GetCookieButton()->click();
  EXPECT_TRUE(field_empty_at_call);
  EXPECT_EQ(S(w.UsernameEdit()->text()), "me");
}

// Editing the name to a different value empties settings.cookie at once and fires the name-changed
// handler exactly once.
TEST_F(LoginDialog, TypingAnotherNameEmptiesTheCookie) {
  TForm2 d(settings, lists);
  int changes = 0;
  d.SetNameChangedHandler([&] { ++changes; });
  d.NameBox()->setEditText(QStringLiteral("Carol"));
  EXPECT_EQ(settings.cookie, "");
  EXPECT_EQ(changes, 1);
}

// The status can be set through the setter or through the Qt property "cookieStatus" by name, and
// CookieStatus reads back whichever was set last.
TEST_F(LoginDialog, CookieStatusBySetterAndProperty) {
  TForm2 d(settings, lists);
  d.SetCookieStatus(QStringLiteral("Cookie Success!"));
  EXPECT_EQ(S(d.CookieStatusLabel()->text()), "Cookie Success!");
  d.setProperty("cookieStatus", QStringLiteral("Cookie Failed, Check Password!"));
  EXPECT_EQ(S(d.CookieStatus()), "Cookie Failed, Check Password!");
  // A status is shown as plain text, never as markup.
  EXPECT_EQ(d.CookieStatusLabel()->textFormat(), Qt::PlainText);
}

// A name of only spaces disables Login. Because QAbstractButton::click does nothing on a disabled
// button, the handler is not called. One visible character enables Login again.
TEST_F(LoginDialog, BlankNameKeepsLoginDisabled) {
  TForm2 d(settings, lists);
  bool called = false;
  d.SetLoginHandler([&] { called = true; });
  d.NameBox()->setEditText(QStringLiteral("   "));
  EXPECT_FALSE(d.LoginButton()->isEnabled());
  d.LoginButton()->click();
  EXPECT_FALSE(called);
  d.NameBox()->setEditText(QStringLiteral("x"));
  EXPECT_TRUE(d.LoginButton()->isEnabled());
}

// The stored name is over 100000 bytes, with a NUL at index 5 and a trailing CR LF. The dialog
// shows at most kMaxLoginTextBytes of it and at most kMaxLoginHistory history entries, and shows
// the room "Ro\x01om\n:1" as "Room:1".
TEST_F(LoginDialog, HostileSettingsAreShownCleanedAndBounded) {
  settings.userName = std::string(100000, 'z') + "\r\n";
  settings.userName[5] = '\0';
  settings.lastRoom = "Ro\x01om\n:1";
  lists.loginNames.assign(3000, std::string(5000, 'q'));
  // Appending the index makes all 3000 names different, so the cap on entries is what limits the
  // count, not the removal of duplicates.
  for (std::size_t i = 0; i < lists.loginNames.size(); ++i) lists.loginNames[i] += std::to_string(i);
  TForm2 d(settings, lists);
  EXPECT_EQ(static_cast<std::size_t>(d.NameBox()->currentText().size()), kMaxLoginTextBytes);
  EXPECT_EQ(static_cast<std::size_t>(d.NameBox()->count()), kMaxLoginHistory);
  EXPECT_EQ(S(d.RoomBox()->currentText()), "Room:1");
  // Typed control characters never reach the settings or the histories.
  d.NameBox()->setEditText(QStringLiteral("ev\til\r\nid"));
  // Tab, CR and LF are dropped from "ev\til\r\nid", giving "evilid", which is also written to the
  // front of the history.
  d.LoginButton()->click();
  EXPECT_EQ(settings.userName, "evilid");
  EXPECT_EQ(lists.loginNames.front(), "evilid");
  EXPECT_LE(lists.loginNames.size(), kMaxLoginHistory);
  // The room box holds the cleaned text, so Login writes "Room:1" back rather than the raw stored
  // room.
  EXPECT_EQ(settings.lastRoom, "Room:1");
}

}  // namespace
}  // namespace zorbit
