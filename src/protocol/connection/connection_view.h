#pragma once
// The narrow port through which the connections write to the screen. The
// main window implements it; tests implement it with a recorder. Every call
// arrives on the user-interface thread.
#include <cstdint>
#include <string>

#include "platform/rgb.h"
#include "platform/status_tone.h"

namespace zorbit {

inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kOlive{128, 128, 0};
inline constexpr Rgb kRed{255, 0, 0};

class ConnectionView {
 public:
  virtual ~ConnectionView() = default;

  // The status bar (`StatusBar`): its text, its background at once, and a
  // fade of its background from the current colour in `steps` steps.
  virtual void SetStatusText(const std::string& text, StatusTone tone) = 0;
  virtual void SetStatusBarColour(Rgb colour) = 0;
  virtual void FadeStatusBar(Rgb target, int steps) = 0;
  // The same fade towards the colour scheme's status-bar colour.
  virtual void FadeStatusBarToScheme(int steps) = 0;

  // Appends one line (possibly empty) to the chat display.
  virtual void AppendChatLine(const std::string& text) = 0;
  // The "Scroll" check mark and scrolling the chat display to its end.
  virtual bool ScrollOn() const = 0;
  virtual void SetScrollOn(bool on) = 0;
  virtual void ScrollChatToEnd() = 0;

  // Plays a sound file named relative to the program folder
  // ("sounds/uhoh.wav"). Only called when message sounds are on.
  virtual void PlaySound(const std::string& file) = 0;
  // The login dialog, shown without blocking.
  virtual void ShowLoginDialog() = 0;
  // The status ticker timer (`Timer2`).
  virtual void StartTicker() = 0;
  virtual void StopTicker() = 0;
  // Empties the online-friends and all-friends window lists and
  // `OnlineBuddies` (a new connection starts without known buddies).
  virtual void ClearOnlineFriends() = 0;
  // `InRoom` of the room session.
  virtual void SetInRoom(bool in_room) = 0;
  // `CountSent` / `CountReceived`: the traffic displays.
  virtual void CountSent(std::int64_t length) = 0;
  virtual void CountReceived(std::int64_t length) = 0;
};

}  // namespace zorbit
