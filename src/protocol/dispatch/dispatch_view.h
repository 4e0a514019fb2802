#pragma once
// The port through which dispatch and its small handlers write to the chat
// display. The main window implements it; tests use a recorder.
#include <string>
#include <vector>

#include "protocol/connection/connection_view.h"

namespace zorbit {

// One run of a styled line.
struct ChatRun {
  std::string text;
  Rgb colour;
  bool bold = false;
  bool italic = false;
  bool operator==(const ChatRun&) const = default;
};

class DispatchView {
 public:
  virtual ~DispatchView() = default;
  // One plain line (possibly empty) at the end of the chat display.
  virtual void AppendChatLine(const std::string& text) = 0;
  // One line made of styled runs.
  virtual void AppendChatRuns(const std::vector<ChatRun>& runs) = 0;
  virtual void ScrollChatToEnd() = 0;
  // Trims the chat display to the configured chat buffer size (after every
  // dispatched chunk).
  virtual void TrimChatDisplay() = 0;
  // The Format menu's "Process Games Messages".
  virtual bool ProcessGamesMessages() const = 0;
};

}  // namespace zorbit
