#pragma once
// "Who Said Your Name?": the mentions of the own name in room lines. The
// list is capped (a room repeating the name cannot grow it without bound),
// and the beep, the flash and the pop-up are coalesced: a burst of mentions
// alerts once, not once per line.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace zorbit {

struct NameAlert {
  std::string label;  // id + " @ " + date and time
  std::string id;
  std::string plain;  // the line's plain text
  double at = 0;      // days since 1899-12-30
};

// What one mention asks of the window and the speaker.
struct NameAlertAction {
  bool notify = false;  // beep / flash (each when its option is on)
  bool popup = false;   // show the window
};

class NameAlerts {
 public:
  static constexpr std::size_t kMaxEntries = 200;
  // Two alerts at least this far apart (milliseconds of the injected clock).
  static constexpr std::int64_t kQuietMs = 3000;

  // True when `plain` mentions `own_id` (letter case ignored).
  static bool Mentions(std::string_view plain, std::string_view own_id);

  // Records one mention at `now_ms`; `popup_after` (0: never) is the number
  // of entries from which the window pops up.
  NameAlertAction Add(NameAlert alert, std::int64_t now_ms, int popup_after);
  const std::deque<NameAlert>& entries() const { return entries_; }
  // Closing the window (or Enter in the input box) empties the list.
  void Clear() {
    entries_.clear();
    popped_ = false;
  }

 private:
  std::deque<NameAlert> entries_;
  std::int64_t last_notify_ms_ = 0;
  bool notified_once_ = false;
  bool popped_ = false;
};

}  // namespace zorbit
