// Typed commands in the running client: lines typed in the main window's
// input box and sent go through the command table as `zorbit` composes it;
// a second user in the room sees what the commands post, the bundled server
// answers the joins, go-tos, knocks and pings they send.
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QTextBlock>

#include <algorithm>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "commands/subsystem/commands_subsystem.h"
#include "devserver/room_seed.h"
#include "running_client.h"
#include "state/list_files.h"

namespace zorbit::testing {
namespace {

// Fixture that starts the logged-in client and a second user in the same room. It records, as
// plain text, every room line that second user receives, so a test can check what a typed command
// posted.
class CommandsRunningTest : public RunningClientTest {
 protected:
  // Starts the client first and then the second user. On a fatal start failure it returns early
  // and other_ stays null, which is why each test asserts other_ before using it. The optional
  // prepare callback edits the settings before the start.
  void StartBoth(const std::function<void(SettingsModel&)>& prepare = {}) {
    StartLoggedIn(prepare);
    if (HasFatalFailure()) return;
    // Holds the user that JoinSecondUser returns for the rest of the test.
    other_ = &JoinSecondUser();
    // Every room line the second user receives, as plain text.
    other_->root->incoming().Add(
        LineStage::kShown, "test lines",
        [this](LineContext& c) {
          // Keeps room lines only. An emote joins sender and text with a space and a plain line
          // uses ": ", so demo's ":waves hello" is recorded as "demo waves hello" and "/calc
          // 1+2*3" as "demo: 1+2*3 = 7".
          if (c.line.kind == IncomingKind::kRoom)
            other_lines_.push_back(c.line.sender + (c.line.emote ? " " : ": ") + c.plain);
          // Continue lets the line go on to the later stages of the second user's incoming chain.
          return LinkResult::kContinue;
        });
  }
  // The line typed in the input box and sent with Enter.
  void Enter(const std::string& text) { person().Type(QString::fromStdString(text)); }
  // Matches a substring in any recorded line, so a fixed prefix such as "Today is " is enough
  // where the rest of the line varies.
  bool OtherGot(const std::string& text) const {
    return std::any_of(other_lines_.begin(), other_lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // Matches a substring in the text the main window displays.
  bool ShownHas(const std::string& text) const { return Shown().find(text) != std::string::npos; }

  // Null until StartBoth has joined the second user.
  SecondUser* other_ = nullptr;
  // Appended by the incoming callback and read by OtherGot while WaitFor polls.
  std::vector<std::string> other_lines_;
};

// Each typed command posts its text to the room; the second user reads it.
TEST_F(CommandsRunningTest, PostingCommandsSpeakInTheRoom) {
  // The event name set here is the one "/event" quotes.
  StartBoth([](SettingsModel& s) { s.eventName = "Tea Time"; });
  ASSERT_NE(other_, nullptr);
  // The friends list that the /budlist and /byebuds rows read.
  hub().lists().localFriends = SortedList({"other", "somebody_else"});
  // Each pair is a typed line and a piece of text the second user must receive. Rows whose output
  // varies (times, counts, builds) give only a fixed prefix or suffix. "/follow Other" must come
  // before the bare "/follow", which ends following the user the first row set. "/calc 1+2*3"
  // expects 7, so multiplication is applied before addition.
  const std::pair<const char*, const char*> cases[] = {
      {"/calc 1+2*3", "demo: 1+2*3 = 7"},
      {"/calc 5/0", "5/0 = There is an error! Check your equation!"},
      {"/ver", "******Zorbit Build "},
      {"/think about it", "demo . o 0 ( about it )"},
      {"/gender", "There are: "},
      {"/list clients", "Client Count, Zorbit: "},
      {"/list males", "All the Males: "},
      {"/roomtime", "I have been in this chat room ( Zorbit Lounge:1 ) for  0 days, "},
      {"/time", "Today is "},
      {"/uptime", "This computer has been up for "},
      {"/event", "left to the event \"Tea Time\""},
      {"/xmas", " hours until christmas day :)"},
      {"/newyear", " hours until new year's day :)"},
      {"/info other", "User: other's info "},
      {"/os", "Running on "},
      {"/diskspace", "RootPath : "},
      {"/budlist", "Hey there Othe how you all doing?"},
      {"/byebuds", "bye Othe"},
      {"/ignorec", "Users Ignored: "},
      {"/follow Other", "Now Following User other!"},
      {"/follow", "No longer following user: other!"},
      {"/zorbittime", "Zorbit's Global Uptime has been "},
      {"/runtime", " Has been running for:  0 days, "},
      {"/blocked", "demo: "},
      {":waves hello", "demo waves hello"},
      {":)", "demo: :)"},
  };
  for (const auto& [typed, seen] : cases) {
    Enter(typed);
    // seen is copied into the lambda under its own name because structured bindings cannot be
    // captured before C++20. The streamed text names the failing row.
    EXPECT_TRUE(WaitFor([&, seen = seen] { return OtherGot(seen); })) << typed << " -> " << seen;
    // A handled command also leaves the input box empty.
    EXPECT_TRUE(form().Richedit2->toPlainText().isEmpty()) << typed;
  }
  // The /calc rows send only their result, so no received line may hold the command itself.
  EXPECT_FALSE(OtherGot("/calc")) << "a command must not go out as text";
}

// Lines that are not commands go out as typed; shown commands stay local.
TEST_F(CommandsRunningTest, NonCommandsAreSentAndShownCommandsStayLocal) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  // "/calc2" shows its result only in the own window. The later check confirms it never reached
  // the second user.
  Enter("/calc2 1+1");
  EXPECT_TRUE(WaitFor([&] { return ShownHas("1+1 = 2"); }));
  // Wrong case, extra words after the command, or an unknown name make the line ordinary text,
  // sent unchanged as "demo: " plus the typed line.
  for (const char* text : {"/CLEAR the air", "/list males please", "/profile someone", "/nosuchcommand x"}) {
    Enter(text);
    EXPECT_TRUE(WaitFor([&] { return OtherGot(std::string("demo: ") + text); })) << text;
  }
  EXPECT_FALSE(OtherGot("1+1 = 2"));

  // Turning emote-ignoring on sets both stored flags and the option the running filters read. The
  // off form clears the filters' option again.
  Enter("/igemoteon");
  EXPECT_TRUE(WaitFor([&] { return ShownHas("Ignore Emotes Now On!"); }));
  EXPECT_TRUE(hub().settings().ignoreEmoteOn && hub().settings().unignoreEmoteOn);
  EXPECT_TRUE(root().filters().options().ignoreEmoteOn);
  Enter("/igemoteoff");
  EXPECT_TRUE(WaitFor([&] { return !root().filters().options().ignoreEmoteOn; }));
}

// What a peer says is never run as a command, however it starts.
TEST_F(CommandsRunningTest, PeerTextIsNeverACommand) {
  // StartBoth also installs the recorder of the second user's received lines.
  StartBoth();
  ASSERT_NE(other_, nullptr);
  // The peer's lines start like a command and like an emote. They must be displayed as they are.
  other_->Say("/calc 2+2");
  other_->Say(":waves");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("/calc 2+2") && ShownHas(":waves"); }));
  // Once this later own line has arrived, the peer's earlier lines have been handled. The missing
  // "2+2 = 4" therefore shows nothing was computed, not a result still on its way.
  Enter("after the peer");
  ASSERT_TRUE(WaitFor([&] { return OtherGot("demo: after the peer"); }));
  EXPECT_FALSE(OtherGot("2+2 = 4"));
}

// The commands that ask the server: join, go to a user, knock, ping.
TEST_F(CommandsRunningTest, RoomCommandsReachTheServer) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  // Held by reference; OwnRoom and Knocking are polled on it after each command.
  RoomSession& room = root().room().session();

  // The ping result is posted to the room, so the second user reads it.
  Enter("/ping");
  EXPECT_TRUE(WaitFor([&] { return OtherGot("Ping Time is: "); }));

  Enter(std::string("/join ") + std::string(devserver::seed::kLobby));
  ASSERT_TRUE(WaitFor([&] { return room.OwnRoom() == devserver::seed::kLobby; }));

  // Going to the second user moves the client back into kRunningRoom, where that user is.
  Enter(std::string("/goto other"));
  ASSERT_TRUE(WaitFor([&] { return room.OwnRoom() == kRunningRoom; }));

  // Knocking starts as soon as the command is typed, before any server answer. The join into the
  // full room can take long, hence the 30 s wait, and knocking ends once it succeeds.
  Enter("/knock " + std::string(devserver::seed::kFullRoom));
  EXPECT_TRUE(room.Knocking());
  ASSERT_TRUE(WaitFor([&] { return room.OwnRoom() == devserver::seed::kFullRoom; }, 30000));
  EXPECT_TRUE(WaitFor([&] { return !room.Knocking(); }));

  // Sets up a knock already running on a target. A bare "/knock" then stops it and shows "Knock
  // Disabled...".
  room.state().KnockTarget = "Nowhere:1";
  room.StartKnock();
  Enter("/knock");
  EXPECT_FALSE(room.Knocking());
  EXPECT_TRUE(WaitFor([&] { return ShownHas("Knock Disabled..."); }));
}

// "/ignore" of a pattern ignores the matching users of the room; an empty
// pattern would match everyone and is refused.
TEST_F(CommandsRunningTest, IgnoreOfAPatternCatchesTheRoomAndRefusesAnEmptyOne) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  // The "*" pattern is refused with a displayed note. No modal dialog is left open, nobody is
  // ignored and the stored filter string stays empty.
  Enter("/ignore *");
  EXPECT_TRUE(WaitFor([&] { return ShownHas("an empty pattern would ignore everyone"); }));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(root().filters().IsIgnored("other"));
  EXPECT_TRUE(hub().settings().filterIdString.empty());

  // Queues "Yes" for the question the next command asks: whether to add the pattern to the
  // permanent filter.
  person().WillAnswer(QStringLiteral("Yes"));
  Enter("/ignore oth*");
  EXPECT_TRUE(WaitFor([&] { return root().filters().IsIgnored("other"); })) << Person::ModalState();
  ASSERT_EQ(person().Questions().size(), 1u);
  EXPECT_NE(person().Questions()[0].text.find("add \"oth\" to the permanent filter"), std::string::npos);
  // The stored pattern is the typed one without its "*".
  EXPECT_EQ(hub().settings().filterIdString, "oth");
  // A room user whose name does not match the pattern is left alone.
  EXPECT_FALSE(root().filters().IsIgnored(std::string(devserver::seed::kLoungeRegular)));
}

// "/im": the prompt's text goes to the user as a PM and is told locally.
TEST_F(CommandsRunningTest, ImSendsThePromptedText) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  // Records the private messages the second user receives, so GotPm can find them.
  other_->RecordPms();
  // Queues the answers for the prompt: press OK with this text entered.
  person().WillAnswer(QStringLiteral("OK"), QStringLiteral("psst, over here"));
  // Has a trailing space after the name; the caption and prompt text show the name without it.
  Enter("/im other ");
  ASSERT_TRUE(WaitFor([&] { return person().Answered(); })) << Person::ModalState();
  EXPECT_EQ(person().Questions()[0].caption, "IM: other");
  EXPECT_EQ(person().Questions()[0].text, "Message To User other");
  EXPECT_TRUE(WaitFor([&] { return other_->GotPm("psst, over here"); }));
  EXPECT_TRUE(ShownHas("You tell other: psst, over here"));
}

// The commands of the main window act on it.
TEST_F(CommandsRunningTest, MainWindowCommandsActOnTheWindow) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  // "/egg2" toggles the banner: the first use shows it and the second hides it.
  Enter("/egg2");
  auto* banner = form().findChild<QLabel*>(QStringLiteral("EggBanner"));
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->isVisible());
  Enter("/egg2");
  EXPECT_FALSE(banner->isVisible());

  // Alignment of the newest paragraph in the display, masked to its horizontal bits.
  const auto last_alignment = [&] {
    return form().Richedit1->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  };
  // Lines displayed after "/blitz" are centred. After "/cls" empties the display, new lines are
  // left-aligned again.
  Enter("/blitz");
  other_->Say("centred words");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("centred words"); }));
  EXPECT_EQ(last_alignment(), Qt::AlignHCenter);
  Enter("/cls");
  EXPECT_FALSE(ShownHas("centred words"));
  other_->Say("left words");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("left words"); }));
  EXPECT_EQ(last_alignment(), Qt::AlignLeft);

  // "/blocked" posts the current status text after "demo: ". "/clear" then empties the status and
  // removes that text from the display.
  form().SetStatusText("something was blocked", StatusTone::kAlert);
  Enter("/blocked");
  EXPECT_TRUE(WaitFor([&] { return OtherGot("demo: something was blocked"); }));
  Enter("/clear");
  EXPECT_EQ(form().StatusText(), "");
  EXPECT_EQ(Shown().find("something was blocked"), std::string::npos);

  other_->Say("a line for the chat log");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("a line for the chat log"); }));
  // "/save" opens the same save dialog as the menu entry, with ChatLog.txt preselected. The queued
  // answer enters a path and presses Save.
  Enter("/save");
  auto* save = form().findChild<QFileDialog*>(QStringLiteral("SaveChatTextDialog"));
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->selectedFiles().value(0).endsWith(QStringLiteral("ChatLog.txt")));
  person().WillAnswer(QStringLiteral("Save"), QString::fromStdString(dir_.File("saved chat.txt")));
  ASSERT_TRUE(WaitFor([&] { return person().Answered(); })) << Person::ModalState();
  EXPECT_TRUE(WaitFor([&] { return ReadFile(dir_.File("saved chat.txt")).find("a line for the chat log") != std::string::npos; }));

  other_->Say("a line worth logging");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("a line worth logging"); }));
  // "/log other" shows the secondary window named "TForm23".
  Enter("/log other");
  QWidget* logger = form().SecondaryWindow("TForm23");
  ASSERT_NE(logger, nullptr);
  EXPECT_TRUE(logger->isVisible());
}

// The rest of the command table, typed: each row's line and what shows
// that it did its work.
TEST_F(CommandsRunningTest, EveryOtherTypedCommandDoesItsWork) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  other_->RecordPms();
  // Looks the banner up again on each poll. It may be null, hence the check before isVisible.
  const auto egg_banner = [&] { return form().findChild<QLabel*>(QStringLiteral("EggBanner")); };
  // Each row holds the typed line, an optional step run before typing, and a condition polled
  // until it holds. Rows run in order, so the first "/tagline" meets no Tags.Txt and the second
  // reads the file its setup wrote.
  const struct {
    const char* typed;
    std::function<void()> before;
    std::function<bool()> done;
  } rows[] = {
      {"/wipe", [&] { form().SetStatusText("blocked: flood", StatusTone::kAlert); },
       [&] { return form().StatusText().empty(); }},
      {"/tagline", nullptr, [&] { return ShownHas("Tags.Txt does not exist.."); }},
      {"/tagline", [&] { WriteFile(dir_.File("Tags.Txt"), "the only tag line\r\n"); },
       [&] { return OtherGot("demo: the only tag line"); }},
      {"/list females", nullptr, [&] { return OtherGot("All the Females: "); }},
      {"/list unknowns", nullptr, [&] { return OtherGot("All the Unknowns: "); }},
      {"/ts typed through ts", nullptr, [&] { return OtherGot("typed through ts"); }},
      {"/pm other", [&] { person().WillAnswer(QStringLiteral("OK"), QStringLiteral("sent with pm")); },
       [&] { return other_->GotPm("sent with pm") && ShownHas("You tell other: sent with pm"); }},
      {"/ignore other", nullptr, [&] { return root().filters().IsIgnored("other"); }},
      // With the word list loaded by ticking "ABC".
      {"/dictadd zorbitish",
       [&] {
         // The word file is written before "ABC" is clicked. The list is then loaded when
         // "/dictadd" adds its word.
         WriteFile(dir_.File(kDictionaryFile), "hello\r\nworld\r\n");
         EXPECT_TRUE(Person::Click(form(), QStringLiteral("ABC")));
       },
       [&] { return form().Richedit2->Dictionary().Contains("zorbitish"); }},
      {"/egg3", nullptr, [&] { return egg_banner() && egg_banner()->isVisible(); }},
      {"/egg3", nullptr, [&] { return egg_banner() && !egg_banner()->isVisible(); }},
      {"/drunk", nullptr, [&] { return form().windowOpacity() == 1.0; }},
      {"/maxsecurity", [&] { hub().settings().cloneScan = false; }, [&] { return hub().settings().cloneScan; }},
  };
  // After every row the input box must be empty, and at the end no row may have gone out as text.
  for (const auto& row : rows) {
    // Tags each failure with the typed line.
    SCOPED_TRACE(row.typed);
    if (row.before) row.before();
    Enter(row.typed);
    // On a failure this prints the open dialogs and the displayed text.
    EXPECT_TRUE(WaitFor(row.done)) << Person::ModalState() << "\n" << Shown();
    EXPECT_TRUE(form().Richedit2->toPlainText().isEmpty());
  }
  // No received line may be "demo: " followed by a command.
  EXPECT_FALSE(OtherGot("demo: /")) << "a command must not go out as text";

  // "/exit" closes the main window, as its menu entry does.
  Enter("/exit");
  // "/exit" is typed last because it hides the window every other row needs.
  EXPECT_TRUE(WaitFor([&] { return !form().isVisible(); }));
}

// The room's enter command runs through the same table: the second user's
// "/ver" on entering is posted.
TEST_F(CommandsRunningTest, EnterCommandRunsAsATypedCommand) {
  // Only the client starts here. The second user joins with its own settings, which run "/ver"
  // when it enters the room, and the client must display the build line that posts.
  StartLoggedIn();
  JoinSecondUser([](SettingsModel& s) {
    s.commandOnEnterOn = true;
    s.startCommand = "/ver";
  });
  EXPECT_TRUE(WaitFor([&] { return ShownHas("******Zorbit Build "); })) << other_->Received("Zorbit Build");
}

}  // namespace
}  // namespace zorbit::testing
