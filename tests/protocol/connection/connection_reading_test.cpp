// The reading of the received stream: framing across reads, the stray-byte
// resynchronisation, the pause, the input cap, re-entrant reads and the
// slicing of a flood over event-loop turns.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <random>

#include "connection_support.h"
#include "protocol/connection/connection_texts.h"

namespace zorbit::testing {
namespace {

using M = ConnectionMode;

// Two different packets of the mode's protocol.
std::pair<std::string, std::string> TwoPackets(M mode) {
  // YCHT and CRVN use their own builders; YMSG and DHTML break out of the switch to the shared
  // YMSG pair below.
  switch (mode) {
    case M::kYcht: return {YchtPacket(65, "room\xC0\x80one"), YchtPacket(18, "two")};
    case M::kCrvn:
      return {CrvnPacket(33, "SESS", "\xEA\xAE" "41\xEA\xAEone"), CrvnPacket(51, "SESS", "x")};
    case M::kYmsg:
    case M::kDhtml: break;
  }
  return {YmsgPacket(168, "104\xC0\x80room\xC0\x80"), YmsgPacket(155, "109\xC0\x80you\xC0\x80")};
}

// DHTML shares YMSG's magic, matching TwoPackets; the stray-byte tests cut pieces of this string
// to fake possible packet starts.
std::string MagicOf(M mode) {
  return mode == M::kYcht ? "YCHT" : mode == M::kCrvn ? "CRVN" : "YMSG";
}

// Each reading test runs once for every mode.
class ReadingTest : public ::testing::TestWithParam<M> {};

TEST_P(ReadingTest, TwoPacketsInOneReadAreBothDispatchedInOrder) {
  Rig rig;
  rig.Open(GetParam());
  const auto [a, b] = TwoPackets(GetParam());
  rig.peer.Send(a + b, rig.view);
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 2; }));
  EXPECT_EQ(rig.sink.packets, (std::vector<std::string>{a, b}));
  EXPECT_TRUE(rig.conn.pending_input().empty());
}

TEST_P(ReadingTest, PacketOverTwoReadsIsDispatchedOnceAfterTheSecond) {
  Rig rig;
  rig.Open(GetParam());
  const auto [a, b] = TwoPackets(GetParam());
  // Send returns only after the manager has read the chunk, which is why the checks below need no
  // wait.
  rig.peer.Send(a.substr(0, 7), rig.view);
  EXPECT_TRUE(rig.sink.packets.empty());
  // The seven bytes are kept verbatim until the rest arrives.
  EXPECT_EQ(rig.conn.pending_input(), a.substr(0, 7));
  rig.peer.Send(a.substr(7), rig.view);
  EXPECT_EQ(rig.sink.packets, std::vector<std::string>{a});
  // Once more bytes have been read, still none of it came twice.
  rig.peer.Send(b, rig.view);
  EXPECT_EQ(rig.sink.packets, (std::vector<std::string>{a, b}));
}

// Bytes that are not a packet, in front of or between packets: every whole
// packet after them is dispatched with the read that brought it, although
// the server then sends nothing more. Only a possible packet start cut off
// at the end of a read waits for the rest.
TEST_P(ReadingTest, PacketsAfterStrayBytesAreDispatchedWithoutAnotherRead) {
  Rig rig;
  rig.Open(GetParam());
  const auto [a, b] = TwoPackets(GetParam());
  const std::string magic = MagicOf(GetParam());
  // Each row is one read: the packets it should dispatch and what should be left in pending input
  // afterwards.
  const struct {
    const char* what;
    std::string read;  // one read, then silence
    std::vector<std::string> dispatched;
    std::string kept;
  } reads[] = {
      {"stray bytes then a packet", "\x01\x02\x03" + a, {a}, ""},
      {"a partial magic then a packet", magic.substr(0, 3) + b, {b}, ""},
      {"stray bytes between packets", a + "\x7F\x7F" + b, {a, b}, ""},
      {"several stray runs", "zz" + a + "q" + magic.substr(0, 2) + b + b, {a, b, b}, ""},
      {"a possible start at the end", "zz" + magic.substr(0, 2), {}, magic.substr(0, 2)},
      {"its rest", a.substr(2), {a}, ""},
  };
  // Accumulates over the rows, because the sink keeps every packet received since the rig opened.
  std::vector<std::string> expected;
  for (const auto& r : reads) {
    rig.peer.Send(r.read, rig.view);
    expected.insert(expected.end(), r.dispatched.begin(), r.dispatched.end());
    EXPECT_EQ(rig.sink.packets, expected) << r.what;
    // In the last two rows the two kept magic bytes plus a's rest from offset 2 rebuild a whole
    // packet, because a begins with its mode's magic.
    EXPECT_EQ(rig.conn.pending_input(), r.kept) << r.what;
  }
}

TEST_P(ReadingTest, StreamCutAtEveryByteBoundaryLosesNothing) {
  Rig rig;
  rig.Open(GetParam());
  const auto [a, b] = TwoPackets(GetParam());
  const std::string stream = a + b + a;
  // A size list of {1} delivers the stream one byte per read, so every cut point inside the three
  // packets is exercised.
  rig.peer.Send(stream, rig.view, {1});
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 3; }));
  EXPECT_EQ(rig.sink.packets, (std::vector<std::string>{a, b, a}));
  EXPECT_TRUE(rig.conn.pending_input().empty());
}

TEST_P(ReadingTest, GarbageWithoutMagicIsDroppedAndStreamRecovers) {
  Rig rig;
  rig.Open(GetParam());
  const auto [a, b] = TwoPackets(GetParam());
  // Five thousand bytes with no magic in them are dropped entirely rather than kept in pending
  // input.
  rig.peer.Send(std::string(5000, 'z'), rig.view);
  EXPECT_TRUE(rig.conn.pending_input().empty());
  EXPECT_TRUE(rig.sink.packets.empty());
  rig.peer.Send(b, rig.view);
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 1; }));
  EXPECT_EQ(rig.sink.packets[0], b);
}

TEST_P(ReadingTest, LengthLargerThanDataWaitsAndPeerCloseIsReported) {
  Rig rig;
  rig.Open(GetParam());
  auto [a, b] = TwoPackets(GetParam());
  const std::size_t len_at = GetParam() == M::kYcht ? 14 : GetParam() == M::kCrvn ? 12 : 8;
  // The packet as sent stays in pending input because the length it promises never arrives; the
  // peer's close is still reported without dispatching it.
  a[len_at] = '\x7F';  // promises about 32 KiB
  rig.peer.Send(a, rig.view);
  EXPECT_TRUE(rig.sink.packets.empty());
  EXPECT_EQ(rig.conn.pending_input(), a);
  rig.peer.Close();
  ASSERT_TRUE(WaitUntil([&] { return rig.view.HasLine(conn_text::kDisconnectedLine); }));
  EXPECT_TRUE(rig.sink.packets.empty());
}

TEST_P(ReadingTest, WhilePausedNothingIsDispatchedAndAllIsKeptInOrder) {
  Rig rig;
  rig.Open(GetParam());
  const auto [a, b] = TwoPackets(GetParam());
  // While paused, reads still append to pending input, stray bytes included, in arrival order.
  rig.conn.SetPaused(true);
  rig.peer.Send(a, rig.view);
  rig.peer.Send("zz" + b + a.substr(0, 5), rig.view);
  EXPECT_TRUE(rig.sink.packets.empty());
  EXPECT_EQ(rig.conn.pending_input(), a + "zz" + b + a.substr(0, 5));
  // Resuming dispatches every whole packet, also the one after the stray
  // bytes.
  rig.conn.ResumeDispatch();
  EXPECT_EQ(rig.sink.packets, (std::vector<std::string>{a, b}));
  // The incomplete packet stays for the next read.
  EXPECT_EQ(rig.conn.pending_input(), a.substr(0, 5));
  rig.peer.Send(a.substr(5), rig.view);
  EXPECT_EQ(rig.sink.packets, (std::vector<std::string>{a, b, a}));
}

TEST_P(ReadingTest, LargestPayloadIsDispatchedWhole) {
  Rig rig;
  rig.Open(GetParam());
  // A 65535-byte payload in each mode's framing; SendRaw does not wait for the read, so WaitUntil
  // follows.
  const std::string payload(65535, 'p');
  const std::string big = GetParam() == M::kYcht   ? YchtPacket(65, payload)
                          : GetParam() == M::kCrvn ? CrvnPacket(33, "SESS", payload)
                                                   : YmsgPacket(168, payload);
  rig.peer.SendRaw(big);
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 1; }));
  EXPECT_EQ(rig.sink.packets[0], big);
}

std::string ModeName(const ::testing::TestParamInfo<M>& info) {
  // Indexed by the enum's value, which relies on Ymsg, Dhtml, Ycht and Crvn being 0 to 3 in that
  // order.
  static const char* const kNames[] = {"Ymsg", "Dhtml", "Ycht", "Crvn"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadingTest,
                         ::testing::Values(M::kYmsg, M::kDhtml, M::kYcht, M::kCrvn), ModeName);

TEST(Reading, RandomReadSizesDeliverEveryPacketOnceInOrder) {
  Rig rig;
  rig.Open(M::kDhtml);
  std::vector<std::string> sent;
  std::string stream;
  // The fixed seed makes the packet sizes and read sizes the same on every run.
  std::mt19937 rng(7);
  for (int i = 0; i < 200; ++i) {
    // 200 packets, each with a payload of 0 to 299 copies of one letter, cycling through a to z.
    sent.push_back(YmsgPacket(168, std::string(rng() % 300, static_cast<char>('a' + i % 26))));
    stream += sent.back();
  }
  std::vector<std::size_t> sizes;
  for (std::size_t n = 0; n < stream.size();) {
    // Read sizes of 1 to 700 are drawn until their sum covers the whole stream.
    sizes.push_back(1 + rng() % 700);
    n += sizes.back();
  }
  rig.peer.Send(stream, rig.view, sizes);
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == sent.size(); }));
  EXPECT_EQ(rig.sink.packets, sent);
}

TEST(Reading, CrvnSessionIsTakenFromTheFirstPacket) {
  Rig rig;
  rig.Open(M::kCrvn);
  rig.peer.Send(CrvnPacket(1, "ABCD", "") + CrvnPacket(1, "WXYZ", ""), rig.view);
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 2; }));
  // The session comes from the first packet; the second packet's "WXYZ" does not replace it.
  EXPECT_EQ(rig.conn.session().bytes(), "ABCD");
}

TEST(Reading, YmsgLoginAnswerGoesToTheLoginHandlerThenTheStreamIsDispatched) {
  Rig rig;
  std::vector<std::string> answers;
  rig.conn.SetLoginAnswerHandler([&](std::string_view b) { answers.emplace_back(b); });
  rig.conn.SetServers(AllOn(rig.peer.port()));
  // Connected by hand rather than with Open, so the login answer handler is set before the first
  // reply arrives.
  rig.conn.Connect(M::kYmsg, LoginDetails{"me", "", "", ""});
  ASSERT_TRUE(rig.peer.WaitForClient());
  ASSERT_TRUE(WaitUntil([&] { return !rig.peer.received().empty(); }));
  EXPECT_EQ(rig.conn.conn_state(), ConnectionManager::kLoginSent);
  const std::string challenge = YmsgPacket(87, "94\xC0\x80seed\xC0\x80");
  rig.peer.Send(challenge, rig.view);
  EXPECT_EQ(answers, std::vector<std::string>{challenge});
  // The first reply goes to the handler and moves the state to kLoggedIn.
  EXPECT_EQ(rig.conn.conn_state(), ConnectionManager::kLoggedIn);
  const std::string room = YmsgPacket(168, "x");
  rig.peer.Send(room, rig.view);
  // The sink ends up with two packets, so the challenge was dispatched as well as handed to the
  // handler; the room packet is the second.
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 2; }));
  EXPECT_EQ(rig.sink.packets[1], room);
  EXPECT_EQ(answers.size(), 1u);
}

TEST(Reading, ScrollMarkIsSwitchedOffWhileWaitingBytesAreJoinedAndBackOnInYmsgMode) {
  Rig rig;
  rig.Open(M::kYmsg);
  const std::string p = YmsgPacket(168, "abc");
  // Twelve bytes leave an incomplete packet waiting, so the next read must join onto it.
  rig.peer.Send(p.substr(0, 12), rig.view);
  rig.view.events.clear();
  rig.peer.Send(p.substr(12), rig.view);
  // Joining the waiting bytes in YMSG mode switches the scroll mark off, then back on when done.
  EXPECT_EQ(rig.view.events, (std::vector<std::string>{"scroll off", "scroll on"}));
  EXPECT_TRUE(rig.view.scroll_on);
}

TEST(Reading, IncomingChunksAreLogged) {
  Rig rig;
  std::vector<std::pair<std::string, PacketDirection>> logged;
  rig.log.Subscribe([&](std::string_view b, PacketDirection d) { logged.emplace_back(b, d); });
  rig.Open(M::kYcht);
  const std::string p = YchtPacket(65, "x") + YchtPacket(65, "y");
  rig.peer.Send(p, rig.view);
  ASSERT_FALSE(logged.empty());
  // The log receives the chunk as it was read, both packets together, not one entry per packet.
  EXPECT_EQ(logged.back().first, p);
  EXPECT_EQ(logged.back().second, PacketDirection::kIncoming);
}

// --- The cap on undispatched input ----------------------------------------

TEST(InputCap, PausedPeerSendingMoreThanTheCapIsDisconnectedWithALine) {
  Rig rig;
  rig.Open(M::kYcht);
  rig.conn.SetPaused(true);
  // Up to nine MiB are sent while paused; the loop stops early once the peer's client socket is no
  // longer connected.
  const std::string mib(1 << 20, 'q');
  for (int i = 0; i < 9 && rig.peer.client()->state() == QAbstractSocket::ConnectedState; ++i)
    rig.peer.SendRaw(mib);
  // Up to 20 s is allowed for the overflow line, given the volume sent.
  ASSERT_TRUE(WaitUntil([&] { return rig.view.HasLine(conn_text::kInputOverflowLine); }, 20000));
  // Once the cap is hit, pending input is emptied and every socket closes, with the usual
  // disconnect line.
  EXPECT_TRUE(rig.conn.pending_input().empty());
  EXPECT_TRUE(WaitUntil([&] { return !rig.conn.AnySocketOpen(); }));
  EXPECT_TRUE(rig.view.HasLine(conn_text::kDisconnectedLine));
}

// Unpaused, bytes without magic are dropped as they arrive, so pending input stays empty after
// every MiB and the cap is never reached.
TEST(InputCap, UnpausedGarbageNeverAccumulates) {
  Rig rig;
  rig.Open(M::kYcht);
  const std::string mib(1 << 20, 'q');
  std::size_t most = 0;
  for (int i = 0; i < 9; ++i) {
    rig.peer.Send(mib, rig.view);
    most = std::max(most, rig.conn.pending_input().size());
  }
  EXPECT_EQ(most, 0u);
  EXPECT_TRUE(rig.conn.AnySocketOpen());
  EXPECT_FALSE(rig.view.HasLine(conn_text::kInputOverflowLine));
}

// --- Slicing ----------------------------------------------------------------

// `bytes` worth of numbered room packets of one size.
std::vector<std::string> Flood(std::size_t bytes) {
  std::vector<std::string> packets;
  // Packets are added until their total reaches `bytes`, so the last one may overshoot it.
  for (std::size_t total = 0; total < bytes; total += packets.back().size()) {
    const std::string n = std::to_string(packets.size());
    // The payload is an eight-digit zero-padded index plus 1000 'f', so every packet has the same
    // size; index 12 gives "00000012".
    packets.push_back(YmsgPacket(168, std::string(8 - n.size(), '0') + n + std::string(1000, 'f')));
  }
  return packets;
}

std::string Joined(const std::vector<std::string>& packets) {
  std::string all;
  for (const std::string& p : packets) all += p;
  return all;
}

// Resuming dispatches one slice at once and the rest in later turns; a
// pause between them collects the rest again, in order.
TEST(Slicing, ResumingALongPauseDispatchesOneSliceNowAndTheRestInOrderLater) {
  Rig rig;
  rig.Open(M::kDhtml);
  rig.conn.SetPaused(true);
  const std::vector<std::string> sent = Flood(4 * ConnectionManager::kDispatchSlice);
  const std::string all = Joined(sent);
  rig.peer.Send(all, rig.view);
  ASSERT_EQ(rig.conn.pending_input().size(), all.size());
  rig.conn.ResumeDispatch();
  const std::size_t now = rig.sink.packets.size();
  EXPECT_GT(now, 0u);
  // A slice may end with the packet that crosses its limit, so at most one packet's size beyond
  // kDispatchSlice goes out at once.
  EXPECT_LE(now * sent[0].size(), ConnectionManager::kDispatchSlice + sent[0].size());

  rig.conn.SetPaused(true);
  // Because all packets are the same size, the undispatched rest starts at now times one packet's
  // size.
  const std::string rest = all.substr(now * sent[0].size());
  // The wait lets the later turn run; finding the pause, it leaves the rest in pending input
  // unchanged.
  ASSERT_TRUE(WaitUntil([&] { return rig.conn.pending_input() == rest; }));
  EXPECT_EQ(rig.sink.packets.size(), now);

  rig.conn.ResumeDispatch();
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == sent.size(); }));
  EXPECT_EQ(rig.sink.packets, sent);
  EXPECT_TRUE(rig.conn.pending_input().empty());
}

// A flood larger than the socket's read buffer, then the server closes: the
// event loop gets control between slices, and every packet is handled, in
// order, before the disconnect is reported.
TEST(Slicing, FloodThenCloseIsHandledInTurnsAndWhollyBeforeTheDisconnect) {
  Rig rig;
  rig.Open(M::kDhtml);
  // Four times the socket's read buffer, so the data arrives over several reads and needs several
  // slices.
  const std::vector<std::string> sent = Flood(4 * ConnectionManager::kSocketReadBuffer);
  std::size_t handled_when_loop_ran = 0;
  bool handled_after_disconnect = false;
  // On the first packet this schedules a zero timer, recording how many packets were handled when
  // the event loop next ran.
  rig.sink.on_packet = [&](std::string_view) {
    if (rig.view.HasLine(conn_text::kDisconnectedLine)) handled_after_disconnect = true;
    if (rig.sink.packets.size() != 1) return;
    QTimer::singleShot(0, [&] { handled_when_loop_ran = rig.sink.packets.size(); });
  };
  rig.peer.SendRaw(Joined(sent));
  rig.peer.Close();
  ASSERT_TRUE(WaitUntil([&] { return rig.view.HasLine(conn_text::kDisconnectedLine); }));
  EXPECT_EQ(rig.sink.packets, sent);
  EXPECT_FALSE(handled_after_disconnect);
  EXPECT_GT(handled_when_loop_ran, 0u);
  // A count above zero and below the total proves the loop ran between slices, before the flood
  // was finished.
  EXPECT_LT(handled_when_loop_ran, sent.size());
}

// --- Re-entrancy --------------------------------------------------------------

TEST(Reentrancy, HandlerRunningANestedLoopIsNotReenteredAndEveryPacketComesOnceInOrder) {
  Rig rig;
  rig.Open(M::kDhtml);
  std::vector<std::string> stream;
  for (int i = 0; i < 6; ++i) stream.push_back(YmsgPacket(168, "n" + std::to_string(i)));
  std::string rest;
  for (int i = 1; i < 6; ++i) rest += stream[i];
  bool first = true;
  std::size_t handled_during_dialog = 0;
  // Only the first packet runs the nested loop; later calls return at once.
  rig.sink.on_packet = [&](std::string_view) {
    if (!first) return;
    first = false;
    // A modal dialog: the peer keeps sending, in small pieces, while its
    // event loop runs.
    QEventLoop loop;
    std::size_t sent = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (sent < rest.size()) {
        // The rest of the stream is sent 13 bytes every 5 ms while the nested loop runs, and the
        // loop quits once all of it has been sent.
        rig.peer.SendRaw(std::string_view(rest).substr(sent, 13));
        sent += 13;
      } else {
        loop.quit();
      }
    });
    timer.start(5);
    loop.exec();
    // Still 1 here: nothing was dispatched while the first handler was running.
    handled_during_dialog = rig.sink.packets.size();
  };
  rig.peer.SendRaw(stream[0]);
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 6; }));
  // A last packet marks the end: nothing came twice before it.
  stream.push_back(YmsgPacket(168, "end"));
  rig.peer.Send(stream.back(), rig.view);
  EXPECT_EQ(rig.sink.packets, stream);
  // A depth of 1 means the sink was never entered while already inside a dispatch.
  EXPECT_EQ(rig.sink.max_depth, 1);
  EXPECT_EQ(handled_during_dialog, 1u);
}

TEST(Reentrancy, ResumeDuringADispatchWaitsForItToFinish) {
  Rig rig;
  rig.Open(M::kYcht);
  const std::string p = YchtPacket(65, "a");
  bool resumed_inside = false;
  // Inside the first dispatch, pausing and resuming must not dispatch the second packet
  // underneath; it comes once the first dispatch returns.
  rig.sink.on_packet = [&](std::string_view) {
    if (resumed_inside) return;
    resumed_inside = true;
    rig.conn.SetPaused(true);
    rig.conn.ResumeDispatch();  // nothing may be dispatched underneath
  };
  rig.peer.Send(p + p, rig.view);
  ASSERT_TRUE(WaitUntil([&] { return rig.sink.packets.size() == 2; }));
  EXPECT_EQ(rig.sink.max_depth, 1);
}

}  // namespace
}  // namespace zorbit::testing
