// The protection filters in the running client: lines the bundled server's
// rough users post reach the client over loopback and go through the
// client's real pipeline; what the filters block never reaches the display
// and is reported, what they let through is shown.
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <map>

#include "devserver/roles/rough_roles.h"
#include "filters/ui/ignore_list_window.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "protocol/connection/connection_manager.h"
#include "shell/ui/options_window.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_popup_menu.h"
#include "presence/ui/user_stats_window.h"
#include "running_client.h"

namespace zorbit::testing {
namespace {

namespace roles = devserver::roles;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class FiltersRunningTest : public RunningClientTest {
 protected:
  roles::RoughRoles& Roles() { return server_->roles(); }
  FiltersSubsystem& Filters() { return root().filters(); }

  bool Logged(const std::string& text) {
    const auto& lines = Filters().filterLog().lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // Records, per sender, whether each of its lines was shown.
  void WatchLines() {
    root().incoming().Add(
        LineStage::kReceived, "test arrivals",
        [this](LineContext& c) {
          shown_[c.line.sender].push_back(false);
          return LinkResult::kContinue;
        },
        -2000);
    root().incoming().Add(LineStage::kShown, "test shown", [this](LineContext& c) {
      shown_[c.line.sender].back() = c.shown;
      return LinkResult::kContinue;
    });
  }
  std::map<std::string, std::vector<bool>> shown_;

  void Say(const std::string& sender, const std::string& text) {
    ASSERT_EQ(Roles().InjectRoomLine(kRunningRoom, sender, text), 1);
  }
  // Lines arrive in order on one connection: once a later line from a
  // plain sender is shown, every line before it went through the pipeline.
  // The marks differ enough from each other that the flood and repeat
  // checks let every one of them through.
  void Settle() {
    static const char* const kMarks[] = {
        "quick brown foxes jump",   "lazy dogs sleep all day",     "purple elephants dance",
        "zebras wear striped pyjamas", "owls hoot at midnight 42",  "kettles whistle 7 times",
        "bicycles need two wheels", "my uncle fixes old clocks",   "gravy on chips is nice",
        "jellyfish glow underwater"};
    const std::string mark = kMarks[marks_ % std::size(kMarks)] + (" " + std::to_string(marks_));
    ++marks_;
    Say("marker_mike", mark);
    ASSERT_TRUE(WaitFor([&] { return Shown().find(mark) != std::string::npos; })) << Shown();
  }
  int marks_ = 0;
};

// One case of the table: the settings it needs, what one sender posts,
// whether the last line is shown, and the report a blocked line leaves.
struct LineCase {
  const char* name;
  std::function<void(SettingsModel&)> prepare;
  std::vector<std::string> lines;
  bool last_shown;
  std::string report;  // empty: nothing is reported; else part of the sender's report
  std::string shown_as = {};
};

TEST_F(FiltersRunningTest, EachCheckBlocksWhatItShouldAndPassesTheRest) {
  const auto none = [](SettingsModel&) {};
  const std::vector<LineCase> cases = {
      {"markup only", none, {"<font face=\"Arial\"></font>"}, false, ": " " Blocked For Flooding"},
      {"first post with a web address",
       [](SettingsModel& s) { s.blockFirstPostUrl = true; },
       {"hey check www.example-spam.test for pics"},
       false,
       ": Spam Bot(?) Blocked For First Post URL for hey check www.example-spam.test"},
      {"web address after an accepted post",
       [](SettingsModel& s) { s.blockFirstPostUrl = true; },
       {"hello everyone here", "see www.example.test too"},
       true,
       ""},
      {"forbidden word blocks",
       [](SettingsModel& s) { s.filterString = "pills,,"; },
       {"buy cheap pills now"},
       false,
       ": buy cheap pills now Blocked For Flooding 1"},
      {"empty forbidden entries match nothing",
       [](SettingsModel& s) { s.filterString = ",, ,"; },
       {"an ordinary line of chat"},
       true,
       ""},
      {"forbidden word ignores",
       [](SettingsModel& s) {
         s.filterString = "pills";
         s.spamIgnore = true;
       },
       {"buy cheap pills now"},
       true,  // this line still shows; the sender is ignored from now on
       ": Ignored for saying \"buy cheap pills now\" which contained \"pills\""},
      {"one syllable flood",
       none,
       {Repeat("ha", 40)},
       false,
       " Blocked For Flooding 1"},
      {"exact repeat",
       none,
       {"what a fine evening in this room", "what a fine evening in this room"},
       false,
       " Blocked for Repeated Posts 100% Match "},
      {"client tag",
       [](SettingsModel& s) {
         s.clientIgnore = true;
         s.clientIgnoreList = " ,yahelite";
       },
       {"<font YHLT 123>hello from another client"},
       false,
       ": Ignored for using an ID tag of yahelite"},
      {"swear words are starred",
       [](SettingsModel& s) { s.swearFilter = true; },
       {"what the fuck is this shit"},
       true,
       "",
       "what the **** is this ****"},
      {"cosy chat hides strangers",
       [](SettingsModel& s) { s.cosyChat = true; },
       {"a stranger says hello"},
       false,
       ""},
  };
  StartLoggedIn([](SettingsModel& s) { s.blockFirstPostUrl = false; });
  if (HasFatalFailure()) return;
  WatchLines();
  // Cosy chat hides the marker too unless it is a friend.
  hub().lists().localFriends.Add("marker_mike");
  const SettingsModel baseline = hub().settings();
  int n = 0;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The options change while the client runs, as the options window
    // changes them.
    hub().settings() = baseline;
    c.prepare(hub().settings());
    hub().Changed(SettingsGroup::kFilters);
    const std::string sender = "rough_" + std::to_string(++n);
    // Another user speaks between two lines of the sender, so the flood
    // check's comparison with the last shown line does not catch repeats
    // first.
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      if (i > 0) Say("marker_mike", "in between " + std::to_string(i));
      Say(sender, c.lines[i]);
    }
    Settle();
    if (HasFatalFailure()) return;
    ASSERT_EQ(shown_[sender].size(), c.lines.size()) << [&] {
      std::string keys;
      for (const auto& [k, v] : shown_) keys += k + "=" + std::to_string(v.size()) + " ";
      for (const auto& l : Filters().filterLog().lines()) keys += "\n" + l;
      keys += "\n---\n" + Shown();
      return keys;
    }();
    EXPECT_EQ(shown_[sender].back(), c.last_shown) << Shown();
    if (!c.shown_as.empty()) {
      EXPECT_NE(Shown().find(c.shown_as), std::string::npos) << Shown();
    }
    if (!c.report.empty()) {
      const auto& lines = Filters().filterLog().lines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.starts_with(sender + ":") && l.find(c.report) != std::string::npos;
      })) << lines.front();
    }
  }
}

TEST_F(FiltersRunningTest, TheServersRoughUsersMeetTheirFilters) {
  StartLoggedIn([](SettingsModel& s) {
    s.blockFirstPostUrl = true;
    s.filterString = "pills";
    s.swearFilter = true;
    s.cloneScan = true;
    s.cloneMatchPercent = 80;
    s.cloneEnterLeaveFilter = true;
    s.cloneEnterLeavePercent = 60;
  });
  WatchLines();
  ASSERT_TRUE(Roles().StartSpamBots(kRunningRoom, 2));
  ASSERT_TRUE(WaitFor([&] { return Roles().Idle(); }));
  ASSERT_TRUE(Roles().StartPottyMouth(kRunningRoom));
  ASSERT_TRUE(WaitFor([&] { return Roles().Idle(); }));
  ASSERT_TRUE(Roles().StartClones(kRunningRoom));
  ASSERT_TRUE(WaitFor([&] { return Roles().Idle(); }));
  Settle();
  // Both bots' first lines hold a web address; the second bot's second
  // line repeats the line just shown, which the flood check stops.
  EXPECT_EQ(shown_["spam_bot1"], (std::vector<bool>{false, true}));
  EXPECT_EQ(shown_["spam_bot2"], (std::vector<bool>{false, false}));
  for (const char* bot : {"spam_bot1", "spam_bot2"}) {
    EXPECT_TRUE(Logged(std::string(bot) + ": Spam Bot(?) Blocked For First Post URL for " +
                       std::string(roles::kSpamFirstText)));
  }
  EXPECT_EQ(shown_[std::string(roles::kPottyMouth)], (std::vector<bool>{false, true}));
  EXPECT_NE(Shown().find("what the ****"), std::string::npos);
  EXPECT_TRUE(Logged("Possible Clone: cl0ne_target has an "));
  EXPECT_TRUE(Logged(" Clone Filter Enabled \"clone_target\" Matched Against \"cl0ne_target "));
}

TEST_F(FiltersRunningTest, HostileInputLeavesTheClientWorking) {
  StartLoggedIn([](SettingsModel& s) {
    s.cloneScan = true;
    s.cloneMatchPercent = 50;
    s.smartFilter = true;
    s.userIdIgnore = true;
    s.filterIdString = ",,bad";
  });
  WatchLines();
  for (const char* tiny : {"a", "ab", "abc", "abcd", "abcde"}) Say("tiny_tim", tiny);
  Say("huge_hal", Repeat("x", 60000));
  Say("huge_hal", "\x1b[31m" + Repeat("<font face=\"Arial\">", 2000));
  Say(Repeat("z", 255), "a sender with the longest id");
  Say("esc\x1b[31mape", "a sender with an escape code in the id");
  // A thousand similar ids come and go; the room holds 50 at a time.
  for (int i = 0; i < 1000; ++i) {
    const std::string id = "similar_user_" + std::to_string(i);
    ASSERT_TRUE(Roles().InjectJoin(kRunningRoom, id));
    ASSERT_TRUE(Roles().InjectLeave(kRunningRoom, id));
  }
  // An empty entry of the id list ignores nobody; "bad" catches its ids.
  ASSERT_TRUE(Roles().InjectJoin(kRunningRoom, "a_bad_apple"));
  Settle();
  EXPECT_EQ(shown_["tiny_tim"].size(), 5u);
  EXPECT_EQ(shown_["huge_hal"].size(), 2u);
  EXPECT_TRUE(Filters().IsIgnored("a_bad_apple"));
  EXPECT_FALSE(Filters().IsIgnored("similar_user_1"));
  EXPECT_FALSE(Filters().IsIgnored("marker_mike"));
  // demo, lounge_liz, a_bad_apple, and the five senders who spoke without
  // having entered; none of the thousand who came and went.
  EXPECT_EQ(root().room().session().state().UserCount, 8);
}

TEST_F(FiltersRunningTest, ALineNamingAnotherRoomIsRogueAndMovesNothing) {
  StartLoggedIn();
  ASSERT_EQ(Roles().InjectRoomLineForRoom(kRunningRoom, "Other Room:1", "rogue_ron", "come over here"), 1);
  Settle();
  EXPECT_TRUE(Logged("Rogue Chat Packet (Other Room:1) - rogue_ron: come over here"));
  EXPECT_EQ(Shown().find("come over here"), std::string::npos);
  // The user's own posts still go to the room the user is in.
  EXPECT_EQ(root().room().session().state().CurrentRoom, kRunningRoom);
}

TEST_F(FiltersRunningTest, RepeatedBlocksIgnoreTheSenderAndAnAcceptedLineResetsTheCount) {
  StartLoggedIn([](SettingsModel& s) {
    s.autoIgnore = true;
    s.autoIgnoreLimit = 3;
  });
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/User Report")));
  auto* stats = qobject_cast<UserStatsWindow*>(form().SecondaryWindow("TForm31"));
  ASSERT_TRUE(stats);
  const std::string flood = Repeat("ho", 40);
  Say("noisy_ned", flood);
  Say("noisy_ned", flood);
  Say("noisy_ned", "a calm line in between");
  Say("noisy_ned", flood);
  Settle();
  EXPECT_FALSE(Filters().IsIgnored("noisy_ned"));
  // "UserStats" counts the three blocked lines ("Block Count").
  EXPECT_TRUE(WaitFor([&] { return stats->Cell("noisy_ned", 2) == "3"; })) << stats->Cell("noisy_ned", 2);
  Say("noisy_ned", flood);
  Say("noisy_ned", flood);
  Settle();
  EXPECT_TRUE(Filters().IsIgnored("noisy_ned"));
  EXPECT_TRUE(root().room().session().InIgnoredList("noisy_ned"));
  Say("noisy_ned", "you cannot hear me now");
  Settle();
  EXPECT_EQ(Shown().find("you cannot hear me now"), std::string::npos);
}

TEST_F(FiltersRunningTest, TheNameAlertListsWhoSaidTheOwnId) {
  StartLoggedIn([](SettingsModel& s) {
    s.idPopupOn = true;
    s.idPopupPosts = 2;
  });
  Say("chatty_cat", "hey DEMO are you there");
  Settle();
  ASSERT_EQ(Filters().nameAlerts().entries().size(), 1u);
  EXPECT_EQ(Filters().nameAlerts().entries().front().id, "chatty_cat");
  EXPECT_TRUE(root().room().session().users().Find("chatty_cat")->saidMyName);
  Say("chatty_cat", "demo demo answer me");
  Settle();
  QWidget* window = form().SecondaryWindow("TForm25");
  ASSERT_TRUE(window);
  EXPECT_TRUE(WaitFor([&] { return window->isVisible(); }));
  window->close();
  EXPECT_TRUE(Filters().nameAlerts().entries().empty());
}

TEST_F(FiltersRunningTest, ClonesAndReturningVisitorsAreCaughtAtTheDoor) {
  StartLoggedIn([](SettingsModel& s) {
    s.cloneScan = true;
    s.cloneMatchPercent = 80;
    s.smartAiFilter = true;
  });
  ASSERT_TRUE(Roles().InjectJoin(kRunningRoom, "lounge_lizz"));
  ASSERT_TRUE(WaitFor([&] { return Logged("Possible Clone: lounge_lizz has an "); }));
  EXPECT_TRUE(Logged("% match against lounge_liz"));
  // Enter, leave, enter again: the second entry is hidden and reported.
  ASSERT_TRUE(Roles().InjectJoin(kRunningRoom, "door_dora"));
  ASSERT_TRUE(Roles().InjectLeave(kRunningRoom, "door_dora"));
  ASSERT_TRUE(Roles().InjectJoin(kRunningRoom, "door_dora"));
  EXPECT_TRUE(WaitFor([&] { return Logged("door_dora: Room Enter Message Blocked (possible spammer)..."); }));
}

TEST_F(FiltersRunningTest, IgnoringFromTheUserMenuSilencesTheSecondUser) {
  StartLoggedIn();
  SecondUser& other = JoinSecondUser();
  // Sees every line that arrives, before any check.
  std::vector<std::string> arrived;
  root().incoming().Add(
      LineStage::kReceived, "test",
      [&](LineContext& c) {
        arrived.push_back(c.line.text);
        return LinkResult::kContinue;
      },
      -2000);
  form().UserListPanel->RunActionFor(UserMenuAction::kIgnoreUser, {"other"});
  EXPECT_TRUE(Filters().IsIgnored("other"));
  EXPECT_TRUE(form().ListBox2->model().Contains("other"));
  EXPECT_FALSE(form().ListBox1->model().Contains("other"));
  other.Say("can anybody hear me");
  ASSERT_TRUE(WaitFor([&] { return !arrived.empty() && arrived.back().find("can anybody hear me") != std::string::npos; }));
  EXPECT_EQ(Shown().find("can anybody hear me"), std::string::npos);
  // Double-clicking the id in "Users Ignored" takes it off again.
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("View/Users Ignored")));
  auto* window = qobject_cast<IgnoreListWindow*>(form().SecondaryWindow("TForm11"));
  ASSERT_TRUE(window);
  ASSERT_EQ(window->Ids(), std::vector<std::string>{"other"});
  emit window->unignoreRequested("other");
  EXPECT_FALSE(Filters().IsIgnored("other"));
  other.Say("and now");
  EXPECT_TRUE(WaitFor([&] { return Shown().find("and now") != std::string::npos; }));
}

TEST_F(FiltersRunningTest, NeverIgnoredUsersAndImportsFollowTheIgnoreRules) {
  StartLoggedIn();
  EXPECT_TRUE(Filters().AddNeverIgnore("best_friend"));
  EXPECT_FALSE(Filters().IgnoreUser("best_friend", false, false, true));
  EXPECT_FALSE(Filters().IgnoreUser("DEMO", false, false, true));
  const std::string path = dir_.File("yahelite_demo.ini");
  WriteFile(path, "[main]\r\nx=1\r\n[ignore]\r\ncount=4\r\n1=badguy,0x0\r\n2=best_friend,0x0\r\n"
                  "3=demo,0x0\r\n4=,0x0\r\n[other]\r\n5=late,0x0\r\n");
  const IgnoreImport import = Filters().ImportYahElite(path);
  ASSERT_TRUE(import.found);
  EXPECT_EQ(import.ids, (std::vector<std::string>{"badguy", "best_friend", "demo"}));
  EXPECT_EQ(Filters().MergeImported(import.ids),
            "Import Complete! Merged: 1 Of a total of 3 Users Into Zorbit! 2 Already Ignored!");
  EXPECT_TRUE(Filters().IsIgnored("badguy"));
  EXPECT_FALSE(Filters().IsIgnored("best_friend"));
  EXPECT_EQ(Filters().ImportYahElite(dir_.File("missing.ini")).message, "Yahelite Not Detected!");
}

TEST_F(FiltersRunningTest, TheAntiBootPresetTightensTheFiltersAndLogsInAgain) {
  StartLoggedIn();
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Messenger/Enable AntiBoot Mode")));
  const SettingsModel& s = hub().settings();
  EXPECT_EQ(s.floodLevel, 4);
  EXPECT_TRUE(s.smartFilter);
  EXPECT_TRUE(s.autoIgnore);
  EXPECT_FALSE(s.enterLeaveMessages);
  EXPECT_EQ(s.mode, ConnectionMode::kYcht);
  EXPECT_EQ(Filters().options().floodLevel, FloodLevel::kSuperHigh);
  EXPECT_TRUE(WaitFor([&] {
    return Shown().find("Antiboot On, this will give you protection against ALL known boots") != std::string::npos;
  }));
}

TEST_F(FiltersRunningTest, NewPmWindowsAreLimited) {
  StartLoggedIn([](SettingsModel& s) {
    s.pmWindowTime = "7";
    s.blockFirstPostUrl = true;
  });
  // The stand-in for the PM window: the one-second ticks of the timer.
  for (int i = 0; i < 7; ++i) Filters().TickSecond();
  EXPECT_TRUE(Filters().AllowNewPmWindow("pm_one", "hi there"));
  EXPECT_FALSE(Filters().AllowNewPmWindow("pm_two", "hello too"));
  EXPECT_TRUE(Logged("Blocked PM (PMing To Fast) pm_two: hello too"));
  for (int i = 0; i < 7; ++i) Filters().TickSecond();
  EXPECT_FALSE(Filters().AllowNewPmWindow("pm_three", "see www.pm-spam.test"));
  EXPECT_TRUE(Logged("pm_three: Spam Bot(?) Blocked see www.pm-spam.test"));
}

TEST_F(FiltersRunningTest, AFloodFromTwentySendersEndsWithTheQuietUserShown) {
  StartLoggedIn();
  ASSERT_EQ(Roles().StartFlood(kRunningRoom, roles::FloodPlan{20, 5000}), 1);
  ASSERT_TRUE(WaitFor([&] { return Shown().find(std::string(roles::kQuietText)) != std::string::npos; },
                      120000));
  // Repeated shouts were blocked, and the display keeps its buffer only.
  EXPECT_TRUE(Logged("Blocked for Repeated Posts") || Logged("Blocked For Flooding"));
  EXPECT_LE(form().Richedit1->document()->blockCount(), 260);
}

// The smart filter blocks a text learned from a user who came and went
// only while "Enable Smart Filter!" is ticked: once the person unticks it
// in the options window, the same text is shown again.
TEST_F(FiltersRunningTest, TheSmartFilterBlocksLearnedTextsOnlyWhileItIsOn) {
  StartLoggedIn([](SettingsModel& s) { s.smartFilter = true; });
  ASSERT_FALSE(HasFatalFailure());
  WatchLines();
  // In the enter and the leave memory: its texts are learned.
  ASSERT_TRUE(Roles().InjectJoin(kRunningRoom, "learner_lou"));
  ASSERT_TRUE(Roles().InjectLeave(kRunningRoom, "learner_lou"));
  ASSERT_TRUE(Roles().InjectJoin(kRunningRoom, "learner_lou"));
  const std::string text = "cheap watches at my shop today";
  Say("learner_lou", text);
  Settle();  // another line between, or the flood check takes the copy
  Say("copy_cat", text);
  Settle();
  EXPECT_EQ(shown_["copy_cat"], std::vector<bool>{false});
  EXPECT_TRUE(Logged("copy_cat: " + text + " Blocked for Repeated Posts 100% Match ")) << [&] {
    std::string all;
    for (const std::string& l : Filters().filterLog().lines()) all += l + "\n";
    return all;
  }();

  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Yahoo/Y!Options")));
  auto* options = static_cast<OptionsForm*>(form().SecondaryWindow("TForm10"));
  ASSERT_NE(options, nullptr);
  QTabBar* tabs = options->tabs()->tabBar();
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == QStringLiteral("Flood")) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
  ASSERT_TRUE(Person::Click(*options, QStringLiteral("Enable Smart Filter!")));
  options->close();
  ASSERT_FALSE(hub().settings().smartFilter);
  Settle();
  Say("copy_kit", text);
  Settle();
  EXPECT_EQ(shown_["copy_kit"], std::vector<bool>{true});
}

// The person drags in the display (which pauses it) while 200,000 room
// lines arrive, far more than the pause may keep: the pause keeps the
// newest lines, the connection stays, and a press in the input box shows
// what was kept, the quiet line last, with a line telling how many were
// left out.
TEST_F(FiltersRunningTest, AFloodDuringAPauseCostsLinesNotTheConnection) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  form().activateWindow();
  ASSERT_TRUE(WaitFor([&] { return form().isActiveWindow(); }));
  TMyRichEdit& edit = *form().Richedit1;
  const QPoint p = edit.viewport()->rect().center();
  QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(8, 0)), QPointF(edit.viewport()->mapToGlobal(p + QPoint(8, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit.viewport(), &move);
  QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, p + QPoint(8, 0));
  ConnectionManager& manager = root().connections().manager();
  ASSERT_TRUE(manager.paused());

  ASSERT_EQ(Roles().StartFlood(kRunningRoom, roles::FloodPlan{20, 200000}), 1);
  // Every line has come in while paused: the quiet line waits with the rest.
  ASSERT_TRUE(WaitFor([&] { return manager.pending_input().find(roles::kQuietText) != std::string::npos; }, 240000))
      << manager.pending_input().size();
  EXPECT_TRUE(manager.paused());
  EXPECT_LT(manager.pending_input().size(), ConnectionManager::kMaxPausedRoomBytes + ConnectionManager::kPausedCompactStep +
                                                 (512u << 10));
  EXPECT_EQ(Shown().find("too much data"), std::string::npos);
  EXPECT_EQ(manager.socket(ConnectionMode::kYmsg).state(), QAbstractSocket::ConnectedState);

  QTest::mouseClick(form().Richedit2->viewport(), Qt::LeftButton);
  EXPECT_FALSE(manager.paused());
  ASSERT_TRUE(WaitFor([&] { return Shown().find(std::string(roles::kQuietText)) != std::string::npos; }, 120000));
  EXPECT_NE(Shown().find(" room lines that arrived while the chat was paused were not shown."), std::string::npos);
  // The session goes on: the client still speaks in the room.
  EXPECT_EQ(manager.socket(ConnectionMode::kYmsg).state(), QAbstractSocket::ConnectedState);
}

}  // namespace
}  // namespace zorbit::testing
