// The client as zorbit composes it, logged in to the bundled server: what
// the user sees after login and while chatting, and settings changed
// after login taking effect at once.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <set>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_popup_menu.h"
#include "running_client.h"
#include "shell/ui/platform_window.h"
#include "shell/app/counters_text.h"

namespace zorbit {
namespace {

using testing::RunningClientTest;

class RunningClient : public RunningClientTest {
 protected:
  // Chooses a menu entry by its caption path, with the mouse.
  void Choose(const char* path, const char* caption) {
    EXPECT_TRUE(person().ChooseMenu(QString::fromLatin1(path) + QLatin1Char('/') + QString::fromLatin1(caption)));
  }
  void Type(const QString& text) {
    form().Richedit2->setPlainText(text);
    QTest::mouseClick(form().SendButton, Qt::LeftButton);
  }
  // The options window closes: everything it edits is applied.
  void CloseOptions() { form().SecondaryWindow("TForm10")->close(); }
};

// With "AutoLogin" on, start-up logs in, the user list shows the room, and
// a line typed in the input box and sent with "Send" is echoed.
TEST_F(RunningClient, AutoLoginFillsTheUserListAndSendEchoesTheLine) {
  StartLoggedIn();
  EXPECT_TRUE(form().windowTitle().contains(QStringLiteral("Zorbit Lounge:1")));
  Type(QStringLiteral("hello from the main window"));
  ASSERT_TRUE(WaitFor([&] { return Shown().find("hello from the main window") != std::string::npos; }));
  EXPECT_TRUE(form().Richedit2->toPlainText().isEmpty());
}

TEST_F(RunningClient, TrafficCounterCountsTheBytesSent) {
  StartLoggedIn();
  // The login and the join went out.
  const std::int64_t after_login = app_->traffic().sent();
  EXPECT_GT(after_login, 0);
  Type(QStringLiteral("counting bytes"));
  ASSERT_TRUE(WaitFor([&] { return app_->traffic().sent() > after_login; }));
  const std::int64_t after_line = app_->traffic().sent();
  // The line's packet is at least as long as its text.
  EXPECT_GE(after_line - after_login, 14);
  // The "Techy Stuff" window shows the same total.
  auto* techy = form().SecondaryWindow("TForm15");
  ASSERT_NE(techy, nullptr);
  const QString total = QString::fromStdString(ByteTotalText(after_line));
  bool shown = false;
  for (QLabel* label : techy->findChildren<QLabel*>()) shown = shown || label->text() == total;
  EXPECT_TRUE(shown) << total.toStdString();
}

TEST_F(RunningClient, MessageSoundsSwitchedOnAfterLoginAreHeard) {
  StartLoggedIn([](SettingsModel& s) { s.messageSounds = false; });
  std::vector<std::string> sounds;
  QObject::connect(&root().connections(), &ConnectionSubsystem::soundRequested,
                   [&](const std::string& file) { sounds.push_back(file); });
  Choose("Format", "Zorbit Message Sounds");
  ASSERT_TRUE(app_->settings().messageSounds);
  // The server goes away: the disconnect is announced with its sound.
  server_.reset();
  ASSERT_TRUE(WaitFor([&] { return !sounds.empty(); })) << Shown();
}

TEST_F(RunningClient, LoggingSwitchedOnMidSessionLogsTheNextLine) {
  StartLoggedIn([](SettingsModel& s) { s.paranoidLogging = false; });
  testing::SecondUser& other = JoinSecondUser();
  app_->settings().paranoidLogging = true;  // the options window's check
  CloseOptions();
  other.Say("a line worth keeping");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("a line worth keeping") != std::string::npos; }));
  QDir logs(QString::fromStdString(dir_.path() + "logs"));
  const QStringList files = logs.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  QFile log(logs.filePath(files.front()));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("a line worth keeping"));
}

// The decoder and the own-line echo follow the display options chosen in
// the options window, without a new login.
TEST_F(RunningClient, DisplayOptionsReachTheDecoderAndTheEchoAtOnce) {
  StartLoggedIn();
  struct Case {
    bool SettingsModel::*radio;
    FontOption decoded;
  };
  const Case cases[] = {{&SettingsModel::fontDisplayPlain, FontOption::Plain},
                        {&SettingsModel::fontDisplayUserSize, FontOption::UserFontSize},
                        {&SettingsModel::fontDisplayAll, FontOption::AllFontsAndSizes}};
  for (const Case& c : cases) {
    app_->settings().fontDisplayPlain = app_->settings().fontDisplayUserSize = app_->settings().fontDisplayAll = false;
    app_->settings().*c.radio = true;
    app_->settings().customFontSize = 14;
    app_->settings().displayTattoos = true;
    CloseOptions();
    const DecodeOptions o = root().display().CurrentDecodeOptions();
    EXPECT_EQ(o.fontOption, c.decoded);
    EXPECT_EQ(o.customSize, 14);
    EXPECT_TRUE(o.displayTattoos);
  }
}

// The own line's echo follows "User Font Size" and its size at once.
TEST_F(RunningClient, UserFontSizeShowsTheOwnLineAtTheCustomSize) {
  StartLoggedIn();
  app_->settings().fontDisplayAll = app_->settings().fontDisplayPlain = false;
  app_->settings().fontDisplayUserSize = true;
  app_->settings().customFontSize = 15;
  CloseOptions();
  Type(QStringLiteral("my sized words"));
  ASSERT_TRUE(WaitFor([&] { return Shown().find("my sized words") != std::string::npos; }));
  QTextCursor cursor = form().Richedit1->document()->find(QStringLiteral("my sized words"));
  ASSERT_FALSE(cursor.isNull());
  EXPECT_EQ(cursor.charFormat().fontPointSize(), 15.0);
}

// A line from the other user drawn with "Plain": no sizes from the markup.
TEST_F(RunningClient, PlainDisplayShowsPeerLinesWithoutTheirFontSize) {
  StartLoggedIn();
  testing::SecondUser& other = JoinSecondUser();
  app_->settings().fontDisplayPlain = true;
  CloseOptions();
  other.hub.settings().inputFontSize = 30;
  other.hub.Changed(SettingsGroup::kComposer);
  other.Say("huge words");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("huge words") != std::string::npos; }));
  QTextCursor cursor = form().Richedit1->document()->find(QStringLiteral("huge words"));
  ASSERT_FALSE(cursor.isNull());
  EXPECT_LT(cursor.charFormat().fontPointSize(), 20.0);
}

TEST_F(RunningClient, HackersCodeUsesTheLoadedDictionary) {
  StartLoggedIn([this](SettingsModel&) {
    testing::WriteFile(dir_.File("HackersDict.Txt"), "h|-|\r\ne3\r\nl1\r\no0\r\n");
  });
  testing::SecondUser& other = JoinSecondUser();
  Choose("Toys/Fun stuff", "Hackers Code");
  Type(QStringLiteral("hello"));
  EXPECT_TRUE(form().Richedit2->toPlainText().isEmpty());
  ASSERT_TRUE(WaitFor([&] { return other.Received("|-|3110"); })) << other.display.text;
}

}  // namespace
}  // namespace zorbit

namespace zorbit {
namespace {

// Every option a running subsystem reads, changed after login the way the
// user changes it (a menu check, or the options window closing), is what
// that subsystem acts on at once.
TEST_F(RunningClient, OptionsChangedAfterLoginTakeEffectAtOnce) {
  StartLoggedIn();
  ClientRoot& r = root();
  struct Case {
    const char* name;
    bool SettingsModel::*setting;
    const char* menu_path;  // nullptr: the options window
    const char* menu_caption;
    std::function<bool()> read;  // what the running subsystem acts on
  };
  const Case cases[] = {
      {"enter/leave", &SettingsModel::enterLeaveMessages, "View", "Room Enter / Leave Messages",
       [&] { return r.room().session().options().enterLeaveMessages; }},
      {"hide ignored", &SettingsModel::hideEnterOfIgnored, "Format/Filters",
       "Don't show room enter messages if ignored", [&] { return r.room().session().options().hideEnterOfIgnored; }},
      {"sounds", &SettingsModel::messageSounds, "Format", "Zorbit Message Sounds",
       [&] { return r.connections().manager().options().message_sounds; }},
      {"autocomplete", &SettingsModel::smartAutocomplete, "Format/AI Options", "Smart Autocomplete",
       [&] { return r.composer().settings().smartAutocomplete; }},
      {"hackers", &SettingsModel::hackersCode, "Toys/Fun stuff", "Hackers Code",
       [&] { return r.composer().settings().hackersCode; }},
      {"spaces", &SettingsModel::autoRemoveSpaces, "Format/Filters", "Auto Remove Spaces",
       [&] { return r.display().CurrentDecodeOptions().autoRemoveSpaces; }},
      {"lowercase", &SettingsModel::forceLowercase, "Format/Style", "Force text to lowercase",
       [&] { return r.display().CurrentDecodeOptions().forceLowercase; }},
      {"games", &SettingsModel::processGamesMessages, "Format/Filters", "Process Games Messages",
       [&] { return r.display().ProcessGamesMessages(); }},
      {"boss key", &SettingsModel::bossKey, "Toys", "Enable Boss Key (F10)",
       [&] { return app_->hot_keys()->IsRegistered(kHotKeyBoss); }},
      {"room hot keys", &SettingsModel::hotKeysEnabled, "Format", "HotKeys Enabled",
       [&] { return app_->hot_keys()->IsRegistered(kHotKeyRoom1); }},
      {"proxy", &SettingsModel::proxyOn, nullptr, nullptr, [&] { return r.connections().manager().options().proxy_on; }},
      {"logging", &SettingsModel::paranoidLogging, nullptr, nullptr, [&] { return r.display().log().Enabled(); }},
      {"own-line logging", &SettingsModel::paranoidLogging, nullptr, nullptr,
       [&] { return r.composer().settings().autoLogging; }},
      {"send on enter", &SettingsModel::sendOnEnter, nullptr, nullptr,
       [&] { return r.composer().settings().sendOnEnter; }},
      {"avatars", &SettingsModel::visagioOn, nullptr, nullptr, [&] { return r.display().display().Options().visagioOn; }},
      {"knock", &SettingsModel::autoKnock, nullptr, nullptr, [&] { return r.room().session().options().autoKnock; }},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 2; ++round) {
      const bool want = !(app_->settings().*c.setting);
      if (c.menu_path) {
        Choose(c.menu_path, c.menu_caption);
      } else {
        app_->settings().*c.setting = want;
        CloseOptions();
      }
      EXPECT_EQ(app_->settings().*c.setting, want) << c.name;
      EXPECT_EQ(c.read(), want) << c.name << " round " << round;
    }
  }
  // Numbers and colours too.
  app_->settings().chatBufferSize = 123;
  app_->settings().buddyColour = 0x0000FF;
  CloseOptions();
  EXPECT_EQ(r.display().display().Options().chatBuffer, 123);
  EXPECT_EQ(r.display().display().Options().buddyIdColour, (Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace zorbit

namespace zorbit {
namespace {

// Pages the client opens go to this handler instead of a browser.
class PageCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<std::string> pages;
 public slots:
  void open(const QUrl& url) { pages.push_back(url.toString().toStdString()); }
};

TEST_F(RunningClient, AccountLockedLoginOpensTheUnlockPage) {
  PageCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
  // The locked account of the bundled server; the client logs in by itself.
  StartWithServerReady([](devserver::DevServer& s) { s.accounts().Lock("demo", "http://127.0.0.1/unlock?id=demo"); });
  ASSERT_TRUE(WaitFor([&] { return !catcher.pages.empty(); })) << Shown();
  EXPECT_EQ(catcher.pages.front(), "http://127.0.0.1/unlock?id=demo");
  EXPECT_FALSE(app_->in_room());
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// Every entry of the main menu a person can click does something they can
// see: a window opens or closes, a question or dialog comes up, a page or
// folder opens on the desktop, a line, a status text, a tick, a colour or a
// setting changes. An entry connected to nothing fails here by its caption.
TEST_F(RunningClient, EveryMenuEntryDoesSomethingVisible) {
  PageCatcher pages;
  for (const char* scheme : {"http", "https", "file", "mailto"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &pages, "open");
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  testing::SecondUser& other = JoinSecondUser();
  form().activateWindow();
  ASSERT_TRUE(WaitFor([&] { return form().isActiveWindow(); }));
  // Questions, prompts and dialogs the entries open are noted and closed.
  std::vector<std::string> modals;
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || QApplication::activePopupWidget()) return;
    modals.push_back(modal->metaObject()->className() + std::string(" ") + modal->windowTitle().toStdString());
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  });
  closer.start();

  struct Seen {
    std::set<std::pair<QWidget*, QString>> windows;
    std::string display, status, input, settings, clipboard;
    QRgb background = 0;
    Qt::WindowFlags flags;
    std::size_t pages = 0, modals = 0;
    std::vector<bool> ticks;
    std::string selected;
    int ignored = 0;
    int listed = 0;  // names in the user list
    bool operator==(const Seen&) const = default;
  };
  testing::TempDir settings_dir;
  const auto seen = [&] {
    Seen out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) out.windows.insert({w, w->windowTitle()});
    out.display = Shown();
    out.status = form().StatusText();
    out.input = form().Richedit2->toPlainText().toStdString();
    SaveSettings(app_->settings(), settings_dir.path());
    for (const QString& f : QDir(QString::fromStdString(settings_dir.path())).entryList(QDir::Files))
      out.settings += testing::ReadFile(settings_dir.File(f.toStdString()));
    out.clipboard = QApplication::clipboard()->text().toStdString();
    out.background = form().palette().color(QPalette::Window).rgb();
    out.flags = form().windowFlags();
    out.pages = pages.pages.size();
    out.modals = modals.size();
    out.selected = form().Richedit1->textCursor().selectedText().toStdString() + "|" +
                   form().Richedit2->textCursor().selectedText().toStdString();
    out.ignored = root().room().session().IgnoredListSize();
    out.listed = form().ListBox1->model().rowCount();
    std::function<void(QMenu*)> ticks = [&](QMenu* menu) {
      for (QAction* a : menu->actions()) {
        out.ticks.push_back(a->isChecked());
        if (a->menu()) ticks(a->menu());
      }
    };
    for (QAction* a : person().MenuBar()->actions())
      if (a->menu()) ticks(a->menu());
    return out;
  };

  // The entries as the person sees them, the ones that end the session last.
  std::vector<QString> paths;
  std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
      const QString here = path + QLatin1Char('/') + testing::CaptionText(a->text());
      if (a->menu()) walk(a->menu(), here);
      else paths.push_back(here);
    }
  };
  for (QAction* a : person().MenuBar()->actions()) {
    if (a->menu()) walk(a->menu(), testing::CaptionText(a->text()));
    else if (a->isVisible()) paths.push_back(testing::CaptionText(a->text()));
  }
  const QStringList last = {QStringLiteral("Yahoo/Login"), QStringLiteral("Yahoo/Exit")};
  // Lockout hides the window behind its password, and Disconnect ends the
  // session the other entries need (each has its own road test); "Release
  // any free memory." only asks the system to trim the working set, which
  // nobody sees.
  const QStringList elsewhere = {QStringLiteral("Yahoo/Lockout"), QStringLiteral("Yahoo/Disconnect"),
                                 QStringLiteral("Toys/Debug Options/Release any free memory.")};
  paths.erase(std::remove_if(paths.begin(), paths.end(),
                             [&](const QString& p) { return last.contains(p) || elsewhere.contains(p); }),
              paths.end());
  ASSERT_GE(paths.size(), 90u);
  // "Select All" before "Copy": something to copy.
  const auto copy = std::find(paths.begin(), paths.end(), QStringLiteral("Edit/Copy"));
  const auto select_all = std::find(paths.begin(), paths.end(), QStringLiteral("Edit/Select All"));
  ASSERT_TRUE(copy != paths.end() && select_all != paths.end());
  std::iter_swap(copy, select_all);
  for (const QString& p : last) paths.push_back(p);

  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    // "Select All" and "Copy" act on the display once the person has
    // clicked into it.
    if (path == QStringLiteral("Edit/Select All")) {
      other.Say("a line to copy");
      ASSERT_TRUE(WaitFor([&] { return Shown().find("a line to copy") != std::string::npos; }));
      testing::Person::ClickWord(*form().Richedit1, QStringLiteral("copy"));
    }
    const Seen before = seen();
    ASSERT_TRUE(person().ChooseMenu(path));
    EXPECT_TRUE(WaitFor([&] { return !(seen() == before); })) << "nothing visible happened";
    QApplication::processEvents();
  }
  closer.stop();
  for (const char* scheme : {"http", "https", "file", "mailto"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// "/cmd" opens its address as the desktop opens it.
TEST_F(RunningClient, CmdOpensItsAddressAsTheDesktopDoes) {
  PageCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
  StartLoggedIn();
  person().Type(QStringLiteral("/cmd http://127.0.0.1/some/page"));
  ASSERT_TRUE(WaitFor([&] { return !catcher.pages.empty(); })) << Shown();
  EXPECT_EQ(catcher.pages.front(), "http://127.0.0.1/some/page");
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

TEST_F(RunningClient, DisconnectLeavesTheRoom) {
  StartLoggedIn();
  Choose("Yahoo", "Disconnect");
  ASSERT_TRUE(WaitFor([&] { return !app_->in_room(); }));
  EXPECT_FALSE(root().room().session().state().InRoom);
  EXPECT_NE(form().StatusText().find("Left Chat Room.."), std::string::npos) << form().StatusText();
}

TEST_F(RunningClient, AKeyInTheInputBoxResumesAPausedDisplay) {
  StartLoggedIn();
  ChatDisplay& display = root().display().display();
  display.OnDisplayMousePress();
  display.OnDisplayMouseDrag();
  ASSERT_TRUE(display.Paused());
  QTest::keyClick(form().Richedit2, Qt::Key_A);
  EXPECT_FALSE(display.Paused());
}

// Our own "Alternate EW" lines reach another client of ours as coloured
// words, with no tag left over.
TEST_F(RunningClient, AlternateEwLinesShowWithoutAStrayTag) {
  StartLoggedIn();
  testing::SecondUser& other = JoinSecondUser();
  SettingsModel& s = other.hub.settings();
  s.fAltOn = true;
  s.fade1 = s.fade2 = false;
  s.fade3 = true;
  other.hub.lists().fadeColours = {"#ff0000", "#0000ff"};
  other.hub.Changed(SettingsGroup::kComposer);
  other.Say("one two three");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("one two three") != std::string::npos; })) << Shown();
  EXPECT_EQ(Shown().find("ALW"), std::string::npos) << Shown();
  EXPECT_EQ(Shown().find("alw"), std::string::npos) << Shown();
}

// "Clone Users Fade" (and "/Alt") in the user list's menu: the other user's
// fade becomes the own outgoing effect.
TEST_F(RunningClient, CloneUsersFadeTakesTheOtherUsersEffect) {
  StartLoggedIn();
  testing::SecondUser& other = JoinSecondUser();
  SettingsModel& s = other.hub.settings();
  s.fAltOn = true;
  s.fade1 = true;
  s.fade2 = s.fade3 = false;
  other.hub.lists().fadeColours = {"#ff0000", "#0000ff"};
  other.hub.Changed(SettingsGroup::kComposer);
  other.Say("fading words");
  ASSERT_TRUE(WaitFor([&] { return root().room().session().HasEffectTag("other"); }));
  for (UserMenuAction item : {UserMenuAction::kCloneUsersFade, UserMenuAction::kCloneUsersFadeAlt}) {
    root().composer().settings().clonedEffectTag.clear();
    form().UserListPanel->RunActionFor(item, {"other"});
    const QString tag = QString::fromStdString(root().composer().settings().clonedEffectTag);
    EXPECT_TRUE(tag.contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive)) << tag.toStdString();
  }
}

}  // namespace
}  // namespace zorbit

#include "running_client_test.moc"
