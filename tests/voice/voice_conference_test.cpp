// The client's voice logic driven by a fake control: what it sets and
// calls, and what each event shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presence/room/user_record.h"
#include "voice/voice_conference.h"
#include "voice/voice_wire.h"

namespace zorbit {
namespace {

// Tests drive VoiceConference with a FakeControl that records every control call as a string and a
// Screen that keeps the last text, gauge values, chat lines and messages shown. Make builds the
// conference with fixed room queries: own id "me", room "Lounge:1", a stay time read live from the
// fixture's seconds field, "Pest" as the only ignored name, and a hook that appends each stored
// source id to stored. Each test then calls conference methods or feeds it control events and
// compares control.calls and the Screen fields with exact expected values. LongStayWarning and
// PlaybackVolumeOf are also checked directly as free functions.
struct FakeControl : VoiceControlPort {
  // Each override appends one exact string, and tests compare whole vectors, so both the order of
  // calls and their spelling matter.
  std::vector<std::string> calls;
  void setHostName(const std::string& v) override { calls.push_back("hostName=" + v); }
  void setUserName(const std::string& v) override { calls.push_back("userName=" + v); }
  void setConfName(const std::string& v) override { calls.push_back("confName=" + v); }
  void setConfKey(const std::string& v) override { calls.push_back("confKey=" + v); }
  void setAppInfo(const std::string& v) override { calls.push_back("appInfo=" + v); }
  void createAndJoinConference() override { calls.push_back("join"); }
  void leaveConference() override { calls.push_back("leave"); }
  void startTransmit() override { calls.push_back("start"); }
  void stopTransmit() override { calls.push_back("stop"); }
  // The id is printed with std::to_string, so a source that never joined shows as "mute -1 name".
  void muteSource(std::int32_t id, const std::string& n) override {
    calls.push_back("mute " + std::to_string(id) + " " + n);
  }
  void unmuteSource(std::int32_t id, const std::string& n) override {
    calls.push_back("unmute " + std::to_string(id) + " " + n);
  }
  void setPlaybackVolume(std::uint32_t v) override { calls.push_back("volume " + std::to_string(v)); }
};

// Keeps only the latest value of each display setter so a test can read what the conference showed
// last.
struct Screen : VoiceView {
  std::string status, talker, listeners, lock;
  std::vector<std::string> chat, messages;
  // Gauges start at 50 rather than 0, so a test expecting 0 proves the conference really set it.
  int input = 50, output = 50;
  // Starts true so the switch-off test can see the conference disable the talk buttons.
  bool talk_enabled = true;
  void SetStatusText(const std::string& t) override { status = t; }
  // Repaints are ignored because no test checks them.
  void RepaintUserList() override {}
  void RepaintUser(const std::string&) override {}
  void SetTalkButtonsEnabled(bool on) override { talk_enabled = on; }
  void SetLockCaption(const std::string& c) override { lock = c; }
  void SetInputGauge(int v) override { input = v; }
  void SetOutputGauge(int v) override { output = v; }
  void SetTalker(const std::string& n) override { talker = n; }
  void SetListeners(const std::string& t) override { listeners = t; }
  void ChatLine(const std::string& t) override { chat.push_back(t); }
  void ShowMessage(const std::string& t) override { messages.push_back(t); }
};

class VoiceConferenceTest : public ::testing::Test {
 protected:
  VoiceConference& Make() {
    conf = std::make_unique<VoiceConference>(
        control, screen,
        VoiceRoomQueries{.ownId = [] { return std::string("me"); },
                         .currentRoom = [] { return std::string("Lounge:1"); },
                         .roomSeconds = [this] { return seconds; },
                         .isIgnored = [](const std::string& n) { return n == "Pest"; },
                         .storeSourceId = [this](const std::string& n,
                                                 std::int32_t id) { stored.emplace_back(n, id); }},
        "voice.host:5001");
    return *conf;
  }
  FakeControl control;
  Screen screen;
  // Read only when voice is switched on, which is why the warning test can set it after Make.
  long long seconds = 0;
  std::vector<std::pair<std::string, std::int32_t>> stored;
  std::unique_ptr<VoiceConference> conf;
};

// The expected calls fix the order volume, user, host, key, app info, conference name, join. The
// conference name is built as "ch/" + current room + "::" + the RMSPACE detail, so "Lounge:1" and
// "1600326591" give "ch/Lounge:1::1600326591".
TEST_F(VoiceConferenceTest, SwitchingOnSetsThePropertiesInOrderAndJoins) {
  VoiceConference& v = Make();
  // RMSPACE feeds the conference name and VCAUTH the conference key.
  v.SetExpDetail("RMSPACE", "1600326591");
  v.SetExpDetail("VCAUTH", "key1");
  v.ToggleVoice();
  // App info is the 80-character prefix followed by the own id.
  const std::string info = VoiceAppInfoPrefix() + "me";
  EXPECT_EQ(VoiceAppInfoPrefix().size(), 80u);
  EXPECT_EQ(control.calls, (std::vector<std::string>{"volume " + std::to_string(PlaybackVolumeOf(10)), "userName=me",
                                                     "hostName=voice.host:5001", "confKey=key1", "appInfo=" + info,
                                                     "confName=ch/Lounge:1::1600326591", "join"}));
  EXPECT_TRUE(v.VoiceActive());
  EXPECT_EQ(screen.status, "Logging into Voice Please Wait");
  v.OnConferenceReady();
  EXPECT_EQ(screen.status, "Voice Ready....");
  // A user is entered before switching off so the test can see the voice user list emptied.
  v.OnSourceEntry(4, "Friend");
  // Cleared so that only the switch-off calls remain and "leave" can be checked as the last one.
  control.calls.clear();
  v.ToggleVoice();
  EXPECT_FALSE(v.VoiceActive());
  EXPECT_FALSE(screen.talk_enabled);
  EXPECT_TRUE(v.VoiceUsers().empty());
  EXPECT_EQ(control.calls.back(), "leave");
}

// The warning counts hours within the day: 3600 s shows "1 Hours And 0 Minutes", 24 h 30 min shows
// nothing, and 25 h 5 min shows "1 Hours And 5 Minutes", the same as 1 h 5 min. Under an hour
// gives no warning.
TEST_F(VoiceConferenceTest, LongStayWarningFollowsTheHoursOfTheDay) {
  const struct {
    long long seconds;
    const char* shown;  // nullptr: no warning
  } cases[] = {{59 * 60, nullptr}, {3600, "1 Hours And 0 Minutes"}, {24 * 3600 + 30 * 60, nullptr},
               {25 * 3600 + 5 * 60, "1 Hours And 5 Minutes"}};
  for (const auto& c : cases) {
    const std::string w = LongStayWarning(c.seconds);
    if (!c.shown) {
      EXPECT_TRUE(w.empty()) << c.seconds;
    } else {
      EXPECT_NE(w.find(c.shown), std::string::npos) << w;
    }
  }
  VoiceConference& v = Make();
  // Set after Make and still seen, because the query reads the field only when voice is switched
  // on.
  seconds = 3600;
  v.ToggleVoice();
  ASSERT_EQ(screen.messages.size(), 1u);
  v.ToggleVoice();  // switching off never warns
  EXPECT_EQ(screen.messages.size(), 1u);
}

// Both 16-bit halves carry the same value, 4095 + 4096 × level: level 0 gives 4095, 10 gives
// 45055, 14 gives 61439. Levels above 14 give the level-14 value.
TEST_F(VoiceConferenceTest, VolumeLevelsFillBothChannels) {
  EXPECT_EQ(PlaybackVolumeOf(0), 4095u | (4095u << 16));
  EXPECT_EQ(PlaybackVolumeOf(10), 45055u | (45055u << 16));
  EXPECT_EQ(PlaybackVolumeOf(14), 61439u | (61439u << 16));
  EXPECT_EQ(PlaybackVolumeOf(99), PlaybackVolumeOf(14));
}

// "Pest" and "PEST" count as one name, so the second entry is neither kept, muted nor stored. Only
// the first matches isIgnored and is muted with its id 7. SourceIdOf and OnSourceExit also match
// names in any case.
TEST_F(VoiceConferenceTest, EntryIsKeptOncePerNameAnyCaseAndIgnoredUsersAreMuted) {
  VoiceConference& v = Make();
  v.ToggleVoice();
  control.calls.clear();
  v.OnSourceEntry(7, "Pest");
  v.OnSourceEntry(8, "PEST");
  v.OnSourceEntry(9, "friend");
  EXPECT_EQ(v.VoiceUsers().size(), 2u);
  EXPECT_EQ(control.calls, std::vector<std::string>{"mute 7 Pest"});
  EXPECT_EQ(stored, (std::vector<std::pair<std::string, std::int32_t>>{{"Pest", 7}, {"friend", 9}}));
  EXPECT_EQ(v.SourceIdOf("FRIEND"), 9);
  v.OnSourceExit(9, "Friend");
  EXPECT_FALSE(v.InVoice("friend"));
}

TEST_F(VoiceConferenceTest, MutingSomeoneWhoNeverJoinedNamesNoSource) {
  VoiceConference& v = Make();
  // A fresh user record starts with no voice source, which is why muting someone who never joined
  // sends id -1.
  EXPECT_EQ(TUserData2{}.voiceSourceId, kNoVoiceSource);
  v.VoiceIgnore("stranger");
  // "ME" matches the own id "me" in any case, so no mute is sent for it.
  v.VoiceIgnore("ME");  // never the own id
  EXPECT_EQ(control.calls, std::vector<std::string>{"mute -1 stranger"});
}

// The talker label follows the latest on-air or off-air event, here bob, while LastTalkerId keeps
// 3 from the on-air event. Off air also drops the output gauge to 0. A double click mutes the
// shown name with its id 5 and notes it in chat.
TEST_F(VoiceConferenceTest, TalkerLabelMutesTheOneItShows) {
  VoiceConference& v = Make();
  v.OnRemoteSourceOnAir(3, "alice");
  v.OnRemoteSourceOffAir(5, "bob");
  EXPECT_EQ(screen.talker, "bob");
  EXPECT_EQ(v.LastTalkerId(), 3);
  EXPECT_EQ(screen.output, 0);
  v.TalkerLabelDoubleClicked();
  EXPECT_EQ(control.calls, std::vector<std::string>{"mute 5 bob"});
  EXPECT_EQ(screen.chat, std::vector<std::string>{"bob:  ignored from voice"});
}

// The first click stops transmitting and each later click flips between start and stop. After
// three clicks the caption reads "Lock".
TEST_F(VoiceConferenceTest, LockAlternatesStartingWithStop) {
  VoiceConference& v = Make();
  v.LockClicked();
  v.LockClicked();
  v.LockClicked();
  EXPECT_EQ(control.calls, (std::vector<std::string>{"stop", "start", "stop"}));
  EXPECT_EQ(screen.lock, "Lock");
}

TEST_F(VoiceConferenceTest, EventsShowTheirTextsAndFailuresEndVoice) {
  VoiceConference& v = Make();
  v.OnTransmitReport(2, 3);
  EXPECT_EQ(screen.listeners, "2 / 3");
  v.OnSourceUnmuted(0, "bob");
  EXPECT_EQ(screen.status, "Voice Report: bob Has removed you from voice ignore");
  // Extreme levels stay on the gauges' scale.
  const struct {
    std::int16_t level;
    int input, output;
  } levels[] = {{-32768, 0, 100}, {32767, 100, 0}, {0, 85, 0}, {-10, 75, 50}};
  for (const auto& l : levels) {
    v.OnInputLevelChange(l.level);
    v.OnOutputLevelChange(l.level);
    EXPECT_EQ(screen.input, l.input) << l.level;
    EXPECT_EQ(screen.output, l.output) << l.level;
  }
  // Local off air zeroes the input gauge.
  v.OnLocalOffAir();
  EXPECT_EQ(screen.input, 0);

  const std::vector<std::function<void()>> failures = {
      [&] { v.OnConferenceNotReady(); }, [&] { v.OnSystemDisconnect(); },
      [&] { v.OnSystemConnectFailure(2, "x"); }, [&] { v.OnAudioError(1, "No microphone"); }};
  // Voice is switched on again before each failure. Each of the four events must end it, and the
  // last status carries the audio error's text.
  for (const auto& fail : failures) {
    v.ToggleVoice();
    ASSERT_TRUE(v.VoiceActive());
    fail();
    EXPECT_FALSE(v.VoiceActive());
  }
  EXPECT_EQ(screen.status, "Unable To Login To Voice.. No microphone");
}

// Checks that the user list holds 1000 distinct entries, that lookup is case-insensitive among
// them, and that every exit removes its entry.
TEST_F(VoiceConferenceTest, AThousandSourcesComeAndGo) {
  VoiceConference& v = Make();
  v.ToggleVoice();
  for (int i = 1; i <= 1000; ++i) v.OnSourceEntry(i, "user" + std::to_string(i));
  EXPECT_EQ(v.VoiceUsers().size(), 1000u);
  EXPECT_EQ(v.SourceIdOf("USER500"), 500);
  for (int i = 1; i <= 1000; ++i) v.OnSourceExit(i, "user" + std::to_string(i));
  EXPECT_TRUE(v.VoiceUsers().empty());
}

}  // namespace
}  // namespace zorbit
