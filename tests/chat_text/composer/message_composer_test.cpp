// Enter and "Send": commands first, placeholders, text toys, the plain
// thresholds, "Send On Enter", the history.
#include <gtest/gtest.h>

#include "chat_text/composer/message_composer.h"
#include "composer_recorders.h"

namespace zorbit {
namespace {

using testing::RecordingEcho;
using testing::RecordingSender;

// A hooks double that records each command line, counts away returns and who-said clears, and
// always reports 12 users.
class FakeHooks : public ComposerHooks {
 public:
  std::vector<std::string> commands;
  int backFromAway = 0;
  int whoSaidCleared = 0;
  std::string RunCommand(const std::string& line) override {
    commands.push_back(line);
    // An empty return means the line was consumed as a command. Anything else is handed back to be
    // sent.
    return line.rfind("/", 0) == 0 ? std::string() : line;  // "/" lines are commands
  }
  void ReturnFromAway() override { ++backFromAway; }
  int UsersInRoom() override { return 12; }
  void ClearWhoSaidYourId() override { ++whoSaidCleared; }
};

class MessageComposerTest : public ::testing::Test {
 protected:
  ComposerSettings settings;
  HackersDictionary dict;
  RecordingSender sender;
  RecordingEcho echo;
  ChatSender chat{sender, echo, settings};
  FakeHooks hooks;
  MessageComposer composer{chat, settings, dict, &hooks};
};

TEST_F(MessageComposerTest, RunCommandLineHandsLinesBackUntilAnInterpreterExists) {
  // Without hooks, the command step returns each line untouched, with its leading and trailing
  // spaces.
  MessageComposer bare(chat, settings, dict);
  EXPECT_EQ(bare.RunCommandLine("/join x"), "/join x");
  EXPECT_EQ(bare.RunCommandLine(" hi "), " hi ");
}

TEST_F(MessageComposerTest, CommandsAreConsumedAndNotSent) {
  const auto r = composer.Submit("/ignore bob", SubmitKey::kEnter);
  // A consumed command produces no packet.
  EXPECT_FALSE(r.sent);
  EXPECT_TRUE(sender.packets.empty());
  EXPECT_EQ(hooks.commands, (std::vector<std::string>{"/ignore bob"}));
}

TEST_F(MessageComposerTest, PlaceholdersAndToysApplyBeforeSending) {
  settings.mirrorText = true;
  // The text is trimmed, "%users" becomes 12 from UsersInRoom, and mirroring reverses "12 here"
  // into "ereh 21".
  const auto r = composer.Submit("  %users here  ", SubmitKey::kEnter);
  EXPECT_TRUE(r.sent);
  EXPECT_EQ(r.text, "ereh 21");
  ASSERT_EQ(echo.echoes.size(), 1u);
  // The echo shows the same transformed text that was sent.
  EXPECT_EQ(echo.echoes[0].plainText, "ereh 21");
}

// "Force text to lowercase" lowers what others send (the decoder's
// option); the user's own words go out as typed.
TEST_F(MessageComposerTest, ForceLowercaseLeavesTheOwnTextAsTyped) {
  settings.forceLowercase = true;
  const auto r = composer.Submit("Hello THERE \xC9", SubmitKey::kEnter);
  EXPECT_TRUE(r.sent);
  EXPECT_EQ(r.text, "Hello THERE \xC9");
  ASSERT_EQ(sender.packets.size(), 1u);
  // The packet carries the text exactly as typed, including the non-ASCII byte.
  EXPECT_NE(sender.packets[0].find("Hello THERE \xC9"), std::string::npos);
  ASSERT_EQ(echo.echoes.size(), 1u);
  EXPECT_EQ(echo.echoes[0].plainText, "Hello THERE \xC9");
}

TEST_F(MessageComposerTest, HackersCodeUsesTheDictionary) {
  settings.hackersCode = true;
  // The dictionary has only lower-case keys, yet "H" is replaced too, so the lookup ignores case.
  dict = {{'h', "|-|"}, {'i', "1"}};
  EXPECT_EQ(composer.Submit("Hi hi", SubmitKey::kEnter).text, "|-|1 |-|1");
}

TEST_F(MessageComposerTest, PlainThresholdsDifferBetweenEnterAndSend) {
  struct Case {
    std::size_t length;
    SubmitKey key;
    bool plain;
  } cases[] = {
      {554, SubmitKey::kEnter, false}, {555, SubmitKey::kEnter, true},
      {600, SubmitKey::kEnter, true},  {399, SubmitKey::kSendButton, false},
      {400, SubmitKey::kSendButton, true},
  };
  // Enter makes the line plain from 555 characters, while the Send button does so from 400.
  for (const auto& c : cases) {
    // The echoes are cleared for each case, so the single echo belongs to this length.
    echo.echoes.clear();
    composer.Submit(std::string(c.length, 'w'), c.key);
    ASSERT_EQ(echo.echoes.size(), 1u);
    EXPECT_EQ(echo.echoes[0].plain, c.plain) << c.length;
  }
}

TEST_F(MessageComposerTest, EnterWithoutSendOnEnterDoesNotSendButSendButtonDoes) {
  settings.sendOnEnter = false;
  auto r = composer.Submit("hello", SubmitKey::kEnter);
  EXPECT_FALSE(r.sent);
  // Enter without send-on-enter keeps the text in the box.
  EXPECT_FALSE(r.clearInput);
  r = composer.Submit("hello", SubmitKey::kSendButton);
  EXPECT_TRUE(r.sent);
  EXPECT_TRUE(r.clearInput);
  EXPECT_EQ(hooks.backFromAway, 1);  // Enter only
}

TEST_F(MessageComposerTest, BlankLineSendsNothingAndLeavesNoHistory) {
  // Spaces and an embedded NUL count as blank. The explicit length of 6 keeps the NUL in the
  // string.
  const auto r = composer.Submit(std::string("   \0  ", 6), SubmitKey::kEnter);
  EXPECT_FALSE(r.sent);
  EXPECT_TRUE(sender.packets.empty());
  EXPECT_TRUE(composer.History().Entries().empty());
  // Even a blank submit clears the who-said-your-id state, exactly once.
  EXPECT_EQ(hooks.whoSaidCleared, 1);
}

TEST_F(MessageComposerTest, RefusedPasteStaysInTheInputBox) {
  // A 100 KiB paste is refused as too long.
  const auto r = composer.Submit(std::string(100 * 1024, 'p'), SubmitKey::kEnter);
  EXPECT_EQ(r.send, SendResult::kRefusedTooLong);
  // The input is kept and exactly one notice is given.
  EXPECT_FALSE(r.clearInput);
  EXPECT_EQ(echo.notices.size(), 1u);
}

TEST_F(MessageComposerTest, SameTextTwiceKeepsOneHistoryEntry) {
  composer.Submit("Hello", SubmitKey::kEnter);
  composer.Submit("hello", SubmitKey::kEnter);
  composer.Submit("other", SubmitKey::kEnter);
  // "hello" matches "Hello" when case is ignored, so the first spelling stays, and "other" is the
  // newest entry.
  EXPECT_EQ(composer.History().Entries(), (std::vector<std::string>{"other", "Hello"}));
}

}  // namespace
}  // namespace zorbit
