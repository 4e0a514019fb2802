#include "chat_text/composer/message_composer.h"

#include "chat_text/composer/text_splitter.h"
#include "chat_text/composer/text_transforms.h"

namespace zorbit {

MessageComposer::MessageComposer(ChatSender& sender, const ComposerSettings& settings,
                                 const HackersDictionary& hackersDictionary, ComposerHooks* hooks)
    : sender_(sender), settings_(settings), hackers_(hackersDictionary) {
  SetHooks(hooks);
}

std::string MessageComposer::RunCommandLine(const std::string& line) {
  return hooks_->RunCommand(line);
}

std::string MessageComposer::ApplyTextToys(const std::string& input) {
  // "Force text to lowercase" is not a toy: it lowers the lines others
  // send (the decoder's forceLowercase), never the user's own text.
  std::string text = input;
  // One byte more than can be sent, so an overlong result is refused
  // by the send path rather than cut silently.
  if (settings_.hackersCode) text = HackersCode(text, hackers_, kMaxSendText + 1);
  if (settings_.coolRoviText) text = CoolRoviText(text, random_);
  if (settings_.mirrorText) text = MirrorText(text);
  return text;
}

SubmitResult MessageComposer::Submit(const std::string& input, SubmitKey key) {
  const bool enter = key == SubmitKey::kEnter;
  if (enter) {
    hooks_->ReturnFromAway();
    completion_.restart = true;
  }

  std::string text = TrimText(RunCommandLine(CleanOutgoingText(input)));
  if (text.size() < kMacroTextLimit && text.find('%') != std::string::npos) {
    MacroValues values;
    values.time = MacroTimeText();
    values.ignoredCount = hooks_->IgnoredCount();
    values.usersCount = hooks_->UsersInRoom();
    text = ExpandTextMacros(text, values);
  }
  if (enter) text = hooks_->RewritePhrase(text);
  text = ApplyTextToys(text);
  if (!enter) text = hooks_->RewritePhrase(text);

  SubmitResult result;
  result.text = text;
  const bool sendNow = !enter || settings_.sendOnEnter;
  if (!text.empty() && sendNow) {
    const bool plain = enter ? text.size() > kEnterPlainAbove : text.size() >= kSendButtonPlainFrom;
    result.send = sender_.SendChatText(text, false, plain);
    result.sent = result.send == SendResult::kSent || result.send == SendResult::kQueued;
  }
  history_.Add(text);
  if (enter) hooks_->ClearWhoSaidYourId();
  result.clearInput = sendNow && result.send != SendResult::kRefusedTooLong;
  return result;
}

}  // namespace zorbit
