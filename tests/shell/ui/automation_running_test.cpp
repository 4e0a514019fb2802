// The automations in the running client against the bundled server:
// automatic replies and greetings between two clients and from the
// server's scripted friend, the programmable buttons and their import, the
// quick-room keys, the Emotes window and the media commands reading a
// stand-in player on a private session bus.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <fstream>

#ifdef ZORBIT_HAVE_MPRIS
#include "../../automation/mpris_standin.h"
#include "platform/mpris_players.h"
#endif
#include "automation/ui/automation_windows.h"
#include "chat_text/composer_ui/input_rich_edit.h"
#include "platform/media_players.h"
#include "running_client.h"
#include "shell/ui/platform_window.h"

namespace zorbit::testing {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class AutomationRunningTest : public RunningClientTest {
 protected:
  void StartBoth(const std::function<void(SettingsModel&)>& prepare = {}) {
    StartLoggedIn(prepare);
    if (HasFatalFailure()) return;
    other_ = &JoinSecondUser(prepare);
    other_->root->incoming().Add(LineStage::kShown, "test lines", [this](LineContext& c) {
      if (c.line.kind == IncomingKind::kRoom) other_lines_ += c.line.sender + (c.line.emote ? " " : ": ") + c.plain + (c.shown ? "" : " (not shown)") + "\n";
      return LinkResult::kContinue;
    });
  }
  // The line typed in the input box and sent with Enter.
  void Enter(const std::string& text) { person().Type(QString::fromStdString(text)); }
  // Both clients have seen everything sent before: a line each way (texts
  // unlike each other, or the repeat filter would hold them back).
  void Settle(const std::string& tag) {
    static const char* const kWords[] = {"apple", "quartz", "zebra", "violin", "kettle", "mango"};
    const std::string one = kWords[next_word_++ % 6] + (" " + tag);
    const std::string two = std::to_string(1000003 * next_word_++) + " " + tag;
    other_->Say(one);
    ASSERT_TRUE(WaitFor([&] { return Shown().find(one) != std::string::npos; })) << Shown();
    root().composer().Post(two);
    ASSERT_TRUE(WaitFor([&] { return other_lines_.find(two) != std::string::npos; })) << other_lines_;
  }
  ButtonBarWidget* Bar() { return form().ButtonBar->findChild<ButtonBarWidget*>(); }
  void WriteAppFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_.File(name), std::ios::binary) << text;
  }

  SecondUser* other_ = nullptr;
  std::string other_lines_;
  int next_word_ = 0;
};

// Two clients that list each other as friends and answer "hey": each
// answers once, and the answer to the answer is not answered again.
TEST_F(AutomationRunningTest, RepliesBetweenTwoFriendsStopAfterOneEach) {
  StartBoth([](SettingsModel& s) {
    s.autoReplyHi = true;
    s.autoReplyWb = true;
  });
  ASSERT_NE(other_, nullptr);
  hub().lists().localFriends.Add("other");
  other_->hub.lists().localFriends.Add("demo");
  other_->Say("hello demo! long time no see");
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo: hey Othe") != std::string::npos; })) << other_lines_;
  ASSERT_TRUE(WaitFor([&] { return Shown().find("other: hey Demo") != std::string::npos; })) << Shown();
  Settle("first round");
  Settle("second round");
  EXPECT_EQ(Count(other_lines_, "demo: hey Othe"), 1u) << other_lines_;
  EXPECT_EQ(Count(Shown(), "other: hey Demo"), 1u) << Shown();
  // What each client posted, from its own echo: a repeat the other display
  // holds back is counted too.
  EXPECT_EQ(Count(Shown(), "hey Othe"), 1u) << Shown();
  const auto other_posts = std::count_if(other_->display.inserts.begin(), other_->display.inserts.end(),
                                         [](const auto& insert) {
                                           const std::string plain = std::regex_replace(insert.text, std::regex(R"(\\[a-z]+[0-9]* ?)"), "");
                                           return plain.find("hey Demo") != std::string::npos;
                                         });
  EXPECT_EQ(other_posts, 1);
  // A stranger's "hi" gets nothing.
  hub().lists().localFriends.Remove("other");
  other_->Say("hi demo, stranger here");
  Settle("third round");
  EXPECT_EQ(Count(other_lines_, "demo: hey"), 1u);
}

// The server's scripted friend enters, says "hi" and "wb" and waves: the
// client greets it once, answers one of its lines, and shows the emote.
TEST_F(AutomationRunningTest, ScriptedFriendIsGreetedAndAnsweredOnce) {
  StartBoth([](SettingsModel& s) {
    s.greetBuddyOnEnter = true;
    s.autoReplyHi = true;
    s.autoReplyWb = true;
  });
  ASSERT_NE(other_, nullptr);
  hub().lists().localFriends.Add(std::string(devserver::kFriendId));
  ASSERT_TRUE(server_->scripted_friend().GreetIn(kRunningRoom, "demo"));
  ASSERT_TRUE(WaitFor([&] { return server_->scripted_friend().Idle(); }));
  ASSERT_TRUE(WaitFor([&] { return Shown().find(devserver::kFriendEmote) != std::string::npos; })) << Shown();
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo: hey Friendly") != std::string::npos; })) << other_lines_;
  Settle("a");
  EXPECT_EQ(Count(other_lines_, "demo: How's it going Friendly"), 1u) << other_lines_;
  EXPECT_EQ(Count(other_lines_, "demo: hey Friendly"), 1u) << other_lines_;
  // The "wb" came within the same sender's cooldown.
  EXPECT_EQ(Count(other_lines_, "thanks Friendly"), 0u) << other_lines_;
}

// The greeting text set in "Ai Custom Message Setup." greets a friend who
// enters; "Zorbit Monitor" and "Winamp Monitor" scroll their texts in the
// ticker, one at a time.
TEST_F(AutomationRunningTest, CustomGreetingAndTheMonitors) {
  StartLoggedIn([](SettingsModel& s) { s.greetBuddyOnEnter = true; });
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Format/AI Options/Custom Messages Setup")));
  auto* window = qobject_cast<TextFieldsWindow*>(form().SecondaryWindow("TCustomMessages"));
  ASSERT_NE(window, nullptr);
  window->field(4)->setText(QStringLiteral("Howdy"));
  window->close();
  EXPECT_EQ(hub().settings().greetParts[4], "Howdy");
  hub().lists().localFriends.Add("other");
  SecondUser& other = JoinSecondUser();
  ASSERT_TRUE(WaitFor([&] { return other.Received("Howdy Othe"); }));

  // The ticker scrolls, so what it shows is a rotation of the text.
  const auto shows = [&](const std::string& text) {
    auto* ticker = form().findChild<TickerWindow*>();
    if (!ticker || !ticker->isVisible()) return false;
    const std::string shown = ticker->Shown();
    return shown.size() == text.size() && (shown + shown).find(text) != std::string::npos;
  };
  QAction* zorbit = form().MenuAction("Toys/Fun stuff", "Zorbit Monitor");
  QAction* winamp = form().MenuAction("Toys/Fun stuff", "Winamp Monitor");
  ASSERT_TRUE(zorbit && winamp);
  // No session bus here: the monitor shows whatever the players answer, and
  // Qt's session-bus thread can leave allocations behind at exit.
  root().automation().SetMediaPlayers(std::make_unique<NoMediaPlayers>());
  form().SetStatusText("ticking along", StatusTone::kNormal);
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Zorbit Monitor")));
  ASSERT_TRUE(WaitFor([&] { return shows("ticking along "); }));
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Winamp Monitor")));
  EXPECT_FALSE(zorbit->isChecked());
  const std::string player = root().automation().WinampNow();
  ASSERT_TRUE(WaitFor([&] { return shows(player); })) << player;
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Winamp Monitor")));
  EXPECT_FALSE(form().findChild<TickerWindow*>()->isVisible());
}

// Buttons.ini's button 15 on the page that starts at 11 posts its command;
// an empty button opens the editor, which saves only with a name.
TEST_F(AutomationRunningTest, ButtonsPostWhatTheyHold) {
  WriteAppFile("Buttons.ini", "[15]\r\nName=Hi\r\nCommand=hello from button 15\r\nCR=True\r\n");
  StartBoth();
  ASSERT_NE(other_, nullptr);
  ButtonBarWidget* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->button(0)->text(), QStringLiteral("1."));
  Person::TypeInto(*bar->pageBox(), QStringLiteral("11"));
  EXPECT_EQ(bar->button(0)->text(), QStringLiteral("11."));
  ASSERT_EQ(bar->button(4)->text(), QStringLiteral("15.Hi"));
  ASSERT_TRUE(Person::Click(*bar, QStringLiteral("15.Hi")));
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo: hello from button 15") != std::string::npos; }))
      << other_lines_;

  ASSERT_TRUE(Person::Click(*bar, QStringLiteral("13.")));  // empty: the editor
  auto* editor = form().findChild<ButtonEditorWindow*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(WaitFor([&] { return editor->isVisible(); }));
  EXPECT_EQ(editor->number(), 13);
  Person::TypeInto(*editor->commandEdit(), QStringLiteral("typed by 13"));
  QTest::mouseClick(editor->okButton(), Qt::LeftButton);  // no name: nothing saved, still open
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(bar->button(2)->text(), QStringLiteral("13."));
  Person::TypeInto(*editor->nameEdit(), QStringLiteral("Thirteen"));
  QTest::mouseClick(editor->okButton(), Qt::LeftButton);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(bar->button(2)->text(), QStringLiteral("13.Thirteen"));
  EXPECT_NE(ReadFile(dir_.File("Buttons.ini")).find("Command=typed by 13"), std::string::npos);
  ASSERT_TRUE(Person::Click(*bar, QStringLiteral("13.Thirteen")));  // no CR: the command waits in the input box
  EXPECT_EQ(form().Richedit2->toPlainText(), QStringLiteral("typed by 13"));
}

// Another client's button file: its buttons fill the free numbers and show.
TEST_F(AutomationRunningTest, AnImportedButtonDatabaseShowsItsButtons) {
  WriteAppFile("Buttons.ini", "[1]\r\nName=Mine\r\nCommand=x\r\nCR=False\r\n");
  WriteAppFile("yahelite.ini", "[Main]\r\nx=1\r\n[userbuttons]\r\ncount=2\r\nb1=Hello!\\nhi all\r\nb2=Later\\nbye all\r\n");
  StartBoth();
  ASSERT_NE(other_, nullptr);
  // The notice about what is imported, then the file chosen in the dialog.
  person().WillAnswer(QStringLiteral("OK"));
  person().WillAnswer(QStringLiteral("Open"), QString::fromStdString(dir_.File("yahelite.ini")));
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Messenger/Import Buttons")));
  ASSERT_TRUE(WaitFor([&] { return person().Answered(); })) << Person::ModalState();
  ButtonBarWidget* bar = Bar();
  ASSERT_TRUE(WaitFor([&] { return bar->button(1)->text() == QStringLiteral("2.Hello!"); }));
  EXPECT_EQ(bar->button(0)->text(), QStringLiteral("1.Mine"));
  EXPECT_EQ(bar->button(2)->text(), QStringLiteral("3.Later"));
  ASSERT_TRUE(WaitFor([&] {
    const auto boxes = form().findChildren<QMessageBox*>(QStringLiteral("ZorbitMessage"));
    return std::any_of(boxes.begin(), boxes.end(), [](QMessageBox* b) {
      return b->text().startsWith(QStringLiteral("Loaded 2 Buttons From Yahelite's Button List, Time Taken: "));
    });
  }));
  ASSERT_TRUE(Person::Click(*bar, QStringLiteral("2.Hello!")));  // ends in "!": sent at once
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo: hi all") != std::string::npos; })) << other_lines_;
}

// F6 joins the room the HotKey Options window holds for it.
TEST_F(AutomationRunningTest, QuickRoomKeyJoinsItsRoom) {
  StartLoggedIn([](SettingsModel& s) { s.hotKeysEnabled = true; });
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("View/Quick Room Hotkeys")));
  auto* window = qobject_cast<TextFieldsWindow*>(form().SecondaryWindow("THotKeyOptions"));
  ASSERT_NE(window, nullptr);
  window->field(0)->setText(QStringLiteral("Quick Nook:1"));
  window->close();
  EXPECT_EQ(hub().lists().quickRooms[0], "Quick Nook:1");
  QShortcut* f6 = app_->hot_keys()->Shortcut(kHotKeyRoom1);
  if (!f6) GTEST_SKIP() << "F6 went to the system's hot keys; no shortcut to press";
  emit f6->activated();
  EXPECT_EQ(form().StatusText(), "Attempting to join: Quick Nook:1");
  ASSERT_TRUE(WaitFor([&] { return root().room().session().OwnRoom() == "Quick Nook:1"; }));
  // F7 holds no room: nothing happens.
  QShortcut* f7 = app_->hot_keys()->Shortcut(kHotKeyRoom1 + 1);
  ASSERT_NE(f7, nullptr);
  form().SetStatusText("before", StatusTone::kNormal);
  emit f7->activated();
  EXPECT_EQ(form().StatusText(), "before");
}

// The Emotes window: a tagged emote alone is refused with a message; aimed
// at a user it posts the blue text with the user in red.
TEST_F(AutomationRunningTest, EmotesExpandForTheChosenUser) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("View/Emotes")));
  auto* w = qobject_cast<EmotesWindow*>(form().SecondaryWindow("TEmotes"));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->emoteList()->count(), 36);
  w->editField()->setText(QStringLiteral("waves at <username> at %time"));
  for (QPushButton* b : w->findChildren<QPushButton*>()) {
    if (b->text() == QStringLiteral("Add Emote")) b->click();
  }
  ASSERT_EQ(w->emoteList()->count(), 37);
  EXPECT_EQ(hub().lists().emotes.back(), "waves at <username> at %time");
  QListWidgetItem* tagged = w->emoteList()->item(36);
  w->emoteList()->setCurrentItem(tagged);
  emit w->emoteList()->itemDoubleClicked(tagged);
  ASSERT_TRUE(WaitFor([&] {
    const auto boxes = form().findChildren<QMessageBox*>(QStringLiteral("ZorbitMessage"));
    return std::any_of(boxes.begin(), boxes.end(), [](QMessageBox* b) {
      return b->text() == QStringLiteral("This is a \"<username>\" tagged emote!");
    });
  }));
  w->SetUsers({"other", "%time"});
  emit w->userList()->itemDoubleClicked(w->userList()->item(1));  // a name that looks like a tag
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo waves at %time at ") != std::string::npos; }))
      << other_lines_;
  // A plain emote goes out as it is.
  QListWidgetItem* plain = w->emoteList()->item(0);
  emit w->emoteList()->itemDoubleClicked(plain);
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo agrees") != std::string::npos; })) << other_lines_;
}

// "/lpf" loads a personality from the program folder: typed lines go out
// rewritten until "/lpfoff".
TEST_F(AutomationRunningTest, PersonalityRewritesTypedLines) {
  WriteAppFile("chatty.zpf", "# my words\r\nhow are you|hru\r\nyou|u\r\nno bar line\r\n");
  StartBoth();
  ASSERT_NE(other_, nullptr);
  Enter("/lpf missing");  // no such file: nothing
  Enter("how are you today");
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo: how are you today") != std::string::npos; }))
      << other_lines_;
  Enter("/lpf chatty");
  EXPECT_EQ(form().StatusText(), "Personality File " + dir_.File("chatty.zpf") + " Loaded (2 Lines)");
  Enter("and how are you then");
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo: and hru then") != std::string::npos; })) << other_lines_;
  Enter("/lpfoff");
  Enter("thank you kindly");
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo: thank you kindly") != std::string::npos; }))
      << other_lines_;
}

// A friend who spoke here and comes back gets "wb"; "Chat Spy Eye" logs a
// ticked user's lines in its window.
TEST_F(AutomationRunningTest, FriendWhoSpokeGetsWbAndTheSpyLogsTickedUsers) {
  StartBoth([](SettingsModel& s) { s.wbBuddies = true; });
  ASSERT_NE(other_, nullptr);
  hub().lists().localFriends.Add(std::string(devserver::kFriendId));
  devserver::ScriptedFriend& fran = server_->scripted_friend();
  ASSERT_TRUE(fran.Enter(kRunningRoom));
  ASSERT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains(std::string(devserver::kFriendId)); }));
  EXPECT_EQ(other_lines_.find("wb Friendly"), std::string::npos);  // never spoke here: no "wb"

  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Chat Spy Eye")));
  auto* spy = qobject_cast<ChatSpyWindow*>(form().SecondaryWindow("TChatSpy"));
  ASSERT_NE(spy, nullptr);
  // The user who came in after the client is in the list; the window ticks it.
  QListWidgetItem* item = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const auto found = spy->userList()->findItems(QString::fromLatin1(devserver::kFriendId), Qt::MatchExactly);
    item = found.isEmpty() ? nullptr : found.front();
    return item != nullptr;
  }));
  item->setCheckState(Qt::Checked);
  fran.Say(kRunningRoom, "just passing by");
  ASSERT_TRUE(WaitFor([&] { return spy->Text().find("friendly_fran: just passing by") != std::string::npos; }))
      << spy->Text();
  other_->Say("not spied on at all");
  Settle("spy round");
  EXPECT_EQ(spy->Text().find("not spied"), std::string::npos);

  ASSERT_TRUE(fran.Leave(kRunningRoom));
  ASSERT_TRUE(WaitFor([&] { return !form().ListBox1->model().Contains(std::string(devserver::kFriendId)); }));
  ASSERT_TRUE(fran.Enter(kRunningRoom));
  ASSERT_TRUE(WaitFor([&] { return other_lines_.find("demo: wb Friendly") != std::string::npos; })) << other_lines_;
}

// "/random mp3": a word in a file name plays that file; a word in none
// shows and plays nothing.
TEST_F(AutomationRunningTest, RandomMp3PlaysAMatchingFile) {
  const std::string music = dir_.File("music");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(music)));
  std::ofstream(music + "/Band - Song.mp3") << "x";
  std::ofstream(music + "/notes.txt") << "x";
  StartLoggedIn([&](SettingsModel& s) { s.mp3Folder = music; });
  std::vector<std::string> opened;
  root().automation().SetOpener([&](const std::string& path) { opened.push_back(path); });
  Enter("/random mp3 nowhere");
  Enter("/random mp3 notes");
  EXPECT_TRUE(opened.empty());
  Enter("/random mp3 SONG");
  ASSERT_EQ(opened, std::vector<std::string>{music + "/Band - Song.mp3"});
  ASSERT_TRUE(WaitFor([&] { return Shown().find("You Are Now Playing: " + music + "/Band - Song.mp3") != std::string::npos; }));
}

#ifdef ZORBIT_HAVE_MPRIS
// "/winamp", "/ultra" and "/mplayer" read a stand-in player on a private
// session bus and post its title with the rest of the line.
TEST_F(AutomationRunningTest, MediaCommandsPostThePlayersTitle) {
  PrivateBus bus;
  if (bus.address().isEmpty()) GTEST_SKIP() << bus.error().toStdString();
  struct BusAddress {
    explicit BusAddress(const QString& address) { qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8()); }
    ~BusAddress() { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }
  } session_bus(bus.address());
  StandInPlayer player(bus.address(), QStringLiteral("standin"),
                       {QStringLiteral("Song.mp3"), {QStringLiteral("Band")}, {}});
  ASSERT_TRUE(player.registered());
  StartBoth();
  ASSERT_NE(other_, nullptr);
  Enter("/winamp  is great");
  ASSERT_TRUE(WaitFor([&] {
    return other_lines_.find("demo: (Winamp V0.XX) Winamp Is Currently Playing: Band - Song.mp3  is great") !=
           std::string::npos;
  })) << other_lines_;
  Enter("/mplayer on repeat");
  ASSERT_TRUE(WaitFor([&] {
    return other_lines_.find("demo: Media Player Is Playing: Band - Songon repeat") != std::string::npos;
  })) << other_lines_;
  Enter("/ultra");
  ASSERT_TRUE(WaitFor([&] {
    return other_lines_.find("demo: UltraPlayer Is Currently Playing: Band - Song.mp3") != std::string::npos;
  })) << other_lines_;
}

// The Winamp Monitor asks the players on a worker: a player that never
// answers costs the windows nothing, and the strip shows the player that
// does answer.
TEST_F(AutomationRunningTest, WinampMonitorAsksThePlayersOffTheWindowsThread) {
  PrivateBus bus;
  if (bus.address().isEmpty()) GTEST_SKIP() << bus.error().toStdString();
  StandInPlayer hung(bus.address(), QStringLiteral("aaa"), {QStringLiteral("Never"), {}, {}}, false);
  StandInPlayer playing(bus.address(), QStringLiteral("zzz"), {QStringLiteral("Heard"), {QStringLiteral("Band")}, {}});
  ASSERT_TRUE(hung.registered() && playing.registered());
  // Counts the questions asked on the windows' thread.
  struct Watched : MediaPlayers {
    explicit Watched(const QString& address) : players(address) {}
    std::optional<PlayerWindow> Find(std::string_view window_class) override {
      if (QThread::currentThread() == qApp->thread()) ++on_window_thread;
      ++asked;
      return players.Find(window_class);
    }
    MprisPlayers players;
    std::atomic<int> on_window_thread{0}, asked{0};
  };
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  auto watched = std::make_unique<Watched>(bus.address());
  Watched& players = *watched;
  root().automation().SetMediaPlayers(std::move(watched));
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Winamp Monitor")));
  const std::string text = "(Winamp V0.XX) Winamp Is Currently Playing: Band - Heard";
  ASSERT_TRUE(WaitFor([&] {
    auto* ticker = form().findChild<TickerWindow*>();
    const std::string shown = ticker ? ticker->Shown() : std::string();
    return shown.size() == text.size() && (shown + shown).find(text) != std::string::npos;
  }));
  // Several ticks asked, none of them on the windows' thread.
  ASSERT_TRUE(WaitFor([&] { return players.asked >= 3; }));
  EXPECT_EQ(players.on_window_thread, 0);
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Fun stuff/Winamp Monitor")));
}
#endif

}  // namespace
}  // namespace zorbit::testing
