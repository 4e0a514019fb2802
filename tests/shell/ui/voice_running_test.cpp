// The room's voice conference in the running client: the client as
// `zorbit` runs it and a second user composed by the same root join the
// voice conference of their room on the bundled server with a tone source
// and a recording sink for sound cards; the second user talks and the
// client hears it, mutes it from the talker label, un-ignores it with
// unmute from the ignored list, talks back, and both see entry, on-air and
// exit.
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "running_client.h"
#include "voice/tone_voice_audio.h"
#include "voice/ui/exp_details_window.h"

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
