// The PM window's buttons and links, and the typed "/browse", in the
// running client: a PM from the second user opens the window, and the
// person clicks in it.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <algorithm>

#include "chat_text/ui/url_selector.h"
#include "devserver/pm/pm_relay.h"
#include "presence/ui/pm_window.h"
#include "running_client.h"
#include "web/ui/web_windows.h"

namespace zorbit::testing {
namespace {

class PmWindowRoad : public RunningClientTest {
 protected:
  TForm4* WindowOf(const std::string& partner) {
    for (TForm4* w : form().findChildren<TForm4*>())
      if (w->To() == partner && w->isVisible()) return w;
    return nullptr;
  }
  ProfileWindow* Profile() {
    auto* w = form().findChild<ProfileWindow*>();
    return w && w->isVisible() ? w : nullptr;
  }
};

TEST_F(PmWindowRoad, ViewProfileAndAClickedAddressOpenTheirWindows) {
  StartLoggedIn([](SettingsModel& s) { s.pmWindowTime = "0"; });
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser();
  other.root->pms().SendPm("demo", "other", "look at www.example.com/page please");
  ASSERT_TRUE(WaitFor([&] { return WindowOf("other") != nullptr; }));
  TForm4& window = *WindowOf("other");
  ASSERT_TRUE(WaitFor([&] { return window.Display->toPlainText().contains(QStringLiteral("www.example.com/page")); }));

  ASSERT_TRUE(Person::Click(window, QStringLiteral("View Profile")));
  ASSERT_TRUE(WaitFor([&] { return Profile() != nullptr; })) << form().StatusText();
  EXPECT_FALSE(Profile()->Browser->toPlainText().isEmpty());

  Person::ClickWord(*window.Display, QStringLiteral("www.example.com/page"));
  auto* selector = form().findChild<TUrlSelector*>();
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(selector->isVisible());
  EXPECT_EQ(selector->Url(), QStringLiteral("www.example.com/page"));
}

// A new conversation's window shows the time only for a partner in the
// room; every later PM of the conversation shows it.
TEST_F(PmWindowRoad, TheTimeLabelShowsForPartnersInTheRoomAndOnLaterPms) {
  StartLoggedIn([](SettingsModel& s) { s.pmWindowTime = "0"; });
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser();
  other.root->pms().SendPm("demo", "other", "from the room");
  server_->pm().InjectPm("demo", "stranger_sam", "from outside");
  ASSERT_TRUE(WaitFor([&] { return WindowOf("other") && WindowOf("stranger_sam"); }));
  EXPECT_FALSE(WindowOf("other")->TimeLabel->text().isEmpty());
  TForm4& stranger = *WindowOf("stranger_sam");
  ASSERT_TRUE(WaitFor([&] { return stranger.Display->toPlainText().contains(QStringLiteral("from outside")); }));
  EXPECT_TRUE(stranger.TimeLabel->text().isEmpty());
  server_->pm().InjectPm("demo", "stranger_sam", "still here");
  ASSERT_TRUE(WaitFor([&] { return stranger.Display->toPlainText().contains(QStringLiteral("still here")); }));
  EXPECT_FALSE(stranger.TimeLabel->text().isEmpty());
}

// A long PM goes out in pieces 300 ms apart; the person disconnects while
// they go, and the pieces still waiting are dropped with the session
// instead of going out on the next connection.
TEST_F(PmWindowRoad, PiecesOfALongPmDoNotOutliveTheSession) {
  StartLoggedIn([](SettingsModel& s) { s.pmWindowTime = "0"; });
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser();
  other.RecordPms();
  other.root->pms().SendPm("demo", "other", "send me the long story");
  ASSERT_TRUE(WaitFor([&] { return WindowOf("other") != nullptr; }));
  TForm4& window = *WindowOf("other");
  // Forty pieces: twelve seconds of sending.
  QString story;
  for (int i = 0; story.size() < 40 * 1024; ++i) story += QStringLiteral("chapter %1 of the long story. ").arg(i);
  QApplication::clipboard()->setText(story);
  window.Input->setFocus();
  QTest::keyClick(window.Input, Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(Person::Click(window, QStringLiteral("Send")));
  ASSERT_GT(root().pms().queue().pendingJobs(), 0u);
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Yahoo/Disconnect")));
  EXPECT_EQ(root().pms().queue().pendingJobs(), 0u);
  EXPECT_FALSE(root().pms().queue().waiting());
}

// The window's buttons, one row each: what the person does in the window
// and what shows that it was done.
TEST_F(PmWindowRoad, EveryButtonDoesItsWork) {
  StartLoggedIn([](SettingsModel& s) { s.pmWindowTime = "0"; });
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser();
  other.RecordPms();
  const auto got = [&](const std::string& text) { return other.GotPm(text); };
  // A PM from the second user, or from a user the server makes up, opens
  // the partner's window.
  const auto open_window = [&](const std::string& partner, const std::string& text) -> TForm4* {
    if (partner == "other") other.root->pms().SendPm("demo", "other", text);
    else server_->pm().InjectPm("demo", partner, text);
    if (!WaitFor([&] { return WindowOf(partner) != nullptr; })) return nullptr;
    TForm4* w = WindowOf(partner);
    if (!WaitFor([&] { return w->Display->toPlainText().contains(QString::fromStdString(text)); })) return nullptr;
    return w;
  };
  const struct {
    const char* name;
    std::string partner;
    std::function<void(TForm4&)> act;
    std::function<bool(TForm4&)> done;
  } rows[] = {
      {"Send", "other",
       [](TForm4& w) {
         Person::TypeInto(*w.Input, QStringLiteral("sent with the button"));
         EXPECT_TRUE(Person::Click(w, QStringLiteral("Send")));
       },
       [&](TForm4& w) { return got("sent with the button") && w.Input->toPlainText().isEmpty(); }},
      {"Enter", "other",
       [](TForm4& w) {
         Person::TypeInto(*w.Input, QStringLiteral("sent with enter"));
         QTest::keyClick(w.Input, Qt::Key_Return);
       },
       [&](TForm4&) { return got("sent with enter"); }},
      {"B I U", "other",
       [](TForm4& w) {
         for (const char* toggle : {"B", "I", "U"}) EXPECT_TRUE(Person::Click(w, QString::fromLatin1(toggle)));
         Person::TypeInto(*w.Input, QStringLiteral("styled words"));
         EXPECT_TRUE(Person::Click(w, QStringLiteral("Send")));
       },
       [&](TForm4&) { return got("\x1b[1m\x1b[2m\x1b[4m") && got("styled words"); }},
      {"Redirect", "other", [](TForm4& w) { EXPECT_TRUE(Person::Click(w, QStringLiteral("Redirect"))); },
       [&](TForm4&) { return other.Received("PM From [other]: "); }},
      {"Close", "other", [](TForm4& w) { EXPECT_TRUE(Person::Click(w, QStringLiteral("Close"))); },
       [](TForm4& w) { return !w.isVisible(); }},
      // After this row "other" can PM no more: the last row's window is
      // another user's.
      {"PM Ignore", "other", [](TForm4& w) { EXPECT_TRUE(Person::Click(w, QStringLiteral("PM Ignore"))); },
       [&](TForm4& w) {
         return !w.isVisible() && form().StatusText() == "other Ignored from IM/PMing you." &&
                got("You have been ignored from IM/PMing me");
       }},
      {"Ignore", "pm_pete", [](TForm4& w) { EXPECT_TRUE(Person::Click(w, QStringLiteral("Ignore"))); },
       [&](TForm4& w) { return !w.isVisible() && root().filters().IsIgnored("pm_pete"); }},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TForm4* w = open_window(row.partner, "window line " + std::to_string(++n));
    ASSERT_NE(w, nullptr);
    row.act(*w);
    EXPECT_TRUE(WaitFor([&] { return row.done(*w); })) << form().StatusText();
  }
}

TEST_F(PmWindowRoad, BrowseTypedShowsThePageInTheProfileViewer) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  person().Type(QStringLiteral("/browse 127.0.0.1:") + QString::number(server_->web_port()) +
                QStringLiteral("/other"));
  ASSERT_TRUE(WaitFor([&] { return Profile() != nullptr; })) << form().StatusText();
  EXPECT_EQ(Profile()->windowTitle(), QStringLiteral("Profile"));
  EXPECT_FALSE(Profile()->Browser->toPlainText().isEmpty());
  // Not sent to the room as chat.
  EXPECT_EQ(Shown().find("/browse"), std::string::npos);

  // An address that cannot be fetched says so.
  person().Type(QStringLiteral("/browse 127.0.0.1:1/nothing"));
  EXPECT_TRUE(WaitFor([&] { return form().StatusText().find("not fetched") != std::string::npos; }))
      << form().StatusText();
}

}  // namespace
}  // namespace zorbit::testing
