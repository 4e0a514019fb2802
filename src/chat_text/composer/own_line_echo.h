#pragma once
// The echo of the user's own line into the chat display, and a ready
// ComposerEcho that the main window can hand the composer: it renders
// through the chat display, logs through the chat log and passes notices
// and the URL list on.
#include <functional>
#include <string>

#include "chat_text/chat_display.h"
#include "chat_text/chat_log.h"
#include "chat_text/composer/composer_ports.h"

namespace zorbit {

struct OwnEchoOptions {
  Rgb ownIdColour{0, 0, 0};  // "Your ID Color"
  int baseSize = 10;
  bool fontPlain = false;    // the font option "Plain": echo without style
  int customSize = 0;        // "User Font Size": echo at this size (0: off)
  std::string avatarName;    // own Visagio, drawn first while avatars are on
};

// Writes one own line: the ID in Arial 10 bold in the own colour, ": " (a
// space for an emote), then the message in the toolbar font and size with
// its style, effect or plain rendering, then FinishLine.
void RenderOwnLine(ChatDisplay& display, ChatDisplayPort& port, const OwnLineEcho& line,
                   const OwnEchoOptions& options, SmileySource* smileys = nullptr);

class DisplayEcho : public ComposerEcho {
 public:
  struct Hooks {
    std::function<void(const std::string&)> notice;   // status bar or message box
    std::function<void(const std::string&)> addUrl;   // top of the URL list
    std::function<void()> clearNameAlerts;            // every user's name-alert flag
  };
  DisplayEcho(ChatDisplay& display, ChatDisplayPort& port, ChatLog& log, Hooks hooks);

  void SetOptions(const OwnEchoOptions& options) { options_ = options; }
  void SetSmileys(SmileySource* smileys) { smileys_ = smileys; }

  void OnChatTextSent() override;
  void EchoOwnLine(const OwnLineEcho& line) override;
  void LogOwnLine(const std::string& ownId, const std::string& text) override;
  void AddUrl(const std::string& url) override;
  void Notice(const std::string& message) override;

 private:
  ChatDisplay& display_;
  ChatDisplayPort& port_;
  ChatLog& log_;
  Hooks hooks_;
  OwnEchoOptions options_;
  SmileySource* smileys_ = nullptr;
};

}  // namespace zorbit
