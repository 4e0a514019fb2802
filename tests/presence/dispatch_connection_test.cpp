// Dispatch behind a real connection: a handler that opens a modal dialog
// (a nested event loop) while the server keeps sending; packets after bytes
// at which the cutting loop stops.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "connection_support.h"
#include "protocol/dispatch/dispatcher.h"
#include "recording_dispatch_view.h"

namespace zorbit::testing {
namespace {

// The prompt handler runs a nested QEventLoop, as a modal dialog does, while the peer feeds the
// remaining packets. The test expects them handled once, in order, and only after the prompt
// handler returns.
TEST(DispatchBehindConnection, ModalDialogInAHandlerKeepsPacketsOnceAndInOrder) {
  RecordingView view;
  RecordingDispatchView screen;
  Dispatcher dispatcher(screen);
  PacketLog log;
  ScriptedPeer peer;
  ConnectionManager conn(view, dispatcher, log, AllOn(peer.port()));

  std::vector<std::string> handled;
  // depth counts handlers on the stack. A max_depth of 2 would mean a packet was dispatched from
  // inside the nested loop while the prompt handler was still running.
  int depth = 0, max_depth = 0;
  // rest holds the bytes the peer sends while the first prompt is open. Clearing it afterwards
  // makes the second prompt's loop quit on its first tick.
  std::string rest;
  dispatcher.SetSlot(HandlerSlot::kBuddyRequestPrompt, [&](std::string_view p) {
    ++depth;
    max_depth = std::max(max_depth, depth);
    handled.emplace_back(p);
    // The accept prompt: the server sends the rest while it is open.
    QEventLoop dialog;
    std::size_t sent = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
      if (sent < rest.size()) {
        // Seven-byte pieces cut packets inside headers and payloads, so the connection has to join
        // them across reads.
        peer.SendRaw(std::string_view(rest).substr(sent, 7));
        sent += 7;
      } else {
        dialog.quit();
      }
    });
    // One piece goes out every 3 ms, and the first tick after the last piece ends the nested loop.
    t.start(3);
    dialog.exec();
    rest.clear();
    --depth;
  });
  dispatcher.SetSlot(HandlerSlot::kRoomLine, [&](std::string_view p) {
    ++depth;
    max_depth = std::max(max_depth, depth);
    handled.emplace_back(p);
    --depth;
  });

  conn.Connect(ConnectionMode::kYmsg, LoginDetails{"me", "", "", ""});
  ASSERT_TRUE(peer.WaitForClient());
  ASSERT_TRUE(WaitUntil([&] { return !peer.received().empty(); }));
  // The challenge reply goes out only once the client has written something, and before any test
  // packet.
  peer.Send(YmsgPacket(87, "challenge"), view);

  const std::string request = YmsgPacket(15, "3\xC0\x80pal\xC0\x80");
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) {
    lines.push_back(YmsgPacket(168, "117\xC0\x80line " + std::to_string(i) + "\xC0\x80"));
    rest += lines.back();
  }
  const std::string second_request = YmsgPacket(15, "3\xC0\x80two\xC0\x80");
  rest += second_request;  // a second prompt arriving during the first
  peer.SendRaw(request);
  // The seven calls are the first prompt, the five room lines and the second prompt. A depth of 0
  // means no handler is still inside its loop.
  ASSERT_TRUE(WaitUntil([&] { return handled.size() == 7 && depth == 0; }, 10000));
  std::vector<std::string> expected{request};
  expected.insert(expected.end(), lines.begin(), lines.end());
  expected.push_back(second_request);
  EXPECT_EQ(handled, expected);
  // depth never reached 2, so nothing was dispatched from inside the open dialog; the second
  // prompt was handled after the first one returned.
  EXPECT_EQ(max_depth, 1);
  // Every byte the peer sent was consumed and none is left waiting.
  EXPECT_TRUE(conn.pending_input().empty());
}

TEST(DispatchBehindConnection, PacketsAfterBytesWhereTheCuttingStopsAreHandledWithTheirRead) {
  RecordingView view;
  RecordingDispatchView screen;
  Dispatcher dispatcher(screen);
  PacketLog log;
  ScriptedPeer peer;
  ConnectionManager conn(view, dispatcher, log, AllOn(peer.port()));
  std::vector<std::string> handled;
  dispatcher.SetSlot(HandlerSlot::kRoomLine, [&](std::string_view p) { handled.emplace_back(p); });
  conn.Connect(ConnectionMode::kDhtml, LoginDetails{"me", "", "ck", ""});
  ASSERT_TRUE(peer.WaitForClient());
  ASSERT_TRUE(WaitUntil([&] { return !peer.received().empty(); }));

  const std::string a = YmsgPacket(168, "117\xC0\x80one\xC0\x80");
  const std::string b = YmsgPacket(168, "117\xC0\x80two\xC0\x80");
  // Each write is one read followed by silence from the server.
  peer.Send(a + "\x01\x02" + b, view);
  EXPECT_EQ(handled, (std::vector<std::string>{a, b}));
  // With a partial magic in front and "junk" between the packets, both packets are still handled
  // and nothing stays pending.
  peer.Send("YMS" + a + "junk" + b, view);
  EXPECT_EQ(handled, (std::vector<std::string>{a, b, a, b}));
  EXPECT_TRUE(conn.pending_input().empty());
}

}  // namespace
}  // namespace zorbit::testing
