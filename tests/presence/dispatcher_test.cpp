// The cutting loop and the four tables.
#include <gtest/gtest.h>

#include <random>

#include "connection_support.h"
#include "protocol/dispatch/dispatcher.h"
#include "recording_dispatch_view.h"

namespace zorbit::testing {
namespace {

using M = ConnectionMode;
using S = HandlerSlot;

// Records (slot, packet) for the slots a test watches.
struct Watch {
  // One list serves all watched slots, so a test can check the order of calls across slots as well
  // as within one.
  std::vector<std::pair<S, std::string>> calls;
  void On(Dispatcher& d, S slot) {
    // The slot is captured by value because the handler is called long after On returns.
    d.SetSlot(slot, [this, slot](std::string_view p) { calls.emplace_back(slot, p); });
  }
};

TEST(CuttingLoop, TwoWholePacketsAndTwelveBytesOfAThird) {
  RecordingDispatchView view;
  Dispatcher d(view);
  Watch w;
  w.On(d, S::kRoomLine);
  w.On(d, S::kUserLeft);
  const std::string a = YmsgPacket(168, "a"), b = YmsgPacket(155, "b"),
                    c = YmsgPacket(168, "third");
  // pending starts as "old" and ends as the unfinished third packet, so the call overwrites it
  // with the bytes it leaves rather than adding to them.
  std::string pending = "old";
  d.DispatchYmsg(a + b + c.substr(0, 12), pending);
  EXPECT_EQ(w.calls, (std::vector<std::pair<S, std::string>>{{S::kRoomLine, a}, {S::kUserLeft, b}}));
  EXPECT_EQ(pending, c.substr(0, 12));
  EXPECT_EQ(view.trims, 0);  // stopped at an incomplete packet
  // Only a is passed, not the kept prefix, because joining leftovers with new input is the
  // caller's job. This call leaves nothing, so pending becomes empty.
  d.DispatchYmsg(a, pending);
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(view.trims, 1);
}

// 408 is 256 + 152, so the high byte 1 is ignored and the low byte 152 picks the table entry.
TEST(CuttingLoop, OnlyTheLowByteOfTheServiceSelects) {
  RecordingDispatchView view;
  Dispatcher d(view);
  Watch w;
  w.On(d, S::kRoomEvent);
  std::string pending;
  d.DispatchYmsg(YmsgPacket(408, "x"), pending);
  ASSERT_EQ(w.calls.size(), 1u);
  EXPECT_EQ(w.calls[0].first, S::kRoomEvent);
}

TEST(CuttingLoop, FewerBytesThanACutNeedsAreOnlyKept) {
  RecordingDispatchView view;
  Dispatcher d(view);
  const struct {
    M mode;
    std::string bytes;
  } cases[] = {
      {M::kYmsg, "YMSG\x00\x0B\x00\x00\x00"},             // 9 < 10
      {M::kYcht, "YCHT\x00\x00\x01\x7D\x00"},             // 9 < 10
      {M::kYcht, std::string("YCHT\x00\x00\x01\x7D\x00\x00\x00\x02\x00", 13)},  // length not in yet
      {M::kCrvn, std::string("CRVN\0\0\0\0\0\0\0\0\0", 13)},                 // 13 < 14
  };
  for (const auto& c : cases) {
    std::string pending;
    // Each input comes back unchanged in pending, so the bytes still to come can complete it.
    d.Dispatch(c.mode, c.bytes, pending);
    EXPECT_EQ(pending, c.bytes);
  }
}

TEST(CuttingLoop, BytesWithoutMagicStopTheLoopAndAreKept) {
  RecordingDispatchView view;
  Dispatcher d(view);
  Watch w;
  w.On(d, S::kRoomLine);
  const std::string a = YmsgPacket(168, "a");
  std::string pending;
  // The "garbage" after the first packet ends the loop even though a whole packet follows it, and
  // both wait in pending.
  d.DispatchYmsg(a + "garbage" + a, pending);
  EXPECT_EQ(w.calls.size(), 1u);
  EXPECT_EQ(pending, "garbage" + a);
  EXPECT_EQ(view.trims, 1);
}

// The four payloads are 0, 7, 14 and 21 bytes. Every split point from 0 to the full length,
// including those inside a header, must still give the four packets once each.
TEST(CuttingLoop, EveryCutOfAStreamGivesThePacketsOnceInOrder) {
  RecordingDispatchView view;
  Dispatcher d(view);
  std::vector<std::string> got;
  d.SetSlot(S::kRoomLine, [&](std::string_view p) { got.emplace_back(p); });
  std::vector<std::string> sent;
  std::string stream;
  for (int i = 0; i < 4; ++i) {
    sent.push_back(YmsgPacket(168, std::string(static_cast<std::size_t>(i * 7), 'x')));
    stream += sent.back();
  }
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    got.clear();
    std::string pending;
    d.DispatchYmsg(stream.substr(0, cut), pending);
    // As a connection would, the kept bytes are put in front of the rest of the stream.
    const std::string next = pending + stream.substr(cut);
    d.DispatchYmsg(next, pending);
    EXPECT_EQ(got, sent) << "cut at " << cut;
    EXPECT_TRUE(pending.empty());
  }
}

TEST(Tables, EachModeRoutesItsServicesToItsSlots) {
  RecordingDispatchView view;
  Dispatcher d(view);
  const struct {
    DispatchTable table;
    int selector;
    bool has_entry;
    S slot;
  } cases[] = {
      {DispatchTable::kYmsg, 15, true, S::kBuddyRequestPrompt},
      {DispatchTable::kDhtml, 15, true, S::kBuddyRequestRead},
      {DispatchTable::kYmsg, 1, true, S::kBuddiesOnlineLogin},
      {DispatchTable::kDhtml, 1, true, S::kBuddiesOnline},
      {DispatchTable::kYmsg, 6, true, S::kPrivateMessageYmsg},
      {DispatchTable::kDhtml, 32, true, S::kPrivateMessage},
      {DispatchTable::kYmsg, 30, false, S::kCount},
      {DispatchTable::kDhtml, 30, true, S::kWebLogin},
      {DispatchTable::kYmsg, 80, true, S::kWebcamToken},
      {DispatchTable::kDhtml, 80, false, S::kCount},
      {DispatchTable::kYmsg, 150, false, S::kCount},
      {DispatchTable::kDhtml, 150, true, S::kChatBuddiesOnline},
      {DispatchTable::kYcht, 69, true, S::kYchtPrivateMessage},
      {DispatchTable::kYcht, 3, false, S::kCount},
      {DispatchTable::kCrvn, 171, true, S::kCrvnServerMessage},
      {DispatchTable::kCrvn, 254, false, S::kCount},
  };
  for (const auto& c : cases) {
    // The table is indexed by the selector itself and holds null where nothing is listed; only
    // has_entry is checked here.
    const PacketHandler* h = d.table(c.table)[static_cast<std::size_t>(c.selector)];
    EXPECT_EQ(h != nullptr, c.has_entry) << c.selector;
  }
  // Routing: a DHTML-mode service 15 reaches the read-only slot, not the
  // prompt; the YMSG mode's reaches the prompt.
  Watch w;
  w.On(d, S::kBuddyRequestPrompt);
  w.On(d, S::kBuddyRequestRead);
  std::string pending;
  // The literal is split after "\x80" because "friend" begins with a hex digit and would otherwise
  // lengthen the escape. The same bytes go through DHTML and then YMSG dispatch.
  const std::string req = YmsgPacket(15, "3\xC0\x80" "friend\xC0\x80");
  d.DispatchDhtml(req, pending);
  d.DispatchYmsg(req, pending);
  EXPECT_EQ(w.calls, (std::vector<std::pair<S, std::string>>{{S::kBuddyRequestRead, req},
                                                             {S::kBuddyRequestPrompt, req}}));
}

// With no slot set, all 256 selectors through both modes must leave nothing pending and put no
// line or run on the view.
TEST(Tables, UnbuiltSlotsAndUnlistedSelectorsDoNothing) {
  RecordingDispatchView view;
  Dispatcher d(view);
  std::string pending;
  std::string stream;
  // Each selector appears once with an empty payload, so every entry of each table is reached.
  for (int s = 0; s < 256; ++s) stream += YmsgPacket(static_cast<std::uint16_t>(s), "");
  d.DispatchYmsg(stream, pending);
  d.DispatchDhtml(stream, pending);
  EXPECT_TRUE(pending.empty());
  EXPECT_TRUE(view.lines.empty());
  EXPECT_TRUE(view.runs.empty());
}

TEST(Hostile, LargestPayloadAndRandomBytesNeverReadPastTheEnd) {
  RecordingDispatchView view;
  Dispatcher d(view);
  std::string pending;
  // A 64 KiB mail notice: key 43 with a huge value.
  const std::string big = YmsgPacket(11, "43\xC0\x80" + std::string(65000, 'm') + "\xC0\x80");
  d.DispatchYmsg(big, pending);
  ASSERT_EQ(view.runs.size(), 1u);
  EXPECT_EQ(view.runs[0][1].text.size(), 65000u);
  // Well-framed packets of every selector with payloads made of field
  // pieces in random order, through every table.
  const std::string pieces[] = {"\xC0\x80", "\xEA\xAE", "4", "14", "41", "43", "49",
                                "GAME", "ante?", "\t", "1", std::string(1, '\0'), "x"};
  // A fixed seed makes every round repeatable.
  std::mt19937 rng(11);
  for (int i = 0; i < 20000; ++i) {
    std::string payload;
    for (int n = static_cast<int>(rng() % 16); n > 0; --n) payload += pieces[rng() % std::size(pieces)];
    const auto selector = static_cast<std::uint8_t>(rng());
    // Casting i % 4 to a mode walks the four mode values in turn.
    const M mode = static_cast<M>(i % 4);
    // YCHT and CRVN modes get their own framing, and any other mode gets a YMSG packet.
    const std::string p = mode == M::kYcht   ? YchtPacket(selector, payload)
                          : mode == M::kCrvn ? CrvnPacket(selector, "SESS", payload)
                                             : YmsgPacket(selector, payload);
    d.Dispatch(mode, p, pending);
    // Every packet is whole, so nothing may stay pending whatever the payload.
    EXPECT_TRUE(pending.empty());
  }
}

}  // namespace
}  // namespace zorbit::testing
