// The friends windows' pop-ups as a person uses them: "Online Friends" and
// "All Friends.." opened from the View menu, a buddy right-clicked in the
// list, an entry chosen, its prompt answered. The buddy is a second user
// logged in to the bundled server, which also answers the web edits.
#include <QListWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "devserver/room_seed.h"
#include "devserver/web_cookies.h"
#include "presence/buddies/buddy_session.h"
#include "presence/ui/buddy_windows.h"
#include "running_client.h"

namespace zorbit::testing {
namespace {

class FriendsRoadTest : public RunningClientTest {
 protected:
  // Logged in with "other" in the room, online for this client and on its
  // friends list (added through the Messenger menu).
  void StartWithBuddy() {
    StartLoggedIn();
    if (HasFatalFailure()) return;
    hub().settings().cookie =
        "Y=v=1&n=zorbitdev&l=demo/o&p=m2; T=z=" + devserver::CookieToken("demo", "demo") + "&a=QAE";
    JoinSecondUser().RecordPms();
    server_->buddies().InjectPresenceList("demo", {"other"});
    ASSERT_TRUE(WaitFor([&] { return root().buddies().online().Contains("other"); }));
    person().WillAnswer(QStringLiteral("OK"), QStringLiteral("other"));
    ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Messenger/Add Buddy")));
    ASSERT_TRUE(WaitFor([&] { return root().buddies().IsBuddy("other"); })) << Person::ModalState();
  }
  // Opens a friends window from the View menu; its list.
  QListWidget* Open(const QString& entry, const char* window_class) {
    if (!person().ChooseMenu(QStringLiteral("View/Friends/") + entry)) return nullptr;
    QWidget* w = form().SecondaryWindow(window_class);
    if (!w || !WaitFor([&] { return w->isVisible(); })) return nullptr;
    return w->findChild<BuddyListView*>();
  }
  bool OtherGotPm(const std::string& text) const { return other_->GotPm(text); }
  bool ShownHas(const std::string& text) const { return Shown().find(text) != std::string::npos; }
  // Whether the display has the paragraph `text`, all of it bold in the
  // told-line blue.
  bool WholeLineBoldBlue(const QString& text) {
    for (QTextBlock b = form().Richedit1->document()->begin(); b.isValid(); b = b.next()) {
      if (b.text() != text) continue;
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.fontWeight() < QFont::Bold || f.foreground().color() != QColor(0, 0, 0xDD)) return false;
      }
      return true;
    }
    return false;
  }
  static bool Lists(const QListWidget& list, const QString& id) {
    return !list.findItems(id, Qt::MatchExactly).isEmpty();
  }
  // The captions of the pop-up a right click on `id` opens; each must be
  // enabled.
  static std::vector<std::string> PopupCaptions(QListWidget& list, const QString& id) {
    std::vector<std::string> seen;
    for (const SeenEntry& e : Person::ListPopup(list, id)) {
      EXPECT_TRUE(e.enabled) << e.caption.toStdString();
      seen.push_back(e.caption.toStdString());
    }
    return seen;
  }
};

class FriendsRoadRows;

// One row per pop-up entry: the window, the buddy right-clicked, the entry,
// the answer to its prompt (button and text) when it asks, and what shows
// that it was done.
struct FriendsRow {
  const char* window;  // "View/Friends/" entry
  const char* window_class;
  const char* buddy;
  const char* entry;
  const char* answer_button;  // nullptr: no prompt
  const char* answer_text;
  std::function<bool(FriendsRoadRows&, QListWidget&)> done;
};
void PrintTo(const FriendsRow& row, std::ostream* os) { *os << row.window << " / " << row.entry; }

class FriendsRoadRows : public FriendsRoadTest, public ::testing::WithParamInterface<FriendsRow> {
 public:
  // The road of one row; public so that a row's check can reach the
  // fixture's helpers.
  using FriendsRoadTest::Lists;
  using FriendsRoadTest::OtherGotPm;
  using FriendsRoadTest::ShownHas;
  using FriendsRoadTest::WholeLineBoldBlue;
  std::string Dump() { return dir_.File("friends dump.txt"); }
};

const FriendsRow kFriendsRows[] = {
    {"View Online Friends", "TForm12", "other", "Instant Message", "OK", "hi from the online list",
     [](FriendsRoadRows& t, QListWidget&) {
       // The echo is one bold blue line, unlike the room's quick IMs.
       return t.OtherGotPm("hi from the online list") &&
              t.WholeLineBoldBlue(QStringLiteral("You tell other: hi from the online list"));
     }},
    {"View Online Friends", "TForm12", "other", "Group IM/PM", "OK", "hello everyone online",
     [](FriendsRoadRows& t, QListWidget&) { return t.OtherGotPm("hello everyone online"); }},
    {"View Online Friends", "TForm12", "other", "Add Buddy", "OK", "newpal",
     [](FriendsRoadRows& t, QListWidget&) {
       return t.ShownHas("Request Sent For newpal To be added as a friend!") && t.ShownHas("Buddy newpal Added!");
     }},
    {"View Online Friends", "TForm12", "other", "Remove Buddy", nullptr, nullptr,
     [](FriendsRoadRows& t, QListWidget&) {
       return t.ShownHas("Chat buddy: other Has now been removed!") && t.ShownHas("Buddy other Removed!");
     }},
    {"All Friends List", "TForm27", "other", "Add Buddy", "OK", "pal_two",
     [](FriendsRoadRows&, QListWidget& list) { return FriendsRoadRows::Lists(list, QStringLiteral("pal_two")); }},
    {"All Friends List", "TForm27", "other", "Remove Buddy", nullptr, nullptr,
     [](FriendsRoadRows& t, QListWidget& list) {
       return t.ShownHas("Chat buddy: other Has now been removed!") && !FriendsRoadRows::Lists(list, QStringLiteral("other"));
     }},
    {"All Friends List", "TForm27", "other", "IM/PM all users on list", "OK", "to all my friends",
     [](FriendsRoadRows& t, QListWidget&) { return t.OtherGotPm("to all my friends"); }},
    {"All Friends List", "TForm27", "other", "Dump Friends List", "Save", nullptr,
     [](FriendsRoadRows& t, QListWidget&) { return ReadFile(t.Dump()).find("other") != std::string::npos; }},
};

TEST_P(FriendsRoadRows, EntryDoesItsWork) {
  const FriendsRow& row = GetParam();
  StartWithBuddy();
  if (HasFatalFailure()) return;
  QListWidget* list = Open(QString::fromLatin1(row.window), row.window_class);
  ASSERT_NE(list, nullptr) << row.window;
  ASSERT_TRUE(WaitFor([&] { return Lists(*list, QString::fromLatin1(row.buddy)); }));
  if (row.answer_button) {
    const QString text = std::string_view(row.entry) == "Dump Friends List" ? QString::fromStdString(Dump())
                                                                            : QString::fromLatin1(row.answer_text);
    person().WillAnswer(QString::fromLatin1(row.answer_button), text);
  }
  ASSERT_TRUE(Person::ChooseFromList(*list, QString::fromLatin1(row.buddy), QString::fromLatin1(row.entry)));
  EXPECT_TRUE(WaitFor([&] { return person().Answered(); })) << Person::ModalState();
  EXPECT_TRUE(WaitFor([&] { return row.done(*this, *list); })) << Shown();
}

INSTANTIATE_TEST_SUITE_P(Entries, FriendsRoadRows, ::testing::ValuesIn(kFriendsRows));

// Every entry of both pop-ups is there and enabled; "IM/PM User" has no
// action and asks nothing. "Goto Buddy" takes the client to the buddy's room.
TEST_F(FriendsRoadTest, PopupsShowEveryEntryAndGotoFollowsTheBuddy) {
  StartWithBuddy();
  if (HasFatalFailure()) return;
  QListWidget* all = Open(QStringLiteral("All Friends List"), "TForm27");
  ASSERT_NE(all, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Lists(*all, QStringLiteral("other")); }));
  EXPECT_EQ(PopupCaptions(*all, QStringLiteral("other")), (std::vector<std::string>{"Add Buddy", "Remove Buddy", "IM/PM all users on list", "IM/PM User",
                                            "Dump Friends List"}));
  ASSERT_TRUE(Person::ChooseFromList(*all, QStringLiteral("other"), QStringLiteral("IM/PM User")));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  person().Type(QStringLiteral("/join ") + QString::fromLatin1(devserver::seed::kLobby));
  ASSERT_TRUE(WaitFor([&] { return root().room().session().OwnRoom() == devserver::seed::kLobby; }));
  QListWidget* online = Open(QStringLiteral("View Online Friends"), "TForm12");
  ASSERT_NE(online, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Lists(*online, QStringLiteral("other")); }));
  EXPECT_EQ(PopupCaptions(*online, QStringLiteral("other")), (std::vector<std::string>{"Instant Message", "Group IM/PM", "Goto Buddy", "Add Buddy",
                                            "Remove Buddy"}));
  ASSERT_TRUE(Person::ChooseFromList(*online, QStringLiteral("other"), QStringLiteral("Goto Buddy")));
  EXPECT_TRUE(WaitFor([&] { return root().room().session().OwnRoom() == kRunningRoom; }));
}

}  // namespace
}  // namespace zorbit::testing
