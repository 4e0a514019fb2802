#pragma once
// What happens to the input box's text when the user presses Enter or the
// "Send" button: the command interpreter, placeholders, the text toys, the
// send, the history. Widget-free; composer_ui/richedit2.h calls it.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "chat_text/composer/chat_sender.h"
#include "chat_text/composer/composer_ports.h"
#include "chat_text/composer/composer_settings.h"
#include "chat_text/composer/id_completion.h"
#include "chat_text/composer/input_history.h"

namespace zorbit {

enum class SubmitKey {
  kEnter,       // Enter in the input box
  kSendButton,  // the "Send" button
};

struct SubmitResult {
  std::string text;         // the text after commands and toys (what was sent, if sent)
  SendResult send = SendResult::kRefusedBlank;
  bool sent = false;        // SendChatText took it
  bool clearInput = false;  // the input box is to be emptied
};

// Above this length a line typed with Enter goes plain (no style or effect).
inline constexpr std::size_t kEnterPlainAbove = 554;
// From this length a line sent with the Send button goes plain.
inline constexpr std::size_t kSendButtonPlainFrom = 400;

using HackersDictionary = std::vector<std::pair<char, std::string>>;

class MessageComposer {
 public:
  // All references must outlive the composer. `hooks` may be null (then
  // every hook does nothing and commands come back unchanged).
  MessageComposer(ChatSender& sender, const ComposerSettings& settings,
                  const HackersDictionary& hackersDictionary, ComposerHooks* hooks = nullptr);

  void SetHooks(ComposerHooks* hooks) { hooks_ = hooks ? hooks : &default_hooks_; }
  // Seeds "Cool Rovi Text" (tests make it repeatable).
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

  // Every entered line goes here first. Until the command interpreter
  // exists the hook hands the line back unchanged.
  std::string RunCommandLine(const std::string& line);

  // The transformations of a typed text: lower case, "Hackers Code",
  // "Cool Rovi Text", "Mirror your text" (those that are on).
  std::string ApplyTextToys(const std::string& text);

  // Enter or "Send" with the input box holding `input`.
  SubmitResult Submit(const std::string& input, SubmitKey key);

  InputHistory& History() { return history_; }
  CompletionState& Completion() { return completion_; }
  ComposerHooks& Hooks() { return *hooks_; }
  ChatSender& Sender() { return sender_; }
  const ComposerSettings& Settings() const { return settings_; }

 private:
  ChatSender& sender_;
  const ComposerSettings& settings_;
  const HackersDictionary& hackers_;
  ComposerHooks default_hooks_;
  ComposerHooks* hooks_;
  InputHistory history_;
  CompletionState completion_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace zorbit
