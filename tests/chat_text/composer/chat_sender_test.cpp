// SendChatText: the timed split, the packet per piece, the echo and the log,
// and the hostile inputs (huge pastes, blank lines, control bytes, bad fade
// colours). No packet may claim a length its header cannot state.
#include <gtest/gtest.h>


#include "chat_text/composer/chat_sender.h"
#include "chat_text/composer/text_splitter.h"
#include "composer_recorders.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

using testing::RecordingEcho;
using testing::RecordingSender;

// Field 117 of the payload after the header carries the sent text.
std::string Field117(const std::string& packet) {
  return FindField(YmsgPrefixedPayload(packet), "117");
}

class ChatSenderTest : public ::testing::Test {
 protected:
  ComposerSettings settings;
  RecordingSender sender;
  RecordingEcho echo;
  ChatSender chat{sender, echo, settings};

  // Pieces are 60 ms apart, and the clock is fixed so that time-derived output is the same on
  // every run.
  void SetUp() override {
    settings.sendSpeedMs = 60;
    chat.SetClock([] { return QDateTime(QDate(2024, 1, 2), QTime(12, 0)); });
  }
};

// 3000 characters split into 1280, 1280 and 440. The first piece goes before SendChatText returns;
// the echo counts the text once but echoes each piece.
TEST_F(ChatSenderTest, LongTextGoesAsTimedPiecesFirstOneAtOnce) {
  const std::string text = std::string(1280, 'a') + std::string(1280, 'b') + std::string(440, 'c');
  EXPECT_EQ(chat.SendChatText(text, false, true), SendResult::kSent);
  ASSERT_EQ(sender.packets.size(), 1u);  // the rest waits for the timer
  EXPECT_EQ(chat.PendingPieces(), 2u);
  ASSERT_TRUE(WaitFor([&] { return sender.packets.size() == 3; }));
  ASSERT_EQ(sender.packets.size(), 3u);
  EXPECT_EQ(echo.sentTexts, 1);
  ASSERT_EQ(echo.echoes.size(), 3u);
  const char letters[] = {'a', 'b', 'c'};
  const std::size_t lengths[] = {1280, 1280, 440};
  for (int i = 0; i < 3; ++i) {
    const std::string body = echo.echoes[i].body;  // plain: the bare piece
    EXPECT_EQ(body, std::string(lengths[i], letters[i]));
    EXPECT_NE(Field117(sender.packets[i]).find(body), std::string::npos);
  }
  // The configured delay separates the pieces (the timer never fires early).
  EXPECT_GE(sender.sentAtMs[1] - sender.sentAtMs[0], 55);
  EXPECT_GE(sender.sentAtMs[2] - sender.sentAtMs[1], 55);
}

// 2000 characters split into 1280 and 720, and "second" queues behind the 720.
TEST_F(ChatSenderTest, TextsSentWhilePiecesWaitKeepTheirOrder) {
  chat.SendChatText(std::string(2000, 'a'), false, true);
  EXPECT_EQ(chat.SendChatText("second", false, false), SendResult::kQueued);
  ASSERT_TRUE(WaitFor([&] { return sender.packets.size() == 3; }));
  ASSERT_EQ(echo.echoes.size(), 3u);
  EXPECT_EQ(echo.echoes[1].plainText, std::string(720, 'a'));
  EXPECT_EQ(echo.echoes[2].plainText, "second");
}

// 102400 characters is over the 51200 limit, so the text is refused whole and nothing is queued.
TEST_F(ChatSenderTest, HundredKibPasteIsRefusedWithAMessageAndNothingSent) {
  EXPECT_EQ(chat.SendChatText(std::string(100 * 1024, 'x'), false, true), SendResult::kRefusedTooLong);
  EXPECT_TRUE(sender.packets.empty());
  EXPECT_EQ(chat.PendingPieces(), 0u);
  ASSERT_EQ(echo.notices.size(), 1u);
  EXPECT_EQ(echo.notices[0], "Text not sent: it is 102400 characters long, and at most 51200 "
                             "characters can be sent at once");
}

// The largest text, with 500-character font and avatar names and a fade, still gives
// kMaxSendPieces packets, each stating its length after the 20-byte header.
TEST_F(ChatSenderTest, LargestAllowedTextSplitsIntoFramedPackets) {
  settings.sendSpeedMs = 0;
  settings.effectsOn = true;
  settings.fadeColours = {"FF0000", "00FF00", "0000FF"};
  settings.fontName = std::string(500, 'F');
  settings.avatarName = std::string(500, 'v');
  std::string text;
  while (text.size() < kMaxSendText) text += "zorbit ";
  text.resize(kMaxSendText);
  EXPECT_EQ(chat.SendChatText(text, false, false), SendResult::kSent);
  ASSERT_TRUE(WaitFor([&] { return sender.packets.size() == kMaxSendPieces; }));
  ASSERT_EQ(sender.packets.size(), kMaxSendPieces);
  for (const auto& p : sender.packets) {
    const auto h = ParseYmsgHeader(p);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->payload_length, p.size() - 20);
  }
}

// A 70000-character room name makes the packet too long in both modes. SendChatText still returns
// kSent, but sends nothing and gives one notice per mode.
TEST_F(ChatSenderTest, PacketTheLengthFieldCannotStateIsRefusedNotSent) {
  sender.room = std::string(70000, 'r');
  for (const auto mode : {ConnectionMode::kYmsg, ConnectionMode::kYcht}) {
    sender.context.mode = mode;
    EXPECT_EQ(chat.SendChatText("hello", false, false), SendResult::kSent);
  }
  EXPECT_TRUE(sender.packets.empty());
  EXPECT_TRUE(echo.echoes.empty());
  ASSERT_EQ(echo.notices.size(), 2u);
  EXPECT_EQ(echo.notices[0], "Line not sent: the packet would be longer than the protocol allows");
}

// Spaces only, NULs and control bytes only, or nothing at all are all refused as blank.
TEST_F(ChatSenderTest, BlankAndControlOnlyLinesAreNotSent) {
  for (const std::string& s : {std::string("     "), std::string("\0\0\x01\t \r\n", 7), std::string()}) {
    EXPECT_EQ(chat.SendChatText(s, false, false), SendResult::kRefusedBlank);
  }
  EXPECT_TRUE(sender.packets.empty());
  EXPECT_EQ(echo.sentTexts, 0);
}

// The header is 20, 16 or 15 bytes by mode; everything after it is checked for NUL bytes.
TEST_F(ChatSenderTest, ControlCharactersAndNulBytesNeverReachThePacket) {
  const std::string text("hi\0there\x01\x02you", 13);
  for (const auto mode : {ConnectionMode::kYmsg, ConnectionMode::kYcht, ConnectionMode::kCrvn}) {
    sender.context.mode = mode;
    sender.packets.clear();
    chat.SendChatText(text, false, false);
    ASSERT_EQ(sender.packets.size(), 1u);
    const std::string& p = sender.packets[0];
    const std::size_t header = mode == ConnectionMode::kYmsg ? 20 : mode == ConnectionMode::kYcht ? 16 : 15;
    // The YCHT room/line separator 0x01 is the only control byte allowed.
    int ones = 0;
    for (std::size_t i = header; i < p.size(); ++i) {
      EXPECT_NE(p[i], '\0');
      if (p[i] == '\x01') ++ones;
    }
    EXPECT_EQ(ones, mode == ConnectionMode::kYcht ? 1 : 0);
    EXPECT_NE(p.find("hithereyou"), std::string::npos);
  }
}

// The unreadable colour is dropped, the fade uses the rest, and a notice names the bad colour.
TEST_F(ChatSenderTest, UnreadableFadeColourStillSendsWithTheReadableOnesAndSaysWhich) {
  settings.effectsOn = true;
  settings.fadeColours = {"FF0000", "red!!", "0000FF"};
  chat.SendChatText("hello", false, false);
  ASSERT_EQ(sender.packets.size(), 1u);
  EXPECT_NE(Field117(sender.packets[0]).find("<FADE #FF0000,#0000FF>hello</FADE>"), std::string::npos);
  ASSERT_EQ(echo.notices.size(), 1u);
  EXPECT_NE(echo.notices[0].find("\"red!!\" is not a colour"), std::string::npos);
}

// The log line and echo use the sender's own id, the URL is taken from the text, and own-line
// rendering has ended by the time SendChatText returns.
TEST_F(ChatSenderTest, EchoLogAndUrlFollowEachSentLine) {
  settings.autoLogging = true;
  settings.bold = true;
  chat.SendChatText("look at www.site.org", false, false);
  ASSERT_EQ(echo.logged.size(), 1u);
  EXPECT_EQ(echo.logged[0], "alice: look at www.site.org");
  EXPECT_EQ(echo.urls, (std::vector<std::string>{"www.site.org"}));
  ASSERT_EQ(echo.echoes.size(), 1u);
  EXPECT_EQ(echo.echoes[0].ownId, "alice");
  EXPECT_TRUE(echo.echoes[0].bold);
  EXPECT_FALSE(chat.RenderingOwnLine());
}

// Of 4000 characters, only the first 1280 were sent before the cancel. The next 1500 split into
// 1280 and 220.
TEST_F(ChatSenderTest, CancelDropsWaitingPieces) {
  chat.SendChatText(std::string(4000, 'a'), false, true);
  chat.CancelPending();
  EXPECT_EQ(sender.packets.size(), 1u);
  EXPECT_EQ(chat.PendingPieces(), 0u);
  // A text sent next goes at once, and its own waiting piece follows it:
  // none of the cancelled pieces ever comes before them.
  EXPECT_EQ(chat.SendChatText(std::string(1500, 'b'), false, true), SendResult::kSent);
  ASSERT_TRUE(WaitFor([&] { return sender.packets.size() >= 3; }));
  ASSERT_EQ(echo.echoes.size(), 3u);
  EXPECT_EQ(echo.echoes[1].plainText, std::string(1280, 'b'));
  EXPECT_EQ(echo.echoes[2].plainText, std::string(220, 'b'));
}

}  // namespace
}  // namespace zorbit
