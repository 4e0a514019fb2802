// The buddy list in the running client: the client as `zorbit` runs it and a
// second user composed by the same root add each other through the bundled
// server, see each other come and go, accept and refuse requests, name,
// remove and message their buddies, and post their away states.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <algorithm>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "devserver/web_cookies.h"
#include "presence/buddies/buddy_session.h"
#include "presence/ui/buddy_windows.h"
#include "running_client.h"
#include "state/list_files.h"

namespace zorbit::testing {
namespace {

// The web login's cookie for an account of the bundled server.
std::string CookieOf(const std::string& id, const std::string& password) {
  return "Y=v=1&n=zorbitdev&l=" + id + "/o&p=m2; T=z=" + devserver::CookieToken(id, password) + "&a=QAE";
}

class BuddiesRunningTest : public RunningClientTest {
 protected:
  void StartBoth(ConnectionMode mode = ConnectionMode::kYmsg,
                 const std::function<void(devserver::DevServer&)>& server_setup = {}) {
    StartWithServerReady(server_setup, [mode](SettingsModel& s) { s.mode = mode; });
    ASSERT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains("demo"); })) << Shown();
    JoinOther(mode);
    root().buddies().SetWebServer({"127.0.0.1", server_->web_port()});
    QObject::connect(&root().buddies(), &BuddySubsystem::statusText, &root().buddies(),
                     [this](const std::string& text, StatusTone) { statuses_.push_back(text); });
    hub().settings().cookie = CookieOf("demo", "demo");
  }
  void JoinOther(ConnectionMode mode = ConnectionMode::kYmsg) {
    other_user_ = &JoinSecondUser([mode](SettingsModel& s) { s.mode = mode; });
    Other().SetWebServer({"127.0.0.1", server_->web_port()});
    other_user_->hub.settings().cookie = CookieOf("other", "pw");
    other_pms_.clear();
    // Every PM the second user's rules accept (before any window limit).
    other_user_->root->incoming().Add(
        LineStage::kReceived, "test pms",
        [this](LineContext& c) {
          if (c.line.kind == IncomingKind::kPrivate) other_pms_.push_back(c.line.sender + ": " + c.line.text);
          return LinkResult::kContinue;
        },
        -2000);
  }
  void LeaveOther() {
    other_.reset();
    other_user_ = nullptr;
  }
  BuddySubsystem& Demo() { return root().buddies(); }
  BuddySubsystem& Other() { return other_user_->root->buddies(); }
  // The buddy request prompt on screen, when there is one.
  QMessageBox* Prompt() {
    for (QMessageBox* box : form().findChildren<QMessageBox*>()) {
      if (box->isVisible()) return box;
    }
    return nullptr;
  }
  int Prompts() {
    const auto boxes = form().findChildren<QMessageBox*>();
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](QMessageBox* b) { return b->isVisible(); }));
  }
  // Insertions of `text` in the second user's display.
  int OtherShownCount(const std::string& text) const {
    return static_cast<int>(
        std::count_if(other_user_->display.inserts.begin(), other_user_->display.inserts.end(), [&](const auto& insert) {
          const std::string plain =
              insert.rtf ? std::regex_replace(insert.text, std::regex(R"(\\cf[0-9]+ )"), "") : insert.text;
          return plain.find(text) != std::string::npos;
        }));
  }
  // Whether the buddy subsystem put `text` in the status bar (later
  // notices may have replaced it since).
  bool StatusShown(const std::string& text) const {
    return std::find(statuses_.begin(), statuses_.end(), text) != statuses_.end();
  }

  SecondUser* other_user_ = nullptr;
  std::vector<std::string> other_pms_;
  std::vector<std::string> statuses_;
};

TEST_F(BuddiesRunningTest, TwoClientsAddEachOtherAndSeeEachOtherComeAndGo) {
  StartBoth();
  Demo().WebAdd("other");
  EXPECT_NE(Shown().find("Request Sent For other To be added as a friend!"), std::string::npos);
  // The request reaches the other client, which accepts.
  ASSERT_TRUE(WaitFor([&] { return !Other().session().pendingRequests().empty(); }));
  EXPECT_EQ(Other().session().pendingRequests().front(), "demo");
  ASSERT_TRUE(WaitFor([&] { return StatusShown("Buddy other Added!"); }));
  Other().AnswerRequest("demo", true);
  ASSERT_TRUE(WaitFor([&] { return Demo().online().Contains("other") && Other().online().Contains("demo"); }));
  EXPECT_TRUE(Demo().IsBuddy("other"));
  EXPECT_TRUE(Other().IsBuddy("demo"));
  EXPECT_EQ(server_->buddies().BuddiesOf("demo"), std::vector<std::string>{"other"});
  EXPECT_EQ(server_->buddies().BuddiesOf("other"), std::vector<std::string>{"demo"});

  // Gone: the server tells the buddy.
  LeaveOther();
  ASSERT_TRUE(WaitFor([&] { return StatusShown("Messenger buddy: other Has just gone offline in Messenger"); }));
  EXPECT_FALSE(Demo().online().Contains("other"));
  EXPECT_TRUE(Demo().IsBuddy("other"));  // still a buddy

  // Back: a fresh client gets its list from the server and the buddies
  // online; the buddy hears it came on.
  JoinOther();
  ASSERT_TRUE(WaitFor([&] { return StatusShown("Messenger buddy: other Has just come on Messenger"); }));
  EXPECT_TRUE(Demo().online().Contains("other"));
  ASSERT_TRUE(WaitFor([&] { return Other().IsBuddy("demo") && Other().online().Contains("demo"); }));
  // The online window lists it.
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("View/Friends/View Online Friends")));
  auto* online = qobject_cast<OnlineFriendsWindow*>(form().SecondaryWindow("TForm12"));
  ASSERT_NE(online, nullptr);
  EXPECT_TRUE(online->isVisible());
  EXPECT_TRUE(WaitFor([&] { return online->List().Ids() == std::vector<std::string>{"other"}; }));
}

TEST_F(BuddiesRunningTest, RequestsAreAskedOneAtATimeWithoutStoppingDispatch) {
  StartBoth();
  // The other user asks; this client refuses through its prompt.
  Other().WebAdd("demo");
  ASSERT_TRUE(WaitFor([&] { return Prompt() != nullptr; }));
  QMessageBox* box = Prompt();
  EXPECT_FALSE(box->isModal());
  EXPECT_EQ(box->text().toStdString(), "User other Has Requested That You Should Be His or Her Buddy, Do You Accept?");
  ASSERT_TRUE(WaitFor([&] { return Other().IsBuddy("demo"); }));  // the web edit's 200
  ASSERT_TRUE(Person::Click(*box, QStringLiteral("No")));
  ASSERT_TRUE(WaitFor([&] { return !Other().IsBuddy("demo"); }));
  EXPECT_TRUE(server_->buddies().BuddiesOf("other").empty());
  EXPECT_EQ(Prompt(), nullptr);

  // A flood of requests: one prompt at a time, one per requester, at most
  // twenty waiting; room lines keep arriving underneath.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 60; ++i) server_->buddies().InjectRequest("demo", "asker" + std::to_string(i));
  }
  other_user_->Say("still talking through the flood");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("still talking through the flood") != std::string::npos; }));
  EXPECT_EQ(Demo().session().pendingRequests().size(), kMaxPendingRequests);
  EXPECT_EQ(Prompts(), 1);
  EXPECT_NE(Prompt()->text().toStdString().find("User asker0 "), std::string::npos);
  // Yes sends the acceptance; the next requester is asked.
  ASSERT_TRUE(Person::Click(*Prompt(), QStringLiteral("Yes")));
  ASSERT_TRUE(WaitFor([&] {
    const auto list = server_->buddies().BuddiesOf("demo");
    return std::find(list.begin(), list.end(), "asker0") != list.end();
  }));
  ASSERT_TRUE(WaitFor([&] { return Prompt() && Prompt()->text().contains(QStringLiteral("User asker1 ")); }));

  // "Auto Reject Add Buddy": nothing is queued or sent.
  hub().settings().autoRejectAddBuddy = true;
  hub().Changed(SettingsGroup::kBuddies);
  while (!Demo().session().pendingRequests().empty()) Demo().AnswerRequest(Demo().session().pendingRequests().front(), false);
  server_->buddies().InjectRequest("demo", "zed");
  other_user_->Say("after zed asked");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("after zed asked") != std::string::npos; }));
  EXPECT_TRUE(Demo().session().pendingRequests().empty());
  EXPECT_TRUE(WaitFor([&] { return Prompt() == nullptr; }));
}

TEST_F(BuddiesRunningTest, CustomNamesRemovalAndGroupMessages) {
  StartBoth(ConnectionMode::kYmsg, [](devserver::DevServer& s) { s.buddies().SetBuddies("demo", "Chat:other\n"); });
  // Messenger "Add Buddy" with the id given: the local list only.
  person().WillAnswer(QStringLiteral("OK"), QStringLiteral("other"));
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Messenger/Add Buddy")));
  ASSERT_TRUE(WaitFor([&] { return person().Answered(); })) << Person::ModalState();
  EXPECT_TRUE(Demo().IsBuddy("other"));
  EXPECT_NE(Shown().find("Request Sent For other To be added as a friend!"), std::string::npos);

  // A custom name twice: one alias line, the second name.
  Demo().AssignCustomName("other", "Otto");
  Demo().AssignCustomName("OTHER", "Big O");
  const auto& aliases = hub().lists().friendsAlias;
  EXPECT_EQ(std::count_if(aliases.begin(), aliases.end(),
                          [](const std::string& l) { return l.rfind("other,", 0) == 0 || l.rfind("OTHER,", 0) == 0; }),
            1);
  EXPECT_NE(Shown().find("User ID: OTHER Will now be called \"big o\""), std::string::npos);
  const TUserData2* record = root().room().session().users().Find("other");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record->customName.str()), "big o");

  // A group IM to everyone in the online list: the buddy gets it; an id
  // nobody uses is dropped by the server.
  server_->buddies().InjectPresenceList("demo", {"other", "ghost_gus"});
  ASSERT_TRUE(WaitFor([&] { return Demo().online().size() == 2; }));
  Demo().SetGroupGapMs(50);
  Demo().StartGroupMessage(Demo().online().ids(), "hello buddies");
  EXPECT_TRUE(Demo().GroupMessageRunning());
  EXPECT_TRUE(WaitFor([&] { return !other_pms_.empty(); }));
  EXPECT_NE(other_pms_.front().find("hello buddies"), std::string::npos);
  EXPECT_TRUE(WaitFor([&] { return !Demo().GroupMessageRunning(); }));

  // The web remove: the server's list and the local one lose the buddy.
  Demo().WebRemove("other");
  EXPECT_NE(Shown().find("Chat buddy: other Has now been removed!"), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return StatusShown("Buddy other Removed!"); }));
  EXPECT_FALSE(Demo().IsBuddy("other"));
  EXPECT_TRUE(server_->buddies().BuddiesOf("demo").empty());

  // Without a good cookie the server refuses and nothing changes.
  hub().settings().cookie = "Y=forged";
  Demo().WebAdd("someone_else");
  ASSERT_TRUE(WaitFor([&] { return !Demo().WebEditsRunning(); }));
  EXPECT_FALSE(Demo().IsBuddy("someone_else"));
  EXPECT_EQ(Shown().find("Buddy someone_else Added!"), std::string::npos);
}

TEST_F(BuddiesRunningTest, AwayStatesPostTheirEmotesAndEnterComesBackOnce) {
  StartBoth();
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Messenger/Away/IM/PM/Greet/Other Settings")));
  auto* away = qobject_cast<AwaySettingsWindow*>(form().SecondaryWindow("TForm28"));
  ASSERT_NE(away, nullptr);
  ASSERT_TRUE(away->isVisible());
  ASSERT_TRUE(Person::ChooseInBox(away->AwayChoice(), QStringLiteral("Be Right Back")));
  EXPECT_TRUE(Demo().away());
  EXPECT_TRUE(WaitFor([&] { return other_user_->Received("is away (Be Right Back)"); }));
  EXPECT_NE(Shown().find("demo is away (Be Right Back)"), std::string::npos);

  // Enter in the input box while away: "is back" once, then the line.
  for (const char* line : {"first line back", "second line back"}) {
    person().Type(QString::fromLatin1(line));
    EXPECT_TRUE(WaitFor([&] { return other_user_->Received(line); }));
  }
  EXPECT_FALSE(Demo().away());
  EXPECT_EQ(OtherShownCount("is back"), 1);

  // "Custom Away" posts the text typed in the window.
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Messenger/Away/IM/PM/Greet/Other Settings")));  // closes it
  EXPECT_FALSE(away->isVisible());
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Messenger/Away/IM/PM/Greet/Other Settings")));
  hub().settings().customAway = "stored text";
  Person::TypeInto(*away->findChild<QLineEdit*>(QStringLiteral("CustomAway")), QStringLiteral("out walking the dog"));
  ASSERT_TRUE(Person::ChooseInBox(away->AwayChoice(), QStringLiteral("Custom Away")));
  EXPECT_TRUE(WaitFor([&] { return other_user_->Received("is away (out walking the dog)"); }));
  ASSERT_TRUE(Person::ChooseInBox(away->AwayChoice(), QStringLiteral("I'm Available")));
  EXPECT_TRUE(WaitFor([&] { return other_user_->Received("is back (I'm Available)"); }));
  EXPECT_FALSE(Demo().away());
}

TEST_F(BuddiesRunningTest, ChatModePresenceAndTheLocalFriendsFile) {
  StartBoth(ConnectionMode::kDhtml, [](devserver::DevServer& s) { s.buddies().SetBuddies("demo", "Pals:other\n"); });
  // The buddy list came after the login and was saved beside the program.
  ASSERT_TRUE(WaitFor([&] { return Demo().IsBuddy("other"); }));
  std::vector<std::string> saved;
  ASSERT_TRUE(ReadListFile(dir_.path(), "localfriends.txt", saved));
  EXPECT_EQ(saved, std::vector<std::string>{"other"});
  // The other user came on after this client: told by service 150.
  ASSERT_TRUE(WaitFor([&] { return Demo().online().Contains("other"); }));
  LeaveOther();
  ASSERT_TRUE(WaitFor([&] { return !Demo().online().Contains("other"); }));
  JoinOther(ConnectionMode::kDhtml);
  ASSERT_TRUE(WaitFor([&] { return StatusShown("Messenger buddy: other Has just come on Messenger"); }));
}

}  // namespace
}  // namespace zorbit::testing
