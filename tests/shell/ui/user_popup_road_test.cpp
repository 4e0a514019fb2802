// The user list's pop-up in the running client, as a person uses it: a
// right click on the second user in the list, then a click on an entry.
// One row per entry: the entry is enabled and choosing it has its effect
// (at the bundled server, at the second user, in a window or a list).
#include <QPlainTextEdit>

#include <algorithm>

#include "devserver/webcam/webcam_relay.h"
#include "presence/ui/pm_window.h"
#include "running_client.h"
#include "web/ui/web_windows.h"

namespace zorbit::testing {
namespace {

class UserPopupRoad;

struct PopupRow {
  const char* caption;
  // Before the click: answers for the windows it opens, state it needs.
  void (*before)(UserPopupRoad&);
  // The entry's effect (waited for).
  bool (*done)(UserPopupRoad&);
};
// ctest lists the row by its caption.
inline void PrintTo(const PopupRow& row, std::ostream* os) { *os << row.caption; }

class UserPopupRoad : public RunningClientTest {
 public:
  static std::vector<PopupRow> Rows();

 protected:
  void StartBoth() {
    StartLoggedIn([](SettingsModel& s) { s.pmWindowTime = "0"; });
    if (HasFatalFailure()) return;
    other_user_ = &JoinSecondUser();
    other_user_->RecordPms();
  }
  bool OtherGotPm(const std::string& text) const { return other_user_->GotPm(text); }
  bool Visible(const char* window_class) {
    QWidget* w = form().SecondaryWindow(window_class);
    return w && w->isVisible();
  }
  bool ProfileShown() {
    auto* w = form().findChild<ProfileWindow*>();
    return w && w->isVisible();
  }
  bool AliasIs(const std::string& line) {
    const auto& aliases = app_->lists().friendsAlias;
    return std::find(aliases.begin(), aliases.end(), line) != aliases.end();
  }

  SecondUser* other_user_ = nullptr;
};

std::vector<PopupRow> UserPopupRoad::Rows() {
  using R = UserPopupRoad;
  auto none = [](R&) {};
  return {
      {"IM Broadcast to room", [](R& t) { t.person().WillAnswer("OK", QStringLiteral("hello everybody")); },
       [](R& t) { return t.OtherGotPm("hello everybody"); }},
      {"Instant Message ", [](R& t) { t.person().WillAnswer("OK", QStringLiteral("just you")); },
       [](R& t) { return t.OtherGotPm("just you") && t.Shown().find("You tell other: just you") != std::string::npos; }},
      {"Ignore Users highlighted", none, [](R& t) { return t.root().filters().IsIgnored("other"); }},
      {"Ignore User", none, [](R& t) { return t.root().filters().IsIgnored("other"); }},
      {"Add to Never Ignore", [](R& t) { t.person().WillAnswer("Yes"); },
       [](R& t) { return t.app_->lists().neverIgnore.Contains("other"); }},
      {"Add As Buddy", none, [](R& t) { return t.root().buddies().IsBuddy("other"); }},
      {"Remove Buddy",
       [](R& t) {
         ASSERT_TRUE(t.person().ChooseFromUserList(QStringLiteral("other"), QStringLiteral("Add As Buddy")));
         ASSERT_TRUE(WaitFor([&] { return t.root().buddies().IsBuddy("other"); }));
       },
       [](R& t) { return !t.root().buddies().IsBuddy("other"); }},
      {"Assign Custom Name", [](R& t) { t.person().WillAnswer("OK", QStringLiteral("Otto")); },
       [](R& t) {  // the alias is kept in lower case
         return t.AliasIs("other,otto") && t.Shown().find("User ID: other Will now be called \"otto\"") != std::string::npos;
       }},
      {"View WebCam", none, [](R& t) { return t.Visible("TForm38"); }},
      {"Invite To View WebCam", none,
       [](R& t) {
         const auto& sent = t.server_->webcam().invitations();
         return !sent.empty() && sent.back().invitee == "other" && sent.back().reached == 1;
       }},
      {"View Profile", none, [](R& t) { return t.ProfileShown(); }},
      {"View Adult Profile", none, [](R& t) { return t.ProfileShown(); }},
      {"Put Name In Text Area", none,
       [](R& t) { return t.form().Richedit2->toPlainText() == QStringLiteral("other"); }},
      {"FileTransfer", none, [](R& t) { return t.Visible("TForm52"); }},
      {"Join Pictionary Session", none,
       [](R& t) {
         return t.form().StatusText() == "Requesting Pictionary IP, Please Wait..." && t.OtherGotPm("<PICT demo>");
       }},
      {"Log User", none, [](R& t) { return t.Visible("TForm23"); }},
      {"Follow User", none, [](R& t) { return t.other_user_->Received("Now Following User other!"); }},
      {"Follow User Off",
       [](R& t) {
         ASSERT_TRUE(t.person().ChooseFromUserList(QStringLiteral("other"), QStringLiteral("Follow User")));
         ASSERT_TRUE(WaitFor([&] { return t.other_user_->Received("Now Following User other!"); }));
       },
       [](R& t) { return t.other_user_->Received("No longer following user: other!"); }},
  };
}

// A user menu for "other" as shown: its title, then 21 entries, every one
// enabled but the two clone entries (the user has no fade or alt tag).
void ExpectUserEntries(const std::vector<SeenEntry>& entries) {
  ASSERT_EQ(entries.size(), 22u);
  EXPECT_EQ(entries.front().caption, QStringLiteral("Action for user other"));
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const bool clone = entries[i].caption.startsWith(QStringLiteral("Clone Users Fade"));
    EXPECT_EQ(entries[i].enabled, !clone) << entries[i].caption.toStdString();
  }
  EXPECT_EQ(entries.back().caption, QStringLiteral("Clone Users Fade"));
}

class UserPopupRow : public UserPopupRoad, public ::testing::WithParamInterface<PopupRow> {};

TEST_P(UserPopupRow, ChoosingTheEntryHasItsEffect) {
  StartBoth();
  ASSERT_NE(other_user_, nullptr);
  const PopupRow& row = GetParam();
  row.before(*this);
  ASSERT_TRUE(person().ChooseFromUserList(QStringLiteral("other"), QString::fromLatin1(row.caption)));
  EXPECT_TRUE(WaitFor([&] { return row.done(*this); })) << row.caption << "\n" << Shown();
  EXPECT_TRUE(person().Answered());
}

INSTANTIATE_TEST_SUITE_P(Entries, UserPopupRow, ::testing::ValuesIn(UserPopupRoad::Rows()),
                         [](const ::testing::TestParamInfo<PopupRow>& info) {
                           std::string name;
                           for (const char* c = info.param.caption; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST_F(UserPopupRoad, EveryEntryIsEnabledButTheCloneEntriesWithoutATag) {
  StartBoth();
  ASSERT_NE(other_user_, nullptr);
  ExpectUserEntries(person().UserListPopup(QStringLiteral("other")));
}

// The chat display's user menu (a right click on a name in the chat text)
// offers the same entries, and they act on the name clicked.
TEST_F(UserPopupRoad, TheDisplaysUserMenuActsOnTheNameClicked) {
  StartBoth();
  ASSERT_NE(other_user_, nullptr);
  other_user_->Say("hello from the other side");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("hello from the other side") != std::string::npos; }));
  ExpectUserEntries(person().DisplayPopup(QStringLiteral("other:")));
  ASSERT_TRUE(person().ChooseFromDisplay(QStringLiteral("other:"), QStringLiteral("Ignore User")));
  EXPECT_TRUE(WaitFor([&] { return root().filters().IsIgnored("other"); }));
  // A word that names nobody opens the display's own menu.
  const std::vector<SeenEntry> general = person().DisplayPopup(QStringLiteral("side"));
  std::vector<QString> captions;
  for (const SeenEntry& e : general) captions.push_back(e.caption);
  EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Copy"), QStringLiteral("Select All"), QStringLiteral("Find")}));
}

}  // namespace
}  // namespace zorbit::testing
