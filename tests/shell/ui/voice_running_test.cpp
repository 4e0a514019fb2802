// The room's voice conference in the running client: the client as
// `zorbit` runs it and a second user composed by the same root join the
// voice conference of their room on the bundled server with a tone source
// and a recording sink for sound cards; the second user talks and the
// client hears it, mutes it from the talker label, un-ignores it with
// unmute from the ignored list, talks back, and both see entry, on-air and
// exit. The webcam items: the token of the server's answer in the "WebCam
// Settings & Launcher" window, the viewer and broadcaster started from the
// program folder with their arguments, the invitation reaching the server.
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QProgressBar>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "running_client.h"
#include "voice/tone_voice_audio.h"
#include "voice/ui/exp_details_window.h"
#include "voice/ui/webcam_window.h"

namespace zorbit::testing {
namespace {

constexpr int kLoud = 8000;

// What the second user's voice bar would show.
struct OtherBar {
  explicit OtherBar(VoiceSubsystem& v) {
    QObject::connect(&v, &VoiceSubsystem::talker, [this](const std::string& n) { talker = n; });
    QObject::connect(&v, &VoiceSubsystem::listeners, [this](const std::string& t) { listeners = t; });
    QObject::connect(&v, &VoiceSubsystem::statusText, [this](const std::string& t) { status = t; });
  }
  std::string talker, listeners, status;
};

class VoiceRunningTest : public RunningClientTest {
 protected:
  void StartBoth() {
    StartLoggedIn();
    if (HasFatalFailure()) return;
    JoinSecondUser();
    mine_ = Tone(root().voice());
    theirs_ = Tone(Other());
    bar_ = std::make_unique<OtherBar>(Other());
  }
  static ToneVoiceAudio* Tone(VoiceSubsystem& v) {
    auto tone = std::make_unique<ToneVoiceAudio>();
    ToneVoiceAudio* raw = tone.get();
    raw->SetTone(440, 16000);
    v.control().SetAudio(std::move(tone));
    return raw;
  }
  VoiceSubsystem& Other() { return other_->root->voice(); }
  VoiceConference& Mine() { return root().voice().conference(); }
  // Waits until the service has taken `frames` more audio frames.
  bool TalkerSent(int frames) {
    const std::uint64_t from = server_->voice()->received();
    return WaitFor([&] { return server_->voice()->received() >= from + static_cast<std::uint64_t>(frames); });
  }
  QToolButton* TalkButton() {
    return qobject_cast<QToolButton*>(form().VoiceBar->widgetForAction(form().TalkAction));
  }

  ToneVoiceAudio* mine_ = nullptr;
  ToneVoiceAudio* theirs_ = nullptr;
  std::unique_ptr<OtherBar> bar_;
};

TEST_F(VoiceRunningTest, TwoClientsTalkMuteUnmuteAndSeeEachOther) {
  StartBoth();
  ASSERT_FALSE(HasFatalFailure());
  // The room-entered reply filled the voice values.
  EXPECT_FALSE(Mine().ExpDetail("VCAUTH").empty());
  EXPECT_FALSE(Mine().ExpDetail("RMSPACE").empty());

  // Both join: each sees the other's entry.
  form().VoiceButtonAction->trigger();
  Other().conference().ToggleVoice();
  ASSERT_TRUE(WaitFor([&] { return Mine().InVoice("other") && Other().conference().InVoice("demo"); }))
      << form().StatusText();
  EXPECT_TRUE(Mine().VoiceActive());
  EXPECT_TRUE(form().TalkAction->isEnabled());

  // The second user talks; the client hears the tone and shows the talker.
  const auto talk = ToneVoiceAudio::Clock::now();
  Other().conference().TalkPressed();
  ASSERT_TRUE(WaitFor([&] { return mine_->FirstLoud(talk, kLoud) != nullptr; }));
  EXPECT_EQ(form().TalkerLabel->text(), QStringLiteral("other"));
  ASSERT_TRUE(WaitFor([&] { return bar_->listeners == "1 / 1"; }));

  // A double click on the talker label mutes it.
  QTest::mouseDClick(form().TalkerLabel, Qt::LeftButton);
  EXPECT_NE(Shown().find("other:  ignored from voice"), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return bar_->listeners == "0 / 1"; }));
  const auto muted = ToneVoiceAudio::Clock::now();
  ASSERT_TRUE(TalkerSent(10));
  EXPECT_EQ(mine_->FirstLoud(muted, kLoud), nullptr);

  // Ignored, then un-ignored from the ignored list: unmuted, and the
  // talker is told.
  emit form().UserListPanel->userMenuAction(UserMenuAction::kIgnoreUser, {QByteArray("other")});
  ASSERT_TRUE(WaitFor([&] { return form().ListBox2->model().Contains("other"); }));
  const QModelIndex entry = form().ListBox2->model().index(form().ListBox2->model().RowOf("other"));
  form().ListBox2->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
  emit form().ListBox2->doubleClicked(entry);
  ASSERT_TRUE(WaitFor([&] { return bar_->status == "Voice Report: demo Has removed you from voice ignore"; }));
  EXPECT_TRUE(form().ListBox1->model().Contains("other"));
  const auto unmuted = ToneVoiceAudio::Clock::now();
  ASSERT_TRUE(WaitFor([&] { return mine_->FirstLoud(unmuted, kLoud) != nullptr; }));
  Other().conference().TalkReleased();

  // The client talks with the talk button; the second user sees it on air.
  QTest::mousePress(TalkButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return bar_->talker == "demo"; }));
  const auto back = ToneVoiceAudio::Clock::now();
  ASSERT_TRUE(WaitFor([&] { return theirs_->FirstLoud(back, kLoud) != nullptr; }));
  QTest::mouseRelease(TalkButton(), Qt::LeftButton);

  // The client switches voice off: the second user sees it leave.
  form().VoiceButtonAction->trigger();
  EXPECT_FALSE(Mine().VoiceActive());
  ASSERT_TRUE(WaitFor([&] { return !Other().conference().InVoice("demo"); }));
  // The ticker keeps the talk buttons off while voice is off.
  EXPECT_FALSE(form().TalkAction->isEnabled());
}

TEST_F(VoiceRunningTest, DisplayMenuVoiceIgnoreAndTheTalkButtonsKeys) {
  StartBoth();
  ASSERT_FALSE(HasFatalFailure());
  form().VoiceButtonAction->trigger();
  Other().conference().ToggleVoice();
  ASSERT_TRUE(WaitFor([&] { return Mine().InVoice("other") && Other().conference().InVoice("demo"); }));
  other_->Say("hello from other");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("hello from other") != std::string::npos; }));
  Other().conference().TalkPressed();
  ASSERT_TRUE(WaitFor([&] { return bar_->listeners == "1 / 1"; }));

  // "Voice Ignore" of the chat display's menu, on the name in the text.
  TMyRichEdit& edit = *form().Richedit1;
  QTextCursor at(edit.document());
  at.setPosition(static_cast<int>(edit.document()->toPlainText().lastIndexOf(QStringLiteral("other:"))) + 2);
  edit.setTextCursor(at);
  const QPoint p = edit.cursorRect(at).center();
  bool offered = false;
  QTimer::singleShot(0, &form(), [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      if (a->text() != QStringLiteral("Voice Ignore")) continue;
      offered = a->isEnabled();
      a->trigger();
    }
    menu->close();
  });
  QTest::mousePress(edit.viewport(), Qt::RightButton, Qt::NoModifier, p);
  QTest::mouseRelease(edit.viewport(), Qt::RightButton, Qt::NoModifier, p);
  EXPECT_TRUE(offered);
  ASSERT_TRUE(WaitFor([&] { return bar_->listeners == "0 / 1"; }));
  Other().conference().TalkReleased();

  // The space bar on the talk button talks; releasing any other key stops.
  VoiceControl& control = root().voice().control();
  QTest::keyPress(TalkButton(), Qt::Key_Space);
  EXPECT_TRUE(control.transmitting());
  QTest::keyPress(TalkButton(), Qt::Key_Shift);
  QTest::keyRelease(TalkButton(), Qt::Key_Shift);
  EXPECT_FALSE(control.transmitting());
  QTest::keyRelease(TalkButton(), Qt::Key_Space);
  EXPECT_FALSE(control.transmitting());
}

TEST_F(VoiceRunningTest, ExpDetailsShowsTheRoomValuesAndTakesWhatIsTyped) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  std::string shown_key, shown_room;
  QTimer::singleShot(0, &form(), [&] {
    auto* w = form().findChild<ExpDetailsWindow*>(QStringLiteral("TForm22"));
    ASSERT_NE(w, nullptr);
    shown_key = w->Box("VCAUTH");
    shown_room = w->Box("ConfRoom");
    w->Edit("RMSPACE")->clear();
    QTest::keyClicks(w->Edit("RMSPACE"), QStringLiteral("42"));
    w->accept();
  });
  form().MenuAction("Yahoo", "Exp Details")->trigger();
  EXPECT_EQ(shown_key, Mine().ExpDetail("VCAUTH"));
  EXPECT_FALSE(shown_key.empty());
  EXPECT_EQ(shown_room, kRunningRoom);
  EXPECT_EQ(Mine().ExpDetail("RMSPACE"), "42");
}

TEST_F(VoiceRunningTest, VoiceFollowsTheClientIntoAnotherRoom) {
  StartBoth();
  ASSERT_FALSE(HasFatalFailure());
  form().VoiceButtonAction->trigger();
  Other().conference().ToggleVoice();
  ASSERT_TRUE(WaitFor([&] { return Mine().InVoice("other") && Other().conference().InVoice("demo"); }));
  const std::string old_space = Mine().ExpDetail("RMSPACE");
  root().room().JoinRoom("Voice Corner:1");
  // Left the old room's conference, joined the new one's.
  ASSERT_TRUE(WaitFor([&] { return !Other().conference().InVoice("demo"); }));
  ASSERT_TRUE(WaitFor([&] { return Mine().VoiceActive() && Mine().InVoice("demo"); }));
  EXPECT_FALSE(Mine().InVoice("other"));
  EXPECT_NE(Mine().ExpDetail("RMSPACE"), old_space);
  EXPECT_EQ(server_->voice()->MembersOf("ch/Voice Corner:1::" + Mine().ExpDetail("RMSPACE")), 1u);
}

TEST_F(VoiceRunningTest, AStoppedServiceClosesVoice) {
  StartBoth();
  ASSERT_FALSE(HasFatalFailure());
  form().VoiceButtonAction->trigger();
  ASSERT_TRUE(WaitFor([&] { return Mine().InVoice("demo"); }));
  QTest::mousePress(TalkButton(), Qt::LeftButton);
  server_->voice()->Stop();
  ASSERT_TRUE(WaitFor([&] { return form().StatusText() == "Voice Closed"; }));
  EXPECT_FALSE(Mine().VoiceActive());
  QTest::mouseRelease(TalkButton(), Qt::LeftButton);
}

}  // namespace
}  // namespace zorbit::testing

namespace zorbit::testing {
namespace {

class WebcamRunningTest : public RunningClientTest {
 protected:
  // A stand-in helper in the program folder: it writes its arguments, one
  // a line, to "<program>.args".
  std::string FakeProgram(const std::string& name) {
    const std::string path = dir_.File(name);
    WriteFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path + ".args";
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
      out.push_back(text.substr(from, nl - from));
    return out;
  }
  std::vector<std::string> WaitArguments(const std::string& file) {
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(QString::fromStdString(file)); })) << file;
    return Lines(ReadFile(file));
  }
  WebcamWindow* Window() { return form().findChild<WebcamWindow*>(QStringLiteral("TForm38")); }
  // The window's token box shows the server's latest token.
  bool TokenShown(const std::string& camera) {
    const auto& tokens = server_->webcam().tokens();
    return Window() && !tokens.empty() && tokens.back().camera == camera &&
           Window()->Token()->text().toStdString() == tokens.back().token;
  }
  // The user list pop-up's item for `user`, enabled, then run.
  void UserMenu(const std::string& user, UserMenuAction action) {
    UserListBox& list = form().UserListPanel->ListBox1();
    list.selectionModel()->select(list.model().index(list.model().RowOf(user)), QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(form().UserListPanel->PreparePopup());
    bool enabled = false;
    for (QAction* a : form().UserListPanel->PopupMenu().actions())
      if (a->text() == QString::fromLatin1(UserMenuText(action))) enabled = a->isEnabled();
    EXPECT_TRUE(enabled) << UserMenuText(action);
    form().UserListPanel->RunAction(action);
  }
  std::string Cam() { return root().voice().conference().ExpDetail("Cam"); }
};

TEST_F(WebcamRunningTest, ViewWebcamShowsTheTokenAndLaunchesTheViewer) {
  const std::string args = FakeProgram("zorbitcam.exe");
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  JoinSecondUser();
  EXPECT_FALSE(Cam().empty());  // from the room-entered reply

  UserMenu("other", UserMenuAction::kViewWebcam);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_EQ(Window()->ViewedUser()->text(), QStringLiteral("other"));
  EXPECT_EQ(Window()->ViewAsOwn()->text(), QStringLiteral("demo"));
  EXPECT_TRUE(Window()->ViewAsOwn()->isChecked());
  ASSERT_TRUE(WaitFor([&] { return TokenShown("other"); })) << Window()->Token()->text().toStdString();

  // "Get Token" asks again for whoever the box names.
  Window()->ViewedUser()->clear();
  QTest::keyClicks(Window()->ViewedUser(), QStringLiteral("demo"));
  Window()->GetTokenButton()->click();
  ASSERT_TRUE(WaitFor([&] { return TokenShown("demo"); }));

  Window()->Anonymous()->click();
  Window()->LaunchViewerButton()->click();
  const std::string token = Window()->Token()->text().toStdString();
  EXPECT_EQ(WaitArguments(args), (std::vector<std::string>{"demo", "Anonymous", "demo", Cam(), token}));
  EXPECT_FALSE(Window()->isVisible());
}

TEST_F(WebcamRunningTest, StartMyWebcamLaunchesTheBroadcaster) {
  const std::string args = FakeProgram("zorbitcambc.exe");
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  QAction* start = form().MenuAction("Messenger", "Start My WebCam");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->isEnabled());
  start->trigger();
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_EQ(Window()->ViewedUser()->text(), QStringLiteral("demo"));
  ASSERT_TRUE(WaitFor([&] { return TokenShown("demo"); }));

  Window()->StartNowButton()->click();
  const std::string token = Window()->Token()->text().toStdString();
  EXPECT_EQ(WaitArguments(args), (std::vector<std::string>{"demo", token, Cam(), kRunningRoom}));
  EXPECT_FALSE(Window()->isVisible());
}

TEST_F(WebcamRunningTest, InvitationReachesTheInvitee) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  JoinSecondUser();
  UserMenu("other", UserMenuAction::kInviteWebcam);
  const auto& sent = server_->webcam().invitations();
  ASSERT_TRUE(WaitFor([&] { return !sent.empty(); }));
  EXPECT_EQ(sent.back().inviter, "demo");
  EXPECT_EQ(sent.back().invitee, "other");
  EXPECT_EQ(sent.back().reached, 1);
  // No window for an invitation.
  EXPECT_TRUE(Window() == nullptr || !Window()->isVisible());
}

}  // namespace
}  // namespace zorbit::testing
