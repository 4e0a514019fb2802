#pragma once
// What the typed commands write to the chat display: the client's own
// notices, the told-you echo of a PM, scrolling, clearing and centring.
// The display subsystem implements it; the composition root hands it in.
#include <string>

namespace zorbit {

class ChatNotices {
 public:
  // One line of the client's own notices (red when `red`).
  virtual void WriteLine(const std::string& text, bool red) = 0;
  // "You tell " + id + ": " in bold blue, then the text in purple.
  virtual void WriteTold(const std::string& id, const std::string& text) = 0;
  virtual void ScrollToEnd() = 0;
  virtual void ClearChatText() = 0;
  // "/blitz" centres the paragraphs that follow; clearing ends it.
  virtual void SetParagraphCentred(bool centred) = 0;

 protected:
  ~ChatNotices() = default;
};

}  // namespace zorbit
