#pragma once
// The narrow port through which the shell's logic writes to the screen. The
// main window implements it; tests implement it with a recorder.
#include <string>

#include "platform/status_tone.h"

namespace zorbit {


class ShellView {
 public:
  virtual ~ShellView() = default;
  // The one-line status bar at the top of the main window (`StatusBar`).
  virtual void SetStatusText(const std::string& text, StatusTone colour) = 0;
  virtual std::string StatusText() const = 0;
  // Appends one line to the chat display.
  virtual void AppendChatLine(const std::string& text) = 0;
  // An information box; it does not block the caller.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal yes/no question.
  virtual bool AskYesNo(const std::string& question) = 0;
  // Shows the secondary window of that class name ("TForm19"...).
  virtual void ShowWindow(const std::string& window_class) = 0;
};

}  // namespace zorbit
