#pragma once
// Defences against "boots": the one-click anti-boot preset and the limit on
// how often a new private-message window may open.
#include <string>
#include <string_view>

#include "state/settings_model.h"

namespace zorbit {

// The line the chat display shows after the preset is applied.
inline constexpr const char* kAntiBootOnText =
    "Antiboot On, this will give you protection against ALL known boots (as of 10th june 2004).";

// The menu item "Enable AntiBoot Mode" and the options button "Load BOT
// Catcher Settings!": sets, in this order, the smart filter, the room
// leave / enter filter, flood level Super High, the enter / leave memory,
// the smart filter buffer 40, 5 posts scanned for repeats, the number
// filter, "Block First Post URL", auto ignore, clone scan, the clone
// enter / leave filter at 60 %, switches off the PM rejection, deflection,
// disabled-PM reply, invite deflection and the typing warning, unchecks
// "Room Enter / Leave Messages" and selects the YCHT connection mode.
// Showing kAntiBootOnText, closing the options dialog and starting the
// login are the caller's.
//
// The enter / leave memory ("Remember the last" M "To Enter and Leave The
// room") is set to 50: the preset's 55 lies above the option's range of
// 1..50, where the options dialog's spin box holds it at its top, while
// the filters would read an out-of-range value as the default of 10.
void ApplyAntiBootPreset(SettingsModel& settings);
inline constexpr int kAntiBootEnterLeaveMemory = 50;

struct PmVerdict {
  bool allowed = true;
  // When dropped: the line for the filter log.
  std::string report;
  // True: the line goes to the status bar as well (ReportFiltered); false:
  // to the filter log only.
  bool toStatusBar = false;
};

// Asked before a private-message window opens for a sender who has none
// (messages for an open window are never limited). The main window's
// one-second timer calls Tick(); an opened window sets the count back to 0.
// The count starts at 0, so no new window opens during the first `seconds`
// seconds of the program.
class PmWindowLimiter {
 public:
  void Tick() {
    if (seconds_ < kMaxCount) ++seconds_;
  }

  // 1. With `block_first_post_url` and a web address in `text`
  //    (FindWebAddress): dropped, reported as sender ": Spam Bot(?) Blocked "
  //    text (status bar and log); the count is left alone.
  // 2. Fewer than `seconds` ticks since the last window opened: dropped,
  //    "Blocked PM (PMing To Fast) " sender ": " text (log only).
  // 3. Otherwise allowed, and the count starts again at 0.
  PmVerdict Allow(std::string_view sender, std::string_view text, bool block_first_post_url,
                  int seconds);

  int secondsSinceLastWindow() const { return seconds_; }

 private:
  static constexpr int kMaxCount = 1 << 30;
  int seconds_ = 0;
};

}  // namespace zorbit
