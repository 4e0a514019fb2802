// Private messages in the running client: the client as `zorbit` runs it
// and a second user composed by the same root trade PMs through the bundled
// server, in YMSG and in DHTML mode.
#include <QPlainTextEdit>

#include <algorithm>
#include <map>

#include "devserver/pm/pm_relay.h"
#include "presence/ui/pm_window.h"
#include "running_client.h"

namespace zorbit::testing {
namespace {

class PmRunningTest : public RunningClientTest, public ::testing::WithParamInterface<ConnectionMode> {
 protected:
  // The own client and the second user, both in the room, both opening
  // PM windows at once (no seconds between new windows).
  void StartBoth(const std::function<void(SettingsModel&)>& prepare = {}) {
    StartLoggedIn([&](SettingsModel& s) {
      s.mode = GetParam();
      s.pmWindowTime = "0";
      if (prepare) prepare(s);
    });
    if (HasFatalFailure()) return;
    other_ = &JoinSecondUser([&](SettingsModel& s) {
      s.mode = GetParam();
      s.pmWindowTime = "0";
    });
    // What reaches the second user's PM windows, and every PM its rules
    // hand to the chain (before the content check).
    QObject::connect(&other_->root->pms(), &PmSubsystem::windowLine, &other_->root->pms(),
                     [this](quint32, const std::string& sender, const std::string& text, bool) {
                       other_lines_.push_back(sender + ": " + text);
                     });
    other_->root->incoming().Add(
        LineStage::kReceived, "test pms",
        [this](LineContext& c) {
          if (c.line.kind == IncomingKind::kPrivate) other_pms_.push_back(c.line.text);
          return LinkResult::kContinue;
        },
        -2000);
  }
  // The PM window of `partner`, when there is one.
  TForm4* WindowOf(const std::string& partner) {
    for (TForm4* w : form().findChildren<TForm4*>())
      if (w->To() == partner) return w;
    return nullptr;
  }
  bool OtherGot(const std::string& text) const {
    return std::any_of(other_lines_.begin(), other_lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  bool Logged(const std::string& text) {
    const auto& lines = root().filters().filterLog().lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  SecondUser* other_ = nullptr;
  std::vector<std::string> other_lines_;
  std::vector<std::string> other_pms_;
};

TEST_P(PmRunningTest, TwoClientsTradePmsThroughTheirWindows) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  other_->root->pms().SendPm("demo", "other", "hello demo, got a minute?");
  ASSERT_TRUE(WaitFor([&] { return WindowOf("other") && WindowOf("other")->isVisible(); }));
  TForm4* w = WindowOf("other");
  EXPECT_EQ(w->windowTitle(), QStringLiteral("PM - other"));
  EXPECT_EQ(w->From(), "demo");
  ASSERT_TRUE(WaitFor([&] { return w->Display->toPlainText().contains(QStringLiteral("got a minute?")); }));
  // The answer goes from the window back to the other user.
  Person::TypeInto(*w->Input, QStringLiteral("sure, what's up"));
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Send")));
  EXPECT_TRUE(WaitFor([&] { return OtherGot("sure, what's up"); }));  // after the style codes
  // Closing only hides: the next PM shows the same window, cleared.
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Close")));
  other_->root->pms().SendPm("demo", "other", "back again");
  ASSERT_TRUE(WaitFor([&] { return w->isVisible(); }));
  ASSERT_TRUE(WaitFor([&] { return w->Display->toPlainText().contains(QStringLiteral("back again")); }));
  EXPECT_FALSE(w->Display->toPlainText().contains(QStringLiteral("got a minute?")));
}

TEST_P(PmRunningTest, LongPmsAreSplitIntoPiecesOf1024) {
  StartBoth();
  const std::string long_text(2500, 'x');
  root().pms().SendPm("other", "demo", long_text);
  ASSERT_TRUE(WaitFor([&] { return other_pms_.size() >= 3; }));
  EXPECT_EQ(other_pms_[0].size(), 1024u);
  EXPECT_EQ(other_pms_[1].size(), 1024u);
  EXPECT_EQ(other_pms_[2].size(), 452u);
  other_pms_.clear();
  root().pms().SendPm("other", "demo", std::string(2048, 'y'));
  ASSERT_TRUE(WaitFor([&] { return other_pms_.size() >= 3; }));
  EXPECT_EQ(other_pms_[0].size(), 1024u);
  EXPECT_EQ(other_pms_[1].size(), 1024u);
  EXPECT_EQ(other_pms_[2], "");
}

TEST_P(PmRunningTest, QuickImAndBroadcastAreToldInTheDisplay) {
  StartBoth();
  person().WillAnswer(QStringLiteral("OK"), QStringLiteral("a quick word"));
  ASSERT_TRUE(person().ChooseFromUserList(QStringLiteral("other"), QStringLiteral("Instant Message ")));
  EXPECT_TRUE(WaitFor([&] { return OtherGot("demo: a quick word"); }));
  EXPECT_NE(Shown().find("You tell other: a quick word"), std::string::npos);
  person().WillAnswer(QStringLiteral("OK"), QStringLiteral("everyone listen up"));
  ASSERT_TRUE(person().ChooseFromUserList(QStringLiteral("other"), QStringLiteral("IM Broadcast to room")));
  EXPECT_TRUE(WaitFor([&] { return OtherGot("demo: everyone listen up"); }));
  EXPECT_TRUE(WaitFor([&] { return Shown().find("You tell other: everyone listen up") != std::string::npos; }));
}

TEST_P(PmRunningTest, ThePingComesBackAsAPingTimeLine) {
  StartBoth();
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/YMSG Ping Time")));
  // Posted to the room: the other user sees it too; no window opens.
  EXPECT_TRUE(WaitFor([&] { return other_->Received("Ping Time is: "); }));
  EXPECT_EQ(WindowOf("demo"), nullptr);
}

TEST_P(PmRunningTest, StrangersAreRejectedAndDisabledPmsAnswered) {
  StartBoth([](SettingsModel& s) {
    s.pmFriendsOnly = true;
    s.rejectNonFriendPms = true;
  });
  other_->root->pms().SendPm("demo", "other", "let me in");
  EXPECT_TRUE(WaitFor([&] { return OtherGot("I don't accept PM's from Strangers sorry :|"); }));
  EXPECT_EQ(WindowOf("other"), nullptr);
  // The two clients do not answer each other's answers: one answer only.
  EXPECT_EQ(std::count_if(other_lines_.begin(), other_lines_.end(),
                          [](const std::string& l) { return l.find("Strangers") != std::string::npos; }),
            1);
  // PMs switched off, with the disabled answer: everyone gets it.
  hub().settings().pmFriendsOnly = false;
  hub().settings().rejectNonFriendPms = false;
  hub().settings().pmsEnabled = false;
  hub().settings().replyWhenPmsDisabled = true;
  hub().Changed(SettingsGroup::kAll);
  EXPECT_TRUE(WaitFor([&] { return Shown().find("PM's now Disabled!") != std::string::npos; }));
  server_->pm().InjectPm("demo", "stranger_sam", "are you there");
  EXPECT_TRUE(WaitFor([&] { return Logged("PM Blocked: stranger_sam: are you there"); }));
  EXPECT_EQ(WindowOf("stranger_sam"), nullptr);
}

TEST_P(PmRunningTest, FriendsOnlyLetsFriendsThroughAndDropsStrangersSilently) {
  StartBoth([](SettingsModel& s) { s.pmFriendsOnly = true; });
  server_->pm().InjectPm("demo", "stranger_sam", "psst, over here");
  hub().lists().localFriends.Add("other");
  other_->root->pms().SendPm("demo", "other", "hi friend");
  ASSERT_TRUE(WaitFor([&] { return WindowOf("other") != nullptr; }));
  // Both came the same way; the stranger's, sent first, was dropped with
  // no window and no answer.
  EXPECT_EQ(WindowOf("stranger_sam"), nullptr);
  EXPECT_FALSE(Logged("stranger_sam"));
}

TEST_P(PmRunningTest, NewWindowsAreLimitedAndForgedTargetsDropped) {
  StartLoggedIn([](SettingsModel& s) {
    s.mode = GetParam();
    s.pmWindowTime = "7";
  });
  // Seven seconds of the one-second timer pass: one new window may open.
  for (int i = 0; i < 7; ++i) root().filters().TickSecond();
  server_->pm().InjectPm("demo", "first_fred", "hi there");
  ASSERT_TRUE(WaitFor([&] { return WindowOf("first_fred") != nullptr; }));
  server_->pm().InjectPm("demo", "second_sue", "me too");
  EXPECT_TRUE(WaitFor([&] { return Logged("Blocked PM (PMing To Fast) second_sue: me too"); }));
  EXPECT_EQ(WindowOf("second_sue"), nullptr);
  // The first sender's window keeps taking PMs.
  server_->pm().InjectPm("demo", "first_fred", "still here");
  TForm4* w = WindowOf("first_fred");
  EXPECT_TRUE(WaitFor([&] { return w->Display->toPlainText().contains(QStringLiteral("still here")); }));
  // A PM addressed to someone else is not a PM to this user.
  for (int i = 0; i < 7; ++i) root().filters().TickSecond();
  server_->pm().InjectPmWithTarget("demo", "forger_fay", "somebody_else", "reply to me as them");
  server_->pm().InjectPm("demo", "first_fred", "after the forgery");
  EXPECT_TRUE(WaitFor([&] { return w->Display->toPlainText().contains(QStringLiteral("after the forgery")); }));
  EXPECT_EQ(WindowOf("forger_fay"), nullptr);
}

TEST_P(PmRunningTest, TypingNoticesShowInTheStatusBar) {
  StartLoggedIn([](SettingsModel& s) { s.mode = GetParam(); });
  server_->pm().InjectTyping("demo", "typer_ted", "1");
  EXPECT_TRUE(WaitFor([&] {
    return form().StatusText() == "typer_ted: is now typing out a message to you as a PM/IM Window...";
  })) << form().StatusText();
  server_->pm().InjectTyping("demo", "typer_ted", "0");
  EXPECT_TRUE(WaitFor([&] {
    return form().StatusText() == "typer_ted: has now stopped typing to you in a PM/IM Window...";
  })) << form().StatusText();
}

INSTANTIATE_TEST_SUITE_P(Modes, PmRunningTest, ::testing::Values(ConnectionMode::kYmsg, ConnectionMode::kDhtml),
                         [](const ::testing::TestParamInfo<ConnectionMode>& info) {
                           return info.param == ConnectionMode::kYmsg ? "Ymsg" : "Dhtml";
                         });

}  // namespace
}  // namespace zorbit::testing
