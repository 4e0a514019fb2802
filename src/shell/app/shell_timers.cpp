#include "shell/app/shell_timers.h"

#include <algorithm>

#include "commands/command_texts.h"

namespace zorbit {

std::string RotateStatusText(const std::string& text) {
  if (text.size() < kTickerMinLength) return text;
  return text.substr(1) + text.front();
}

void HousekeepingTick(bool in_room, bool autosave, TimerHooks& hooks, ShellView& view) {
  if (!in_room) return;
  hooks.SendKeepAlive();
  if (!autosave) return;
  hooks.SaveEverything();
  view.SetStatusText("AutoSave Of Ignore List....", StatusTone::kNormal);
}

void OneSecondTick(ShellClock& clock, bool in_room, int reconnect_minutes, TimerHooks& hooks,
                   ShellView& view) {
  ++clock.seconds_since_new_pm_window;

  // 1, 2: the profile-picture queue and its thread count.
  hooks.RunProfilePictureQueue();
  if (clock.open_threads >= 0) {
    hooks.SetInfoButtonText("Open Threads: " + std::to_string(clock.open_threads));
    if (clock.open_threads == 0 && !hooks.ProfilePictureQueueActive()) {
      view.SetStatusText("Profile Picture Retriver Updated!", StatusTone::kNormal);
      clock.open_threads = -1;
    }
  }

  // 3: the display resumes scrolling when nobody is reading back.
  hooks.ResumeDisplayScroll();

  // 4, 5: run-time counters and the "Time Keeper" text.
  ++clock.run_seconds;
  ++clock.total_seconds;
  if (in_room) ++clock.room_seconds;
  hooks.ShowRunTime(FormatDuration(clock.run_seconds));

  // 6: composer flags and the live fade preview.
  hooks.SyncComposer();

  // 7: fixed-interval automatic login while no socket is open.
  const std::int64_t limit = 60LL * std::clamp(reconnect_minutes, 1, 15);
  ++clock.reconnect_ticks;
  if (clock.reconnect_ticks > limit) {
    if (!hooks.AnySocketOpen() && !hooks.LoginInProgress()) hooks.PressLogin();
    clock.reconnect_ticks = 0;
  }
}

}  // namespace zorbit
