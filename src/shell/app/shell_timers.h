#pragma once
// What the main window's timers do on each tick, without the timers
// themselves: `Timer1` housekeeping, `Timer2` status ticker, `Timer3` the
// one-second tick. The main window owns the QTimers and calls these.
#include <cstdint>
#include <string>

#include "shell/app/shell_view.h"

namespace zorbit {

inline constexpr int kHousekeepingMs = 420000;  // Timer1
inline constexpr int kTickerMs = 400;           // Timer2
inline constexpr int kOneSecondMs = 1000;       // Timer3
inline constexpr int kTimer4Ms = 400;           // Timer4 (no action)
inline constexpr std::size_t kTickerMinLength = 191;

// `Timer2`: a status text longer than 190 characters moves its first
// character to the end; a shorter one is returned unchanged.
std::string RotateStatusText(const std::string& text);

// Work of other subsystems that the timers start; each does nothing until
// its subsystem fills it in.
class TimerHooks {
 public:
  virtual ~TimerHooks() = default;
  // Timer1: keep-alive packets of the active mode.
  virtual void SendKeepAlive() {}
  // Timer1 autosave: settings, login lists and list files.
  virtual void SaveEverything() {}
  // Timer2: disable the talk and voice-lock buttons while voice is off.
  virtual void UpdateVoiceButtons() {}
  // Timer3 step 1: start fetches of the profile-picture queue.
  virtual void RunProfilePictureQueue() {}
  // Timer3 step 2 helpers.
  virtual bool ProfilePictureQueueActive() const { return false; }
  virtual void SetInfoButtonText(const std::string&) {}
  // Timer3 step 3: resume scrolling of the chat display when it is idle.
  virtual void ResumeDisplayScroll() {}
  // Timer3 step 5: the "Time Keeper" text.
  virtual void ShowRunTime(const std::string&) {}
  // Timer3 step 6: copy the tool-bar style into the composer.
  virtual void SyncComposer() {}
  // Timer3 step 7.
  virtual bool AnySocketOpen() const { return false; }
  virtual bool LoginInProgress() const { return false; }
  virtual void PressLogin() {}
};

// The counters the one-second tick advances.
struct ShellClock {
  std::int64_t seconds_since_new_pm_window = 0;
  std::int64_t run_seconds = 0;
  std::int64_t total_seconds = 0;  // `TotalSeconds`, loaded from "TotalTime"
  std::int64_t room_seconds = 0;
  std::int64_t reconnect_ticks = 0;
  int open_threads = -1;  // `OpenThreads`; -1 while the picture queue is idle
};

// `Timer1`: nothing while not in a room; else keep-alive, then the
// autosave with its status text when `autosave` is on.
void HousekeepingTick(bool in_room, bool autosave, TimerHooks& hooks, ShellView& view);

// `Timer3`: the seven steps in order. `reconnect_minutes` is "ReconnectT"
// (clamped to 1..15). The login button is never pressed while an attempt
// is still connecting.
void OneSecondTick(ShellClock& clock, bool in_room, int reconnect_minutes, TimerHooks& hooks,
                   ShellView& view);

}  // namespace zorbit
