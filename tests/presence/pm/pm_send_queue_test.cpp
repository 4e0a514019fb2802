// Splitting, timing and building of sent private messages, and the room
// broadcast.
#include <gtest/gtest.h>

#include "pm_rig.h"
#include "protocol/crvn_codec.h"
#include "protocol/ycht_codec.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

using pm_test::PmRig;

// One row per text length: pieces holds the expected size of each piece sent, and at holds each
// send time in ms after the call, matched by index.
struct SplitCase {
  std::size_t length;
  std::vector<std::size_t> pieces;  // sizes
  std::vector<std::int64_t> at;     // ms after the send
};

TEST(PmSendQueue, SplitsLongTextsIntoTimedPieces) {
  // A length that is an exact multiple of 1024 still ends with an empty piece, so 1024 sends two
  // pieces and 2048 sends three. Pieces come 300 ms apart, so 2500 splits into 1024, 1024 and 452
  // at 0, 300 and 600 ms.
  const std::vector<SplitCase> cases = {
      {0, {0}, {0}},
      {1023, {1023}, {0}},
      {1024, {1024, 0}, {0, 300}},
      {2048, {1024, 1024, 0}, {0, 300, 600}},
      {2500, {1024, 1024, 452}, {0, 300, 600}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.length);
    // A fresh rig for each case, so no clock time or queued bytes carry over between lengths.
    PmRig rig;
    std::string text;
    // The text cycles through the alphabet, so joining the pieces back together checks their order
    // as well as their sizes.
    for (std::size_t i = 0; i < c.length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    const std::int64_t start = rig.time.now;
    // The first piece leaves during the call itself, which is why even a split text reports kSent.
    EXPECT_EQ(rig.queue.SendPrivateMessage("bob", "me", text), PmSendQueue::Result::kSent);
    // 10000 ms is well past the last piece at 600 ms, so the whole queue has drained.
    rig.time.Advance(10000);
    ASSERT_EQ(rig.sent.size(), c.pieces.size());
    std::string joined;
    for (std::size_t i = 0; i < rig.sent.size(); ++i) {
      EXPECT_EQ(rig.sent[i].text.size(), c.pieces[i]);
      EXPECT_EQ(rig.sent[i].at - start, c.at[i]);
      EXPECT_EQ(rig.sent[i].to, "bob");
      joined += rig.sent[i].text;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(rig.queue.queuedBytes(), 0u);
  }
}

// Nothing goes out while the caller still runs except the first piece; a
// second PM waits behind the first one's pieces, in order.
TEST(PmSendQueue, LaterSendsWaitTheirTurn) {
  PmRig rig;
  EXPECT_EQ(rig.queue.SendPrivateMessage("bob", "me", std::string(1500, 'x')),
            PmSendQueue::Result::kSent);
  // Bob's second piece is still waiting, so carol's message is only queued.
  EXPECT_EQ(rig.queue.SendPrivateMessage("carol", "me", "short"), PmSendQueue::Result::kQueued);
  ASSERT_EQ(rig.sent.size(), 1u);
  // 299 ms is one short of the 300 ms gap, so nothing new may go out yet.
  rig.time.Advance(299);
  EXPECT_EQ(rig.sent.size(), 1u);
  rig.time.Advance(1);
  // At 300 ms bob's 476-byte remainder (1500 - 1024) goes out, and carol's message follows it.
  ASSERT_EQ(rig.sent.size(), 3u);
  EXPECT_EQ(rig.sent[1].text, std::string(476, 'x'));
  EXPECT_EQ(rig.sent[2].to, "carol");
}

TEST(PmSendQueue, RefusesPastTheByteCap) {
  PmRig rig;
  // A second queue with a 4096-byte cap, using the rig as both sink and clock.
  PmSendQueue small(rig, rig.time, 4096);
  EXPECT_EQ(small.SendPrivateMessage("bob", "me", std::string(3000, 'a')),
            PmSendQueue::Result::kSent);
  // Adding another 3000 bytes would go past 4096, so the text is refused instead of queued.
  EXPECT_EQ(small.SendPrivateMessage("bob", "me", std::string(3000, 'b')),
            PmSendQueue::Result::kRefused);
  EXPECT_LE(small.queuedBytes(), 4096u);
  rig.time.Advance(1000);
  // Once everything has been sent, the cap has room again for the same text.
  EXPECT_EQ(small.queuedBytes(), 0u);
  EXPECT_EQ(small.SendPrivateMessage("bob", "me", std::string(3000, 'b')),
            PmSendQueue::Result::kSent);
}

// The mode is read at each send, so three sends with three modes give three packet formats.
TEST(PmSendQueue, BuildsThePacketOfTheActiveMode) {
  PmRig rig;
  rig.context.mode = ConnectionMode::kCrvn;
  rig.queue.SendPrivateMessage("bob", "me", "hi");
  rig.context.mode = ConnectionMode::kYcht;
  rig.queue.SendPrivateMessage("bob", "me", "hi");
  rig.context.mode = ConnectionMode::kDhtml;
  rig.queue.SendPrivateMessage("bob", "me", "hi");
  ASSERT_EQ(rig.sent.size(), 3u);
  PacketContext crvn{ConnectionMode::kCrvn, "me", {}};
  EXPECT_EQ(rig.sent[0].packet, BuildPrivateMessage(crvn, "bob", "hi"));
  EXPECT_EQ(rig.sent[1].packet, BuildYchtPrivateMessage("me", "bob", "hi"));
  // The DHTML packet is checked only through the service in its YMSG header.
  EXPECT_EQ(ParseYmsgHeader(rig.sent[2].packet)->service,
            static_cast<std::uint16_t>(YmsgService::kMessageAlt));
}

TEST(PmSendQueue, BroadcastWalksACopyLastToFirst) {
  PmRig rig;
  std::vector<std::string> names = {"ann", "ben", "cat"};
  const std::int64_t start = rig.time.now;
  rig.queue.Broadcast(names, "me", "party!");
  // Clearing the caller's vector after Broadcast shows that the queue walks its own copy of the
  // names.
  names.clear();  // the user list changes meanwhile
  rig.time.Advance(5000);
  ASSERT_EQ(rig.sent.size(), 3u);
  const std::vector<std::string> order = {"cat", "ben", "ann"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rig.sent[i].to, order[i]);
    EXPECT_EQ(rig.sent[i].text, "party!");
    // One message per name, 300 ms apart: 0, 300 and 600 ms.
    EXPECT_EQ(rig.sent[i].at - start, static_cast<std::int64_t>(300 * i));
    // Each send also echoes a "You tell" line to the user.
    EXPECT_EQ(rig.broadcast_echo[i], "You tell " + order[i] + ": party!");
  }
  EXPECT_EQ(rig.queue.queuedBytes(), 0u);
}

// A long broadcast text: each name's pieces keep their own gaps, and the
// next name waits 300 ms after the last piece.
TEST(PmSendQueue, BroadcastOfALongText) {
  PmRig rig;
  const std::int64_t start = rig.time.now;
  // 1100 bytes is 1024 + 76, so each name takes two pieces. Ben goes first because the walk runs
  // last-to-first, giving ben 0 and 300 and ann 600 and 900.
  rig.queue.Broadcast({"ann", "ben"}, "me", std::string(1100, 'q'));
  rig.time.Advance(5000);
  std::vector<std::pair<std::string, std::int64_t>> got;
  for (const auto& s : rig.sent) got.emplace_back(s.to, s.at - start);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::int64_t>>{
                     {"ben", 0}, {"ben", 300}, {"ann", 600}, {"ann", 900}}));
}

TEST(PmSendQueue, ClearDropsWhatWaits) {
  PmRig rig;
  rig.queue.SendPrivateMessage("bob", "me", std::string(5000, 'x'));
  rig.queue.Broadcast({"a", "b", "c"}, "me", "hi");
  // Only the 5000-byte PM's first piece has gone out by now. Clear drops its remaining pieces and
  // the whole broadcast.
  rig.queue.Clear();
  rig.time.Advance(10000);
  EXPECT_EQ(rig.sent.size(), 1u);
  EXPECT_EQ(rig.queue.queuedBytes(), 0u);
  // After Clear nothing waits ahead, so a new send goes out at once.
  EXPECT_EQ(rig.queue.SendPrivateMessage("bob", "me", "fresh"), PmSendQueue::Result::kSent);
}

// The running client's ticker: a real single-shot timer.
TEST(PmSendQueue, QtTickerSendsThePiecesOnTheEventLoop) {
  PmRig rig;
  QtPmTicker ticker;
  // With the real ticker, only the first piece is sent inside the call.
  PmSendQueue queue(rig, ticker);
  queue.SendPrivateMessage("bob", "me", std::string(2500, 'x'));
  EXPECT_EQ(rig.sent.size(), 1u);
  // WaitFor runs the event loop until the timer has sent the other two pieces.
  EXPECT_TRUE(WaitFor([&] { return rig.sent.size() == 3; }));
  EXPECT_EQ(rig.sent.back().text.size(), 452u);
}

}  // namespace
}  // namespace zorbit
