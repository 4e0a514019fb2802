// The PM window's buttons and links, and the typed "/browse", in the
// running client: a PM from the second user opens the window, and the
// person clicks in it.
#include "chat_text/ui/url_selector.h"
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
