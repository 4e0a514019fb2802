// The web look-ups, profiles, pictures and avatars in the running client
// against the bundled server: each look-up command shows or posts its
// result; profiles show and pictures are cached; a picture link opens in
// the viewer; another client's avatar shows beside its lines (directly
// and through a real proxy); each of the server's fault switches gives a
// clear message and leaves nothing half-written.
#include <QAction>
#include <QFileDialog>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <filesystem>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "devserver/pm/pm_relay.h"
#include "peer/subsystem/peer_subsystem.h"
#include "presence/ui/pm_window.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_popup_menu.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "running_client.h"
#include "support/tinyproxy.h"
#include "web/ui/web_windows.h"

namespace zorbit::testing {
namespace {

namespace fs = std::filesystem;
using devserver::WebFault;

// Every file below `folder`, by name.
std::vector<std::string> FilesIn(const std::string& folder) {
  // Lists only the folder's own entries, files and folders alike, by name; entries inside
  // subfolders are not included.
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overload makes a missing or unreadable folder give an empty list instead of
  // throwing, so callers may pass folders the client never created.
  for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  return out;
}

// Fixture for the web tests: helpers that read the search results window, profile viewers and
// dialogs by object name, and that wait for the web subsystem to finish.
class WebRunningTest : public RunningClientTest {
 protected:
  // Every status line the web subsystem shows from now on.
  const std::vector<std::string>& WebStatuses() {
    // Each call adds another connection, so a status emitted afterwards is appended once per call;
    // the tests call it once, before the step they watch. Statuses emitted earlier are not
    // recorded.
    QObject::connect(&root().web(), &WebSubsystem::statusText, &root().web(),
                     [this](const std::string& text) { web_statuses_.push_back(text); });
    // Returns a reference to the member, so a caller's reference also sees lines appended after
    // the call.
    return web_statuses_;
  }
  std::vector<std::string> web_statuses_;
  // The line typed in the input box and sent with Enter.
  void Enter(const std::string& text) { person().Type(QString::fromStdString(text)); }
  // Gives an empty string while the results window does not exist yet, so waits keep polling
  // instead of failing on a null window.
  std::string Results() {
    auto* w = qobject_cast<SearchResultsWindow*>(form().SecondaryWindow("TForm44"));
    return w ? w->Results->toPlainText().toStdString() : std::string();
  }
  bool ResultsHave(const std::string& text) { return Results().find(text) != std::string::npos; }
  bool ShownHas(const std::string& text) const { return Shown().find(text) != std::string::npos; }
  // Joins the two strings with nothing in between, so callers pass names such as
  // "ProfilePics/user_1.jpg" relative to the test folder.
  std::string Home(const std::string& name) const { return dir_.path() + name; }
  // Used after steps expected to send nothing or to fail, so that later request counts and file
  // checks see the finished state rather than a fetch still running; waits up to 30 s.
  bool Settled() { return WaitFor([&] { return root().web().Idle(); }, 30000); }
  // The visible profile viewer showing `text`, or nullptr.
  ProfileWindow* ViewerShowing(const QString& text) {
    // Returns the first visible viewer whose text contains `text`; hidden viewers are skipped.
    for (ProfileWindow* w : form().findChildren<ProfileWindow*>())
      if (w->isVisible() && w->Browser->toPlainText().contains(text)) return w;
    return nullptr;
  }
  template <typename T>
  T* Child(const char* name) {
    return form().findChild<T*>(QString::fromLatin1(name));
  }
};

TEST_F(WebRunningTest, EachLookupCommandShowsItsResult) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  // Each pair is a command typed in the input box and the exact text expected somewhere in the
  // results window.
  const std::pair<const char*, const char*> cases[] = {
      {"/google>hello world", "Google Search Results for \"hello world\" are: http://site1.example/page , "
                              "http://site2.example/page , http://site3.example/page , http://site4.example/page"},
      {"/uk weather", "The Summary for uk weather: Sunny spells and a few showers in the south.Mild."},
      {"/weather>Oslo", "Search For \"Oslo\" results: Oslo: 18 C, Cloudy later rain"},
      {"/weather>nowhere", "Search For \"nowhere\" Found nothing"},
      {"/dictionary>lemma", "Dictionary Search Results for \"lemma\" are: lemma n. a word that was looked up(more)"},
      {"/dictionary>zzz", "Dictionary Search Results found nothing!"},
      {"/acronym>ASAP", "Acronymn Results For \"ASAP\" are: As Soon As Possible, Always Say A Prayer, "
                        "Another Silly Acronym Page"},
      {"/news headlines", "UK headlines: headline number 1[1], headline number 2[2]"},
      {"/headline>3", "Story 3 title: The text of the story."},
  };
  // EXPECT rather than ASSERT, so one failing command still lets the remaining commands run.
  for (const auto& [command, result] : cases) {
    Enter(command);
    // The init-capture copies the pointer into the lambda instead of referring to the structured
    // binding.
    EXPECT_TRUE(WaitFor([&, result = result] { return ResultsHave(result); })) << command << "\n" << Results();
  }
  // A story number out of range sends nothing.
  Enter("/headline>6");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(server_->web_pages().Requests("/news_headlines_story.asp"), 1);
  // The public address is shown in the chat display.
  Enter("/whatismyip");
  // This result goes to the chat display, not to the results window.
  EXPECT_TRUE(WaitFor([&] { return ShownHas("Current IP: 127.0.0.1"); })) << Shown();
  // "Post to chat" posts the results and empties the window.
  auto* w = qobject_cast<SearchResultsWindow*>(form().SecondaryWindow("TForm44"));
  ASSERT_NE(w, nullptr);
  w->PostButton->click();
  EXPECT_TRUE(WaitFor([&] { return ShownHas("Google Search Results for \"hello world\""); })) << Shown();
  EXPECT_EQ(Results(), "");
}

TEST_F(WebRunningTest, AddressConversionPostsTheAddressesToTheRoom) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser();
  Enter("/url see http://www.localhost/page and www.no-such-host.invalid/x");
  // Waits up to a minute, longer than the other waits in this file.
  EXPECT_TRUE(WaitFor([&] {
    return other.Received("see http://127.0.0.1/page and http://no-such-host.invalid/x");
  }, 60000)) << Shown();
}

TEST_F(WebRunningTest, ProfilesShowAndPicturesAreCachedOnce) {
  StartLoggedIn([](SettingsModel& s) { s.pmWindowTime = "0"; });
  ASSERT_FALSE(HasFatalFailure());
  // Taken before the command so every status line of this fetch is recorded.
  const std::vector<std::string>& statuses = WebStatuses();
  Enter("/profile pic>user_1");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Home("ProfilePics/user_1.jpg")); }));
  ASSERT_TRUE(Settled());
  EXPECT_EQ(form().StatusText(), "Profile photos/user_1.jpg Loaded!");
  // The page's and the picture's bytes were counted in the status line.
  const auto shown = [&](const std::string& start, const std::string& end) {
    return std::any_of(statuses.begin(), statuses.end(), [&](const std::string& t) {
      return t.size() > start.size() + end.size() && t.starts_with(start) && t.ends_with(end) &&
             std::isdigit(static_cast<unsigned char>(t[start.size()]));
    });
  };
  EXPECT_TRUE(shown("Connected reading data in... ", " Bytes... "));
  EXPECT_TRUE(shown("Image Downloaded For Quick Pic: ", ""));
  // The picture file from the first fetch is reused, so the page and picture request counts stay
  // at 1.
  Enter("/profile pic>user_1");  // cached: no request
  ASSERT_TRUE(Settled());
  EXPECT_EQ(server_->web_pages().Requests("/user_1"), 1);
  EXPECT_EQ(server_->web_pages().Requests("/photos/user_1.jpg"), 1);
  // The photo library lists it.
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Profile Picture Retriever/View User Lib")));
  auto* library = qobject_cast<PhotoLibraryWindow*>(form().SecondaryWindow("TForm41"));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->List->count(), 1);
  EXPECT_EQ(library->List->item(0)->text(), QStringLiteral("user_1.jpg"));
  // Unsafe names build no cache path and send nothing.
  Enter("/profile pic>../escape");
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(fs::exists(Home("escape.jpg")));

  // The double-slash form puts the profile's text in the results window; the expected text stops
  // at the colon because the server's port varies between runs.
  Enter("//profile>user_2");
  EXPECT_TRUE(WaitFor([&] {
    return ResultsHave("info...Last Updated: Dec 1, 2026 Name: Member user_2 Location: Loopback Age: 30 "
                       "Marrital Status: Single Occupation: Tester Profile Pic: http://127.0.0.1:");
  })) << Results();

  // "View Profile" in the window a PM from the user opens.
  const auto view_profile_of = [&](const std::string& id) {
    server_->pm().InjectPm("demo", id, "hello from " + id);
    TForm4* window = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (TForm4* w : form().findChildren<TForm4*>())
        if (w->To() == id && w->isVisible()) window = w;
      return window != nullptr;
    }));
    ASSERT_TRUE(Person::Click(*window, QStringLiteral("View Profile")));
  };
  view_profile_of("user_3");
  ProfileWindow* viewer = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (ProfileWindow* w : form().findChildren<ProfileWindow*>())
      if (w->isVisible() && w->Browser->toPlainText().contains(QStringLiteral("Member user_3"))) viewer = w;
    return viewer != nullptr;
  }));
  // Status shown once the viewer has been launched for user_3.
  EXPECT_EQ(form().StatusText(), "Connected reading data in... Complete Launching Viewer");
  // A user the server has no profile for: the server answers 404 and the status line says so.
  view_profile_of("nobody_here");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(form().StatusText(), "Profile of nobody_here not fetched: the server answered 404");
}

TEST_F(WebRunningTest, TheIdCheckWindowGivesTheServersVerdict) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/User ID Check")));
  auto* w = qobject_cast<IdCheckWindow*>(form().SecondaryWindow("TForm30"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Status->text(), QStringLiteral("Waiting..."));
  // Each pair is the name typed and the exact verdict the status label must then show;
  // "empty_name" gets the message for an answer that cannot be used.
  const std::pair<const char*, const char*> cases[] = {
      {"fresh_name", "The ID has not been created!"},
      {"taken_name", "The ID has been taken."},
      {"bad_name", "Possible illegal Y!Chat ID, or yahoo is screwed, take ya pick :)"},
      {"empty_name", "Check failed: the server gave no usable answer."},
  };
  for (const auto& [id, verdict] : cases) {
    // The same window is reused for every name, so each check replaces the previous verdict.
    w->IdField->setText(QString::fromLatin1(id));
    w->CheckButton->click();
    EXPECT_TRUE(WaitFor([&, verdict = verdict] { return w->Status->text() == QString::fromLatin1(verdict); }))
        << id << ": " << w->Status->text().toStdString();
  }
}

TEST_F(WebRunningTest, TheBulkPictureRunFetchesEveryUserAndReportsTheEnd) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  // Seven users in one run; the status text below is shown once the run has ended.
  root().web().StartPictureRun({"user_a", "user_b", "user_c", "user_d", "user_e", "user_f", "user_g"});
  EXPECT_TRUE(WaitFor([&] { return form().StatusText() == "Profile Picture Retriver Updated!"; }, 30000))
      << form().StatusText();
  // Samples the first, middle and last users rather than all seven.
  for (const char* id : {"user_a", "user_d", "user_g"})
    EXPECT_TRUE(fs::exists(Home(std::string("ProfilePics/") + id + ".jpg"))) << id;
  // After the run has ended, the run count taken is -1.
  EXPECT_EQ(root().web().TakeRunCount(), -1);
}

TEST_F(WebRunningTest, APictureLinkOpensInTheViewer) {
  // quickPic is switched on before login for this test.
  StartLoggedIn([](SettingsModel& s) { s.quickPic = true; });
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser();
  // The link points at the bundled server's own web port, which varies between runs.
  const std::string url = "http://127.0.0.1:" + std::to_string(server_->web_port()) + "/photos/snap.jpg";
  other.Say("look " + url);
  ASSERT_TRUE(WaitFor([&] { return ShownHas("photos/snap.jpg"); }));
  // Taken only after the link is shown, so the recorded lines all come from the click.
  const std::vector<std::string>& statuses = WebStatuses();
  person().ClickInDisplay(QStringLiteral("snap.jpg"));
  QuickPicViewer* viewer = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    viewer = qobject_cast<QuickPicViewer*>(form().SecondaryWindow("TForm42"));
    return viewer && viewer->isVisible() && viewer->HasPicture();
  })) << form().StatusText();
  EXPECT_TRUE(fs::exists(Home("Cache/snap.jpg")));
  // The byte count was shown as the picture came in, the whole answer last.
  ASSERT_FALSE(statuses.empty());
  // rfind with position 0 checks that the last status starts with the prefix.
  EXPECT_EQ(statuses.back().rfind("Downloaded Data For Image: ", 0), 0u) << statuses.back();
  // The prefix "Downloaded Data For Image: " is 27 characters long, so the number follows it;
  // stoul throws, failing the test, if no digits are there. The count must be larger than the
  // cached file.
  EXPECT_GT(std::stoul(statuses.back().substr(27)), fs::file_size(Home("Cache/snap.jpg")));
}

TEST_F(WebRunningTest, AnotherClientsAvatarShowsBesideItsLines) {
  StartLoggedIn([](SettingsModel& s) { s.visagioOn = true; });
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser([](SettingsModel& s) { s.visagioPicture = "Kitty"; });
  // Pictures already in the display, so the check below counts only the ones added by these lines.
  const int before = Pictures(*form().Richedit1->document());
  other.Say("first line");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("first line"); }));
  // The name "Kitty" is cached in lower case, as the request path checked below also is.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Home("visagio/kitty.bmp")); }));
  other.Say("second line");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("second line"); }));
  EXPECT_GE(Pictures(*form().Richedit1->document()), before + 1);
  // More lines from the same user; the request count below stays 1, so the avatar is downloaded
  // once however many lines show it.
  for (int i = 0; i < 5; ++i) other.Say("more " + std::to_string(i));
  ASSERT_TRUE(WaitFor([&] { return ShownHas("more 4"); }));
  EXPECT_EQ(server_->web_pages().Requests("/~zorbit/visagio_pgg/avas/kitty.jpg"), 1);
}

TEST_F(WebRunningTest, AnAvatarComesThroughTheProxy) {
  // Needs the tinyproxy program on the machine; without it the test is skipped, not failed.
  if (Tinyproxy::Path().isEmpty()) GTEST_SKIP() << "tinyproxy is not installed";
  StartWithServerReady({}, [](SettingsModel& s) { s.visagioOn = true; });
  ASSERT_FALSE(HasFatalFailure());
  // Waits until the client lists itself, i.e. it is in the room, before changing the connection
  // settings.
  ASSERT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains("demo"); }));
  Tinyproxy proxy;
  // The proxy is started with the web server's port; its log is printed if it fails to start.
  ASSERT_TRUE(proxy.Start({server_->web_port()})) << proxy.Log();
  SettingsModel& s = hub().settings();
  s.proxyOn = true;
  s.proxyAddress = "127.0.0.1";
  s.proxyPort = std::to_string(proxy.port());
  // The new proxy values take effect only after this change notice for the connection group.
  hub().Changed(SettingsGroup::kConnection);
  root().web().avatars().RequestAvatar(AvatarKind::Visagio, "proxied");
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(fs::exists(Home("visagio/proxied.bmp")));
  // The one request reached the server through the proxy, and the picture was converted and cached
  // as a .bmp.
  EXPECT_EQ(server_->web_pages().Requests("/~zorbit/visagio_pgg/avas/proxied.jpg"), 1);
}

TEST_F(WebRunningTest, EachFaultSwitchGivesAClearMessageAndNothingHalfWritten) {
  StartLoggedIn([](SettingsModel& s) { s.visagioOn = true; });
  ASSERT_FALSE(HasFatalFailure());
  root().web().SetTimeouts(10000, 2500);
  // Each fault set on the server with the message it must put in the chat display.
  const std::pair<WebFault, const char*> cases[] = {
      {WebFault::kNotFound, "Web look-up failed: the server answered 404"},
      {WebFault::kFound, "Web look-up failed: the server answered 302"},
      {WebFault::kNeverEnds, "Web look-up failed: no complete answer in time"},
      {WebFault::kOneBytePerSecond, "Web look-up failed: no complete answer in time"},
      {WebFault::kHuge, "Web look-up failed: unusable answer (body too large)"},
  };
  // Counts the rounds so each round uses new names (user_f1 and fault1 in the first), and files
  // from one round cannot satisfy or spoil the checks of another.
  int n = 0;
  for (const auto& [fault, message] : cases) {
    server_->web_pages().SetFault(fault);
    const std::string id = "user_f" + std::to_string(++n);
    // Three kinds of web request in each round: a dictionary look-up, a profile picture and an
    // avatar, all meeting the same fault.
    Enter("/dictionary>word" + std::to_string(n));
    Enter("/profile pic>" + id);
    root().web().avatars().RequestAvatar(AvatarKind::Visagio, "fault" + std::to_string(n));
    EXPECT_TRUE(WaitFor([&, message = message] { return ShownHas(message); }, 30000)) << message << "\n" << Shown();
    ASSERT_TRUE(Settled());
    // Neither the finished picture nor its partial ".$$$" file may remain after a failed fetch.
    EXPECT_FALSE(fs::exists(Home("ProfilePics/" + id + ".jpg")));
    EXPECT_FALSE(fs::exists(Home("ProfilePics/" + id + ".jpg.$$$")));
    EXPECT_FALSE(fs::exists(Home("visagio/fault" + std::to_string(n) + ".jpg")));
  }
  // A page without markers shows at most one capped line.
  server_->web_pages().SetFault(WebFault::kNoMarkers);
  Enter("/weather>Oslo");
  ASSERT_TRUE(WaitFor([&] { return ResultsHave("Search For \"Oslo\" results: zzz"); })) << Results();
  EXPECT_LE(Results().size(), 610u);
  Enter("/whatismyip");
  // Without markers the address page gives a failure message in the chat display instead of an
  // address.
  EXPECT_TRUE(WaitFor([&] { return ShownHas("Web look-up failed: the page named no IPv4 address"); }));
  // Nothing half-written anywhere.
  for (const char* folder : {"ProfilePics", "Cache", "visagio"}) {
    for (const std::string& file : FilesIn(Home(folder))) {
      // The size guard keeps substr in range; a name that is only ".$$$" does not count as
      // partial.
      const bool partial = file.size() > 4 && file.substr(file.size() - 4) == ".$$$";
      // Only the avatars' failure markers, empty, are left.
      if (partial) {
        EXPECT_EQ(fs::file_size(Home(std::string(folder) + "/" + file)), 0u) << file;
      }
    }
  }
}

TEST_F(WebRunningTest, ResultsAreSeparatedByAnEmptyLineAndTheSummaryNamesThePicture) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  Enter("/headline>3");
  ASSERT_TRUE(WaitFor([&] { return ResultsHave("Story 3 title"); })) << Results();
  Enter("/headline>1");
  ASSERT_TRUE(WaitFor([&] { return ResultsHave("Story 1 title"); })) << Results();
  // Results of successive commands are kept in order, joined by one empty line.
  EXPECT_EQ(Results(), "Story 3 title: The text of the story.\n\nStory 1 title: The text of the story.");
  // The summary's second form: the picture address, or none found.
  const std::string port = std::to_string(server_->web_port());
  // The picture form of the summary adds a line with the picture's address on the bundled server.
  root().web().FetchProfileSummary("user_2", WebSubsystem::SummaryForm::kPicture);
  EXPECT_TRUE(WaitFor([&] {
    return ResultsHave("\nProfile Picture: http://127.0.0.1:" + port + "/photos/user_2.jpg");
  })) << Results();
  // The same summary run as a command, for a user whose profile has no picture.
  ASSERT_TRUE(root().commands().Run("profile picture address", CommandCall{"nopic_x"}));
  EXPECT_TRUE(WaitFor([&] { return ResultsHave("\nNo Picture Found for nopic_x"); })) << Results();
}

TEST_F(WebRunningTest, TheAdultProfileShowsTheWholePageInTheViewer) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  const QList<QByteArray> user{QByteArray("adult_jo")};
  // The plain "View Profile" does not show this user; only the status line answers.
  emit form().UserListPanel->userMenuAction(UserMenuAction::kViewProfile, user);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(form().StatusText(), "Profile is of Adult content or the profile does not exist!");
  emit form().UserListPanel->userMenuAction(UserMenuAction::kViewAdultProfile, user);
  EXPECT_TRUE(WaitFor([&] { return ViewerShowing(QStringLiteral("Adult Profile of adult_jo")) != nullptr; }))
      << form().StatusText();
  // Both views requested the same page, once each.
  EXPECT_EQ(server_->web_pages().Requests("/adult_jo"), 2);
}

TEST_F(WebRunningTest, AutoRetrieveFetchesThePictureOfAUserWhoEnters) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  // Gives the server a profile for "other", whose picture the auto fetch then retrieves.
  server_->web_pages().AddProfile("other");
  QAction* item = form().MenuAction("Toys/Profile Picture Retriever", "Auto Retrieve");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  // Triggering the item ticks it, and the check below requires that.
  item->trigger();
  ASSERT_TRUE(item->isChecked());
  JoinSecondUser();
  EXPECT_TRUE(WaitFor([&] { return fs::exists(Home("ProfilePics/other.jpg")); })) << form().StatusText();
  ASSERT_TRUE(Settled());
  // The own entry came while it was off.
  EXPECT_EQ(server_->web_pages().Requests("/demo"), 0);
}

TEST_F(WebRunningTest, TheScreenShotIsSavedUnderTheGivenName) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  // Each case: the name typed, whether OK is pressed, the file expected.
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"shot1", true, "screenshots/shot1.jpg"},
      {"shot2", false, nullptr},
      {"", true, nullptr},
      {"../outside", true, nullptr},
  };
  for (const auto& [name, ok, file] : cases) {
    ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Zorbit Screen Shot")));
    auto* ask = Child<QInputDialog>("ScreenShotName");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->windowTitle(), QStringLiteral("Save Image As"));
    EXPECT_EQ(ask->labelText(), QStringLiteral("FileName: "));
    // Each time the menu is chosen the dialog opens with an empty name.
    EXPECT_EQ(ask->textValue(), QString());
    ask->setTextValue(QString::fromLatin1(name));
    if (ok) {
      ask->accept();
    } else {
      ask->reject();
    }
    // Waits for this dialog to be gone, so the next round finds the newly opened one rather than
    // this one.
    ASSERT_TRUE(WaitFor([&] { return Child<QInputDialog>("ScreenShotName") == nullptr; }));
    if (file) {
      QImageReader reader(QString::fromStdString(Home(file)));
      EXPECT_EQ(reader.format(), QByteArray("jpeg")) << name;
      // The saved JPEG has the size of the screen showing the main form.
      EXPECT_EQ(reader.size(), form().screen()->size()) << name;
    }
  }
  // Only the accepted name left a file in the screenshots folder.
  EXPECT_EQ(FilesIn(Home("screenshots")), std::vector<std::string>{"shot1.jpg"});
  EXPECT_FALSE(fs::exists(Home("outside.jpg")));
}

TEST_F(WebRunningTest, ThePublicAddressMayBecomeTheOfferedAddress) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  // No global address is set before the look-up.
  ASSERT_EQ(root().peer().globalAddress(), "");
  Enter("/whatismyip");
  QMessageBox* box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = Child<QMessageBox>("GlobalAddressQuestion")) != nullptr; }));
  EXPECT_EQ(box->text(), QStringLiteral("Want to set this IP to the Global IP Address? "));
  // Answering Yes sets the address at once, before the box has gone.
  box->button(QMessageBox::Yes)->click();
  EXPECT_EQ(root().peer().globalAddress(), "127.0.0.1");
  ASSERT_TRUE(WaitFor([&] { return Child<QMessageBox>("GlobalAddressQuestion") == nullptr; }));
  // Once set, no more questions (the question would come with the line).
  Enter("/whatismyip");
  ASSERT_TRUE(WaitFor([&] {
    const std::string shown = Shown();
    // find and rfind differ only when the line appears at least twice, i.e. the second look-up's
    // line is shown.
    return shown.find("Current IP: 127.0.0.1") != shown.rfind("Current IP: 127.0.0.1");
  }));
  EXPECT_EQ(Child<QMessageBox>("GlobalAddressQuestion"), nullptr);
}

TEST_F(WebRunningTest, TheChosenVisagioShowsBeforeOwnLinesAndTravelsInTheMarker) {
  StartLoggedIn([](SettingsModel& s) { s.visagioOn = true; });
  ASSERT_FALSE(HasFatalFailure());
  JoinSecondUser([](SettingsModel& s) { s.visagioOn = true; });
  fs::create_directories(Home("visagio"));
  WriteFile(Home("visagio/Mine.jpg"), devserver::WebPages::Jpeg("mine"));
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Format/Visagio/Select")));
  auto* dialog = Child<QFileDialog>("SelectVisagioDialog");
  ASSERT_NE(dialog, nullptr);
  // The dialog opens in the visagio folder; both paths are compared in normalized form.
  EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), fs::path(Home("visagio")).lexically_normal());
  dialog->selectFile(QString::fromStdString(Home("visagio/Mine.jpg")));
  // The call goes through QDialog's public accept(); being virtual, it still runs the file
  // dialog's own accept.
  static_cast<QDialog*>(dialog)->accept();  // as its "Open" button does
  // The setting keeps the name without its extension, and a .bmp copy is made beside the chosen
  // file.
  ASSERT_EQ(hub().settings().visagioPicture, "Mine");
  EXPECT_TRUE(fs::exists(Home("visagio/Mine.bmp")));
  EXPECT_EQ(std::string(root().room().session().users().Record("demo").avatarName), "Mine");
  const int before = Pictures(*form().Richedit1->document());
  Enter("my own line");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("my own line"); }));
  // Exactly one picture is added before the own line.
  EXPECT_EQ(Pictures(*form().Richedit1->document()), before + 1);
  // The other client reads the name from the marker and fetches it.
  EXPECT_TRUE(WaitFor([&] { return server_->web_pages().Requests("/~zorbit/visagio_pgg/avas/mine.jpg") == 1; }));
  // "Off" and "On" tick one another.
  QAction* on = form().MenuAction("Format/Visagio", "On");
  QAction* off = form().MenuAction("Format/Visagio", "Off");
  // On and off are kept as two checkable items, exactly one of them ticked.
  ASSERT_TRUE(on && off && off->isEnabled());
  EXPECT_TRUE(on->isChecked());
  EXPECT_FALSE(off->isChecked());
  off->trigger();
  EXPECT_FALSE(hub().settings().visagioOn);
  EXPECT_FALSE(on->isChecked());
  EXPECT_TRUE(off->isChecked());
  off->trigger();  // choosing it again keeps it off
  EXPECT_FALSE(hub().settings().visagioOn);
  EXPECT_TRUE(off->isChecked());
  const int shown = Pictures(*form().Richedit1->document());
  Enter("without a picture");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("without a picture"); }));
  // With the picture switched off, an own line adds no picture.
  EXPECT_EQ(Pictures(*form().Richedit1->document()), shown);
  on->trigger();
  EXPECT_TRUE(hub().settings().visagioOn);
  EXPECT_FALSE(off->isChecked());
}

TEST_F(WebRunningTest, ACheetaMarkerInAnotherClientsLineShowsItsAvatar) {
  StartLoggedIn([](SettingsModel& s) { s.visagioOn = true; });
  ASSERT_FALSE(HasFatalFailure());
  SecondUser& other = JoinSecondUser();
  // The marker travels at the end of the line's text; the display must show the words without it.
  other.Say("hello from cheeta<font ext 6.5.7;cheetav;rest>");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("hello from cheeta"); }));
  EXPECT_EQ(Shown().find("font ext"), std::string::npos);
  // Both the downloaded .jpg and its .bmp copy are kept in the cheeta_avs folder.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Home("cheeta_avs/cheetav.bmp")); }));
  EXPECT_TRUE(fs::exists(Home("cheeta_avs/cheetav.jpg")));
  const int before = Pictures(*form().Richedit1->document());
  other.Say("again<font ext 6.5.7;cheetav;rest>");
  ASSERT_TRUE(WaitFor([&] { return ShownHas("again"); }));
  // The second line with the same marker adds exactly one picture.
  EXPECT_EQ(Pictures(*form().Richedit1->document()), before + 1);
  // The user's record keeps the avatar's name prefixed with "cheeta_".
  EXPECT_EQ(std::string(root().room().session().users().Record("other").avatarName), "cheeta_cheetav");
  // Two lines with the marker led to one download of the avatar.
  EXPECT_EQ(server_->web_pages().Requests("/avatar/cheetav.jpg"), 1);
}

}  // namespace
}  // namespace zorbit::testing
