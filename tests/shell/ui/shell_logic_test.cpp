// The shell's widget-free logic: timer steps, counter texts, colour schemes
// and fades, the start-up and shutdown order, the screen lock check, the
// voice control write-out and the wave-file check.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "chat_text/composer/text_transforms.h"
#include "chat_text/escape_codes.h"
#include "platform/build_number.h"
#include "shell/app/colour_schemes.h"
#include "shell/app/counters_text.h"
#include "shell/app/lifecycle.h"
#include "shell/app/menu_table.h"
#include "shell/app/screen_lock.h"
#include "shell/app/shell_texts.h"
#include "shell/app/shell_timers.h"
#include "shell/app/tips.h"
#include "shell/app/voice_library.h"
#include "shell/app/wave_check.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Stands in for the shell's view. It keeps the last status text and collects chat lines, messages
// and shown windows so tests can read them back, and AskYesNo always answers yes.
class RecordingView : public ShellView {
 public:
  void SetStatusText(const std::string& text, StatusTone) override { status = text; }
  std::string StatusText() const override { return status; }
  void AppendChatLine(const std::string& text) override { lines.push_back(text); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string&) override { return true; }
  void ShowWindow(const std::string& w) override { shown.push_back(w); }
  std::string status;
  std::vector<std::string> lines, messages, shown;
};

// Stands in for the timer hooks. Each action hook appends a short tag to calls, so a test can
// check which steps ran and in what order, and each query hook returns a flag the test sets.
class RecordingTimerHooks : public TimerHooks {
 public:
  void SendKeepAlive() override { calls.push_back("keepalive"); }
  void SaveEverything() override { calls.push_back("save"); }
  void RunProfilePictureQueue() override { calls.push_back("queue"); }
  bool ProfilePictureQueueActive() const override { return queue_active; }
  void SetInfoButtonText(const std::string& t) override { info = t; }
  void ResumeDisplayScroll() override { calls.push_back("scroll"); }
  void ShowRunTime(const std::string& t) override {
    calls.push_back("runtime");
    run_time = t;
  }
  void SyncComposer() override { calls.push_back("composer"); }
  bool AnySocketOpen() const override { return socket_open; }
  bool LoginInProgress() const override { return connecting; }
  // Records the tick number the test stores before each OneSecondTick, not a tag, so reconnect
  // tests can compare the exact ticks on which login was pressed.
  void PressLogin() override { presses.push_back(tick); }

  std::vector<std::string> calls;
  std::vector<int> presses;
  std::string info, run_time;
  bool queue_active = false, socket_open = false, connecting = false;
  int tick = 0;
};

// ------------------------------------------------------------------ ticker

TEST(StatusTicker, OnlyTextsLongerThan190CharactersRotate) {
  // 190 characters is the longest text left still; one character more and each call moves the
  // first character to the end.
  const std::string still = "a" + std::string(189, 'x');  // 190 characters
  EXPECT_EQ(RotateStatusText(still), still);
  const std::string moving = "a" + std::string(189, 'x') + "z";  // 191 characters
  const std::string once = RotateStatusText(moving);
  EXPECT_EQ(once, std::string(189, 'x') + "za");
  // A full turn brings the text back.
  std::string t = moving;
  // A text of 191 characters needs 191 single rotations, one per character, to bring every
  // character back to its place.
  for (std::size_t i = 0; i < moving.size(); ++i) t = RotateStatusText(t);
  EXPECT_EQ(t, moving);
  EXPECT_EQ(RotateStatusText(""), "");
}

// ----------------------------------------------------------------- counters

TEST(TrafficCounters, TotalsInBytesBelow1024ThenWholeK) {
  EXPECT_EQ(ByteTotalText(0), "0 Bytes");
  EXPECT_EQ(ByteTotalText(1023), "1023 Bytes");
  EXPECT_EQ(ByteTotalText(1024), "1K");
  EXPECT_EQ(ByteTotalText(2047), "1K");
  // Five gigabytes are 5,368,709,120 bytes, which divided by 1024 gives 5,242,880, so the count
  // must be carried in 64 bits to show this.
  EXPECT_EQ(ByteTotalText(5LL * 1024 * 1024 * 1024), "5242880K");  // past 32 bits

  TrafficCounters c;
  // The counter keeps a running total: the first call makes it 1023, and the next call's single
  // byte brings it to 1024, which the info button shows as whole K.
  TrafficTexts t = c.CountSent(1023, 0);
  EXPECT_EQ(t.info_button, "Sent: 1023 Bytes");
  EXPECT_EQ(t.total, "1023 Bytes");
  EXPECT_EQ(t.last_packet, "1023 Bytes");
  EXPECT_EQ(c.CountSent(1, 0).info_button, "Sent: 1K");

  // The gauge shows the packet's own length, while the rate label scales the packet by the user
  // count; a packet larger than kModemGaugeMax pins the gauge at that maximum.
  t = c.CountReceived(2048, 10);
  EXPECT_EQ(t.info_button, "Recv: 2K");
  EXPECT_EQ(t.rate_label, "10 users: 20K");  // 2048 x 10 / 1024
  EXPECT_EQ(t.gauge, 2048);
  EXPECT_EQ(c.CountReceived(100000, 0).gauge, kModemGaugeMax);
  // Nonsense lengths change nothing.
  const std::int64_t before = c.received();
  c.CountReceived(-7, 3);
  c.CountSent(-7, 3);
  EXPECT_EQ(c.received(), before);
  EXPECT_EQ(c.sent(), 1024);
}

// ------------------------------------------------------------------- Timer3

TEST(OneSecondTick, AdvancesCountersAndRunsStepsInOrder) {
  // Starting from nonzero counters shows each tick adds one rather than resetting: total goes from
  // 100 to 102 and the PM window count from 4 to 6.
  ShellClock clock;
  clock.total_seconds = 100;
  clock.seconds_since_new_pm_window = 4;
  RecordingTimerHooks hooks;
  // An open socket keeps the reconnect step from pressing login during these ticks.
  hooks.socket_open = true;
  RecordingView view;
  OneSecondTick(clock, /*in_room=*/false, 3, hooks, view);
  OneSecondTick(clock, /*in_room=*/true, 3, hooks, view);
  EXPECT_EQ(clock.seconds_since_new_pm_window, 6);
  EXPECT_EQ(clock.run_seconds, 2);
  EXPECT_EQ(clock.total_seconds, 102);
  EXPECT_EQ(clock.room_seconds, 1);  // only the tick while in a room
  // After two ticks run_seconds is 2, shown as days, hours, minutes and seconds with a leading
  // space.
  EXPECT_EQ(hooks.run_time, " 0 days, 0 Hours, 0 Minutes, 2 Seconds.");
  const std::vector<std::string> one_tick = {"queue", "scroll", "runtime", "composer"};
  // Only the first four calls are compared: the first tick's steps in their order, before the
  // second tick's calls follow.
  EXPECT_EQ(std::vector<std::string>(hooks.calls.begin(), hooks.calls.begin() + 4), one_tick);
}

TEST(OneSecondTick, OpenThreadCountAndQueueDone) {
  ShellClock clock;
  RecordingTimerHooks hooks;
  RecordingView view;
  // A positive thread count is shown on the info button; at zero the count waits while the profile
  // picture queue is active and drops to -1 with the status text once it is not.
  clock.open_threads = 2;
  OneSecondTick(clock, false, 3, hooks, view);
  EXPECT_EQ(hooks.info, "Open Threads: 2");
  clock.open_threads = 0;
  hooks.queue_active = true;
  OneSecondTick(clock, false, 3, hooks, view);
  EXPECT_EQ(clock.open_threads, 0);  // queue still running
  hooks.queue_active = false;
  OneSecondTick(clock, false, 3, hooks, view);
  EXPECT_EQ(clock.open_threads, -1);
  EXPECT_EQ(view.status, "Profile Picture Retriver Updated!");
}

// Runs ticks 1 to ticks outside a room with the given reconnect minutes, storing each tick number
// on hooks first, so presses holds the ticks on which login was pressed; hooks is taken by
// reference so the caller's flags apply.
std::vector<int> PressesOver(int ticks, int minutes, RecordingTimerHooks& hooks) {
  ShellClock clock;
  RecordingView view;
  for (int i = 1; i <= ticks; ++i) {
    hooks.tick = i;
    OneSecondTick(clock, false, minutes, hooks, view);
  }
  return hooks.presses;
}

TEST(Reconnect, PressesLoginOnThe181stTickThenEvery181) {
  RecordingTimerHooks hooks;
  // With 3 minutes the interval is 3 × 60 + 1 = 181 ticks, giving presses at 181, 362 and 543; the
  // next would be 724, past 600.
  EXPECT_EQ(PressesOver(600, 3, hooks), (std::vector<int>{181, 362, 543}));
}

TEST(Reconnect, MinutesAreClampedToTheOptionRange) {
  RecordingTimerHooks low, high;
  // 0 minutes acts as 1 (61 ticks, so 61 and 122) and 99 acts as 15 (15 × 60 + 1 = 901), so these
  // presses bound the option to 1 to 15 minutes.
  EXPECT_EQ(PressesOver(130, 0, low), (std::vector<int>{61, 122}));
  EXPECT_EQ(PressesOver(902, 99, high), (std::vector<int>{901}));
}

TEST(Reconnect, NoPressWhileConnectedOrWhileAnAttemptIsConnecting) {
  RecordingTimerHooks open;
  open.socket_open = true;
  EXPECT_TRUE(PressesOver(400, 3, open).empty());
  RecordingTimerHooks connecting;
  connecting.connecting = true;
  EXPECT_TRUE(PressesOver(400, 3, connecting).empty());
  // The count restarts all the same: the next chance is a full interval on.
  ShellClock clock;
  RecordingView view;
  RecordingTimerHooks hooks;
  hooks.connecting = true;
  for (int i = 1; i <= 181; ++i) OneSecondTick(clock, false, 3, hooks, view);
  EXPECT_EQ(clock.reconnect_ticks, 0);
}

// ------------------------------------------------------------------- Timer1

TEST(Housekeeping, NothingOutsideARoomKeepAliveAndAutosaveInside) {
  RecordingView view;
  RecordingTimerHooks idle;
  // Outside a room nothing runs even with the second flag set; inside, keep-alive always goes out,
  // and the save with its status text follows only when the second flag is true.
  HousekeepingTick(false, true, idle, view);
  EXPECT_TRUE(idle.calls.empty());
  EXPECT_EQ(view.status, "");

  RecordingTimerHooks no_save;
  HousekeepingTick(true, false, no_save, view);
  EXPECT_EQ(no_save.calls, std::vector<std::string>{"keepalive"});
  EXPECT_EQ(view.status, "");

  RecordingTimerHooks save;
  HousekeepingTick(true, true, save, view);
  EXPECT_EQ(save.calls, (std::vector<std::string>{"keepalive", "save"}));
  EXPECT_EQ(view.status, "AutoSave Of Ignore List....");
}

// ------------------------------------------------------------ colour schemes

TEST(ColourSchemes, EachSchemeSetsItsValuesAndKeepsTheRest) {
  // In every case the ninth entry equals the index, so applying a scheme also records its own
  // number.
  struct Case {
    int index;
    ColourScheme expected;  // kept entries hold the marker 0x123456
  };
  constexpr std::uint32_t K = 0x123456;
  constexpr std::uint32_t F = kButtonFace;
  const Case cases[] = {
      {0, {0x008000, 0x00FF00, 0xEEF7EE, 0xE1FFFF, 0xFFFFFF, F, 0x00FFFF, 0xFF0000, 0}},
      {1, {0xFF0000, 0xFFFF00, 0xF3CDC5, 0xF8E1DC, 0xFFFFFF, F, 0x00FFFF, 0x00FF00, 1}},
      {2, {0x800080, 0xFF00FF, 0xFFCEFF, 0xFFE8FF, 0xFFFFFF, F, 0x00FFFF, 0xFF00FF, 2}},
      {3, {0x00FFFF, 0x0080FF, 0x0080FF, 0x00FFFF, 0xFFFFFF, F, 0xFFFF00, K, 3}},
      {4, {0x808080, 0x000000, 0xAAAAAA, 0xDDDDDD, 0xFFFFFF, F, 0x008000, 0x808080, 4}},
      {5, {0xFF00FF, 0x00FF00, 0x46FF37, 0xFF0000, 0xFFFFFF, F, 0x0000FF, 0xFF00FF, 5}},
      {6, {0x808080, 0xC0C0C0, 0xC0C0C0, 0x800080, 0xFFFFFF, F, K, 0x0000FF, 6}},
      {8, {0x008000, 0x00FF00, 0x0000FF, 0x008000, 0xFFFFFF, F, 0x0000FF, 0xFF00FF, 8}},
  };
  for (const Case& c : cases) {
    ColourScheme s;
    // Filling with K first makes every entry the scheme leaves unwritten show up as K in the
    // comparison.
    s.fill(K);
    ApplyScheme(c.index, s, nullptr);
    EXPECT_EQ(s, c.expected) << SchemeCaption(c.index);
  }
}

TEST(ColourSchemes, RandomSchemeDrawsBelow0xFFFFFFAndKeepsTheNoticeColour) {
  ColourScheme s;
  s.fill(0x123456);
  std::vector<std::uint32_t> bounds;
  // For its n-th call the source returns bound - 1 + n, that is 0xFFFFFF and more, all at or past
  // the bound; the entries must still come out below 0xFFFFFF, so ApplyScheme keeps draws in range
  // whatever the source returns.
  ApplyScheme(kSchemeRandom, s, [&](std::uint32_t bound) {
    bounds.push_back(bound);
    return bound - 1 + static_cast<std::uint32_t>(bounds.size());  // misbehaving source
  });
  // Seven draws, one each for entries 0 to 5 and 7; entry 6 keeps its marker and entry 8 becomes
  // 7.
  EXPECT_EQ(bounds.size(), 7u);
  for (std::uint32_t b : bounds) EXPECT_EQ(b, 0xFFFFFFu);
  for (int i : {0, 1, 2, 3, 4, 5, 7}) EXPECT_LT(s[static_cast<std::size_t>(i)], 0xFFFFFFu);
  EXPECT_EQ(s[6], 0x123456u);
  EXPECT_EQ(s[8], 7u);
  // Outside the menu: nothing changes.
  ColourScheme before = s;
  // Indices outside the scheme range, here 9 and -1, leave every entry as it was.
  ApplyScheme(9, s, nullptr);
  ApplyScheme(-1, s, nullptr);
  EXPECT_EQ(s, before);
}

TEST(ColourSchemes, WindowsColourToRgb) {
  // ToRgb swaps the lowest and highest bytes; kButtonFace is not converted but maps to the
  // fallback given as the second argument.
  EXPECT_EQ(ToRgb(0x0000FF), 0xFF0000u);  // red
  EXPECT_EQ(ToRgb(0xFF0000), 0x0000FFu);  // blue
  EXPECT_EQ(ToRgb(kButtonFace, 0xABCDEF), 0xABCDEFu);
}

// -------------------------------------------------------------------- fades

TEST(Fades, RampsPerChannelRoundedToNearest) {
  // Step 0 gives the start colour and step equal to the step count gives the end colour.
  EXPECT_EQ(FadeColour(0x0000AA, 0xFF0000, 0, 20), 0x0000AAu);
  EXPECT_EQ(FadeColour(0x0000AA, 0xFF0000, 20, 20), 0xFF0000u);
  // Step 1 of 20 from red 170 to blue 255: red 161.5 -> 162, blue 12.75 -> 13.
  EXPECT_EQ(FadeColour(0x0000AA, 0xFF0000, 1, 20), (13u << 16) | 162u);
  EXPECT_EQ(FadeColour(0x000000, 0x030303, 1, 2), 0x020202u);  // 1.5 -> 2
  // A step count of zero returns the end colour instead of dividing.
  EXPECT_EQ(FadeColour(0x123456, 0x654321, 5, 0), 0x654321u);  // no division by zero
}

TEST(Fades, OneWayIsStartThenNStepsOf100Ms) {
  // 21 entries: the start colour at delay 0, then kStartupFadeSteps further colours 100 ms apart,
  // the last being the target.
  const auto steps = OneWayFade(kStartupFadeFrom, 0xFF0000, kStartupFadeSteps);
  ASSERT_EQ(steps.size(), 21u);
  EXPECT_EQ(steps.front().delay_ms, 0);
  EXPECT_EQ(steps.front().colour, kStartupFadeFrom);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].delay_ms, 100);
  EXPECT_EQ(steps.back().colour, 0xFF0000u);
}

TEST(Fades, TwoWayGoesUpAndBackWith50MsSteps) {
  // With 4 steps each way there are 2 × 4 + 1 = 9 entries: the start after the 300 ms first delay,
  // the peak colour at index 4, then back to the second colour at index 8; index 3 equals index 5
  // because the way down mirrors the way up.
  const auto steps = TwoWayFade(300, 4, 0x0000FF, 0x000000);
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps[0].delay_ms, 300);
  EXPECT_EQ(steps[4].colour, 0x0000FFu);
  EXPECT_EQ(steps[8].colour, 0x000000u);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].delay_ms, 50);
  EXPECT_EQ(steps[3].colour, steps[5].colour);
  EXPECT_TRUE(TwoWayFade(0, 0, 1, 2).empty());
}

// ---------------------------------------------------------------- lifecycle

class RecordingLifecycle : public LifecycleHooks {
 public:
  // Running RunMainWindowCreation inside the kCreateMainWindow step puts the "create:" steps right
  // after "CreateMainWindow", which is the order the expected list checks.
  void Run(StartStep s) override {
    steps.push_back(StepName(s));
    if (s == StartStep::kCreateMainWindow) RunMainWindowCreation(*this);
  }
  void Run(CreationStep s) override { steps.push_back(std::string("create:") + StepName(s)); }
  void Run(ShutdownStep s) override { steps.push_back(StepName(s)); }
  // Conditions not in held read as false, so a test picks each branch by listing conditions.
  bool Holds(Condition c) const override { return held.count(c) != 0; }
  bool Has(const std::string& step) const {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  }
  std::vector<std::string> steps;
  std::set<Condition> held;
};

TEST(Lifecycle, StartRunsEveryStepInOrderWithMainWindowCreationInside) {
  RecordingLifecycle h;
  // AutoLogin is not held, so the login dialog step appears and no AutoConnect step runs.
  h.held = {Condition::kMessageSounds, Condition::kCrvnAddressEmpty, Condition::kUpdateAutoCheck,
            Condition::kAutoCookie};
  RunProgramStart(h);
  const std::vector<std::string> expected = {
      "VoiceControl", "CreateMainWindow", "create:CreateLock", "create:InitialState",
      "create:CreateLists", "create:SmileysAndPing", "create:LogsAndHackersDict",
      "create:DefaultScheme", "create:DisplaySetup", "create:FadeList", "create:UserLists",
      "create:SortAndHotKeys", "create:WelcomeBlock", "create:LocalFriends", "create:TrimMemory",
      "create:Folders", "CreateSecondaryWindows", "LoadSettings", "LoadLoginLists",
      "ResetPmWindowCounter", "ApplyUserListFont", "LoadSmileyTable", "LoadStartupLists",
      "SizeSendButton", "PlayLoginSound", "StartTimers", "ShowMainWindow", "ApplyChatZoom",
      "CrvnAddressLookup", "ShowCookieStatus", "ShowLoginDialog", "UpdateCheck",
      "LoadEncryptionLibrary", "CookieLogin", "LoadButtons", "ShowTips", "StatusBarFade"};
  EXPECT_EQ(h.steps, expected);
}

TEST(Lifecycle, AutoLoginConnectsWithoutTheLoginDialog) {
  RecordingLifecycle h;
  // AutoLogin swaps ShowLoginDialog for AutoConnect; kTipsSuppressed drops ShowTips, and the
  // conditions left out drop the login sound, address lookup and cookie login.
  h.held = {Condition::kAutoLogin, Condition::kTipsSuppressed};
  RunProgramStart(h);
  EXPECT_FALSE(h.Has("ShowLoginDialog"));
  EXPECT_TRUE(h.Has("AutoConnect"));
  EXPECT_FALSE(h.Has("ShowTips"));
  EXPECT_FALSE(h.Has("PlayLoginSound"));
  EXPECT_FALSE(h.Has("CrvnAddressLookup"));
  EXPECT_FALSE(h.Has("CookieLogin"));
}

TEST(Lifecycle, ShutdownOrderAndItsConditions) {
  RecordingLifecycle all;
  all.held = {Condition::kRoomLeaveMessage, Condition::kLocalFriendsNotEmpty,
              Condition::kVoiceActive, Condition::kHaveSessionId};
  // All four conditions held give 13 steps; with none held 9 remain, so four steps depend on
  // conditions, two of which are checked by name.
  RunShutdown(all);
  EXPECT_EQ(all.steps,
            (std::vector<std::string>{"ReleaseDictionary", "DeleteLockAndClose",
                                      "PostLeaveMessage", "SaveLocalFriends", "LeaveVoice",
                                      "StopSoundsAndTimers", "SaveSettings", "SendLogoff",
                                      "SaveLists", "FreeLists", "DeletePartials",
                                      "UnregisterBossKey", "CloseSockets"}));
  RecordingLifecycle none;
  RunShutdown(none);
  EXPECT_EQ(none.steps.size(), 9u);
  EXPECT_FALSE(none.Has("SendLogoff"));
  EXPECT_FALSE(none.Has("LeaveVoice"));
}

// -------------------------------------------------------------- screen lock

TEST(ScreenLock, OnlyTheExactPasswordUnlocks) {
  // The comparison is exact: letter case and a trailing space both count.
  EXPECT_TRUE(LockAccepts("secret", "secret"));
  EXPECT_FALSE(LockAccepts("Secret", "secret"));
  EXPECT_FALSE(LockAccepts("secret ", "secret"));
  EXPECT_FALSE(LockAccepts("", "secret"));  // an empty field is refused...
  EXPECT_TRUE(LockAccepts("", ""));         // ...unless no password is stored
  EXPECT_FALSE(LockAccepts("x", ""));
}

// ------------------------------------------------------------ voice control

TEST(VoiceLibrary, WrittenWhenMissingOrOfAnotherSizeLeftAloneOtherwise) {
  // The carried control's bytes; whether a file on disk is kept is decided by comparing its size
  // with these.
  const std::string carried = CarriedVoiceControl();
  ASSERT_FALSE(carried.empty());
  TempDir dir;
  std::vector<std::string> registered;
  auto reg = [&](const std::string& p) { registered.push_back(p); };
  const std::string file = dir.File("voice/yacscom.dll");

  // A missing file is written and registered once, by its full path.
  EXPECT_EQ(EnsureVoiceLibrary(dir.path(), carried, reg), VoiceLibraryResult::kCreated);
  EXPECT_EQ(ReadFile(file), carried);
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0], file);

  // The carried size: left alone, not registered again (contents untouched).
  WriteFile(file, std::string(carried.size(), 'k'));
  EXPECT_EQ(EnsureVoiceLibrary(dir.path(), carried, reg), VoiceLibraryResult::kLeftAlone);
  EXPECT_EQ(ReadFile(file), std::string(carried.size(), 'k'));
  EXPECT_EQ(registered.size(), 1u);

  // Any other size, including the original control's 233,472 bytes and an
  // empty or missing file: rewritten and registered.
  for (std::size_t size : {std::size_t{0}, carried.size() - 1, carried.size() + 1,
                           std::size_t{233472}}) {
    WriteFile(file, std::string(size, 'x'));
    EXPECT_EQ(EnsureVoiceLibrary(dir.path(), carried, reg), VoiceLibraryResult::kReplaced) << size;
    EXPECT_EQ(ReadFile(file), carried);
  }
  std::filesystem::remove(file);
  EXPECT_EQ(EnsureVoiceLibrary(dir.path(), carried, reg), VoiceLibraryResult::kReplaced);
  EXPECT_EQ(registered.size(), 6u);
}

TEST(VoiceLibrary, AFolderInTheWayIsAFailureNotACrash) {
  TempDir dir;
  // A plain file named "voice" keeps the folder from being made, so the result is kFailed and
  // nothing is registered.
  WriteFile(dir.File("voice"), "a file, not a folder");
  int registered = 0;
  EXPECT_EQ(EnsureVoiceLibrary(dir.path(), CarriedVoiceControl(), [&](const std::string&) { ++registered; }),
            VoiceLibraryResult::kFailed);
  EXPECT_EQ(registered, 0);
}

// --------------------------------------------------------------- wave check

std::string Le32(std::uint32_t v) {
  // Writes the value little-endian, lowest byte first, as RIFF headers store numbers.
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                     static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
}
std::string Le16(std::uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Builds a minimal WAVE: a 16-byte fmt chunk with the given format tag, one channel, 8000 Hz,
// 16000 bytes per second, block align 2 and 16 bits, then a data chunk of zeros. The RIFF size is
// 4 + 24 + 8 + data_bytes, which is 136 for 100 data bytes.
std::string Wave(std::uint16_t format, std::uint32_t data_bytes) {
  std::string fmt = "fmt " + Le32(16) + Le16(format) + Le16(1) + Le32(8000) + Le32(16000) +
                    Le16(2) + Le16(16);
  std::string data = "data" + Le32(data_bytes) + std::string(data_bytes, '\0');
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

TEST(WaveCheck, AcceptsPcmAndRejectsMalformedOrHugeFiles) {
  const std::string good = Wave(1, 100);
  // The file size is passed on its own, so a short head can claim a large file, as the "too big"
  // case does.
  EXPECT_TRUE(LooksLikePlayableWave(good, good.size()));
  struct Case {
    const char* what;
    std::string head;
    std::uint64_t size;
  };
  std::string lying = good;
  // Offset 4 holds the RIFF size, and offset 16 the fmt chunk's length, right after "RIFF", the
  // size, "WAVE" and "fmt ".
  lying.replace(4, 4, Le32(0x7FFFFFF0));  // RIFF size beyond the file
  std::string bad_chunk = good;
  bad_chunk.replace(16, 4, Le32(0xFFFFFFF0));  // chunk length runs off the end
  const Case cases[] = {
      {"empty", "", 0},
      {"short", "RIFF", 4},
      {"not riff", "RIFX" + good.substr(4), good.size()},
      {"not wave", good.substr(0, 8) + "AVI " + good.substr(12), good.size()},
      {"compressed", Wave(0x55, 100), Wave(0x55, 100).size()},
      {"riff size lies", lying, lying.size()},
      {"chunk size lies", bad_chunk, bad_chunk.size()},
      {"too big", good, kMaxWaveBytes + 1},
      {"no fmt", "RIFF" + Le32(12) + "WAVEdata" + Le32(0), 20},
  };
  for (const Case& c : cases) EXPECT_FALSE(LooksLikePlayableWave(c.head, c.size)) << c.what;
}

TEST(WaveCheck, FilesOnDisk) {
  TempDir dir;
  WriteFile(dir.File("ok.wav"), Wave(1, 64));
  // 5000 bytes with no RIFF header fail the check, as do a missing path and a folder.
  WriteFile(dir.File("junk.wav"), std::string(5000, '\x7f'));
  EXPECT_TRUE(IsPlayableWaveFile(dir.File("ok.wav")));
  EXPECT_FALSE(IsPlayableWaveFile(dir.File("junk.wav")));
  EXPECT_FALSE(IsPlayableWaveFile(dir.File("missing.wav")));
  EXPECT_FALSE(IsPlayableWaveFile(dir.path()));  // a folder
}

// ----------------------------------------------------------- tips and menu

TEST(Tips, TenDistinctTipsAndNumbersClamp) {
  std::set<std::string> seen;
  // All kTipCount tips are distinct, 10 of them; numbers below 1 give the first tip and numbers
  // above 10 the last.
  for (int i = 1; i <= kTipCount; ++i) seen.insert(TipText(i));
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_STREQ(TipText(0), TipText(1));
  EXPECT_STREQ(TipText(11), TipText(10));
  EXPECT_NE(std::string(TipText(7)).find("/runtime"), std::string::npos);
  EXPECT_NE(std::string(TipText(10)).find("/winamp"), std::string::npos);
}

TEST(MenuTable, EntriesAreUniqueAndSchemeEntriesMatchTheSchemes) {
  std::size_t n = 0;
  const MenuEntry* e = MainMenuEntries(&n);
  std::set<std::string> keys;
  int schemes = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The key is path plus caption, so one caption may appear under two menus but not twice under
    // the same path.
    EXPECT_TRUE(keys.insert(std::string(e[i].path) + "|" + e[i].caption).second) << e[i].caption;
    if (e[i].command && std::string(e[i].command) == "colour scheme") {
      EXPECT_STREQ(e[i].caption, SchemeCaption(e[i].scheme));
      ++schemes;
    }
  }
  // The count of scheme entries must equal kSchemeCount, and each of their captions must match
  // SchemeCaption for its scheme.
  EXPECT_EQ(schemes, kSchemeCount);
}

}  // namespace
}  // namespace zorbit

#include "shell/app/cpu_estimate.h"

namespace zorbit {
namespace {

TEST(CpuEstimate, CountsTicksOverTheWindowAndFormatsTheMessage) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_GT(EstimateCpuMhz(std::chrono::milliseconds(30)), 0);
#endif
  EXPECT_EQ(EstimateCpuMhz(std::chrono::milliseconds(0)), 0);
  EXPECT_EQ(CpuSpeedText(2400), "Your estimated CPU speed is: 2400Mhz");
}

// The welcome line dates the day in the user's own short date format.
TEST(WelcomeLine, DateInTheLocaleShortFormatThenTheTime) {
  // A fixed moment keeps the expected strings known; the three locales differ in padding,
  // separator and year length.
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
  const struct {
    QLocale locale;
    const char* when;
  } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "3/5/24 14:07:09"},
               {QLocale(QLocale::German, QLocale::Germany), "05.03.24 14:07:09"},
               {QLocale(QLocale::English, QLocale::UnitedKingdom), "05/03/2024 14:07:09"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WelcomeLine(when, c.locale).toStdString(),
              std::string("Welcome to Zorbit!.. Build 777 Today is: ") + c.when)
        << c.locale.name().toStdString();
  }
}

// This program is built as build 777 (its own configured build number):
// every text that shows the build shows that one value.
TEST(BuildNumber, EveryTextShowsTheConfiguredBuild) {
  // The same configured number must appear in the welcome line, the about text and the %build
  // macro.
  EXPECT_STREQ(ClientBuildNumber(), "777");
  EXPECT_EQ(WelcomeLine("now"), "Welcome to Zorbit!.. Build 777 Today is: now");
  EXPECT_EQ(AboutText().rfind("Well This is Zorbit Ver 777\n", 0), 0u);
  // %build expands to the product banner followed by the build number.
  EXPECT_EQ(ExpandTextMacros("on %build", MacroValues{}), "on " + ProductBanner() + " 777");
}

}  // namespace
}  // namespace zorbit
