// The main menu in the running client, as a person uses it: every entry a
// person can see is enabled (but the few the program leaves disabled on
// purpose), and one row per entry below: its caption path clicked level by
// level, then its effect.
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>

#include <functional>

#include "running_client.h"
#include "shell/app/cpu_estimate.h"
#include "shell/ui/small_windows.h"

namespace zorbit::testing {
namespace {

class MainMenuRoad;

struct MenuRow {
  const char* path;
  // Before the click: answers for the windows it opens, state it needs.
  void (*before)(MainMenuRoad&);
  // The entry's effect (waited for).
  bool (*done)(MainMenuRoad&);
};
// ctest lists the row by its caption.
inline void PrintTo(const MenuRow& row, std::ostream* os) { *os << row.path; }

class MainMenuRoad : public RunningClientTest {
 public:
  static std::vector<MenuRow> Rows();

 protected:
  bool Visible(const char* window_class) {
    QWidget* w = form().SecondaryWindow(window_class);
    return w && w->isVisible();
  }
};

std::vector<MenuRow> MainMenuRoad::Rows() {
  using R = MainMenuRoad;
  auto none = [](R&) {};
  return {
      {"View/URLs", [](R& t) { t.app_->lists().urls = {"www.example.com/b", "www.example.com/a"}; },
       [](R& t) {
         auto* w = qobject_cast<UrlListForm*>(t.form().SecondaryWindow("TForm5"));
         return t.Visible("TForm5") && w->windowTitle() == QStringLiteral("URl List") && w->list->count() == 2 &&
                w->list->item(0)->text() == QStringLiteral("www.example.com/b") &&
                w->keep->value() == t.app_->settings().urlCount;
       }},
      {"Format/Visagio/AutoCheck", [](R& t) { t.app_->settings().autoVisagioCheck = false; },
       [](R& t) { return t.app_->settings().autoVisagioCheck; }},
      {"Format/Messenger Style Emotes", [](R& t) { t.app_->settings().messengerStyleEmotes = true; },
       [](R& t) { return !t.app_->settings().messengerStyleEmotes; }},
      {"Toys/Fun stuff/Set Event", none,
       [](R& t) {
         auto* w = qobject_cast<EventForm*>(t.form().SecondaryWindow("TForm33"));
         return t.Visible("TForm33") && w->windowTitle() == QStringLiteral("Time of Event") &&
                w->name->text() == QStringLiteral("Some Event") && w->time->text() == QStringLiteral("17:00");
       }},
      {"Toys/Debug Options/Yahoo Payload Watcher", none, [](R& t) { return t.Visible("TForm15"); }},
      {"Toys/Debug Options/Request Echo Chat", none,
       [](R& t) { return t.root().composer().settings().requestEchoChat; }},
      {"FileShare/Auto Allow Friends Access", [](R& t) { t.app_->settings().autoAllowFriendsAccess = true; },
       [](R& t) { return !t.app_->settings().autoAllowFriendsAccess; }},
  };
}

class MainMenuRow : public MainMenuRoad, public ::testing::WithParamInterface<MenuRow> {};

TEST_P(MainMenuRow, ChoosingTheEntryHasItsEffect) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  const MenuRow& row = GetParam();
  row.before(*this);
  ASSERT_TRUE(person().ChooseMenu(QString::fromLatin1(row.path)));
  EXPECT_TRUE(WaitFor([&] { return row.done(*this); })) << row.path;
  EXPECT_TRUE(person().Answered());
}

INSTANTIATE_TEST_SUITE_P(Entries, MainMenuRow, ::testing::ValuesIn(MainMenuRoad::Rows()),
                         [](const ::testing::TestParamInfo<MenuRow>& info) {
                           std::string name;
                           for (const char* c = info.param.path; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// Every menu of the bar, opened by clicking, shows its entries enabled; the
// only disabled ones are those the program leaves so on purpose.
TEST_F(MainMenuRoad, EveryShownEntryIsEnabledButTheAppearanceOnes) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  const std::set<QString> disabled_on_purpose = {QStringLiteral("Bright color filter"),
                                                 QStringLiteral("Select Wallpaper BMP"),
                                                 QStringLiteral("Select Skin")};
  std::vector<QString> paths;
  std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
    paths.push_back(path);
    for (QAction* a : menu->actions())
      if (a->menu() && a->isVisible()) walk(a->menu(), path + QLatin1Char('/') + CaptionText(a->text()));
  };
  for (QAction* a : person().MenuBar()->actions())
    if (a->menu()) walk(a->menu(), CaptionText(a->text()));
  ASSERT_GE(paths.size(), 12u);
  for (const QString& path : paths) {
    const std::vector<SeenEntry> entries = person().MenuEntries(path);
    EXPECT_FALSE(entries.empty()) << path.toStdString();
    for (const SeenEntry& e : entries)
      EXPECT_EQ(e.enabled, !disabled_on_purpose.count(e.caption)) << path.toStdString() << "/"
                                                                   << e.caption.toStdString();
  }
  // Shown nowhere: the two account entries, the friends-list removal, and
  // "View Buttons" once the button bar exists.
  for (const auto& [path, caption] :
       {std::pair{"Yahoo", "Create Corvane Account"}, std::pair{"Yahoo", "Change Corvane Password"},
        std::pair{"Messenger", "Remove yourself from others friends' list"}, std::pair{"Toys", "View Buttons"}}) {
    for (const SeenEntry& e : person().MenuEntries(QString::fromLatin1(path)))
      EXPECT_NE(e.caption, QString::fromLatin1(caption)) << path;
  }
}

// The first run's two notices come one after the other: the second opens
// only when the person has answered the first.
TEST(FirstRunRoad, TheTwoNoticesOpenOneAfterTheOther) {
  TempDir dir;
  SetAppDirForTesting(dir.path());
  auto app = std::make_unique<ShellApp>();
  app->Start();
  auto shown = [&] {
    std::vector<std::string> texts;
    for (auto* box : app->form()->findChildren<QMessageBox*>(QStringLiteral("ZorbitMessage")))
      if (box->isVisible()) texts.push_back(box->text().toStdString());
    return texts;
  };
  ASSERT_TRUE(WaitFor([&] { return !shown().empty(); }));
  EXPECT_EQ(shown(), std::vector<std::string>{kCpuCheckNotice});
  Person person(*app->form());
  person.WillAnswer(QStringLiteral("OK"));
  ASSERT_TRUE(WaitFor([&] { return person.Answered() && shown().size() == 1 && shown()[0] != kCpuCheckNotice; }));
  EXPECT_EQ(shown()[0].rfind("Your estimated CPU speed is: ", 0), 0u) << shown()[0];
  person.WillAnswer(QStringLiteral("OK"));
  EXPECT_TRUE(WaitFor([&] { return person.Answered() && shown().empty(); }));
  app->form()->close();
  app.reset();
  SetAppDirForTesting("");
}

}  // namespace
}  // namespace zorbit::testing
