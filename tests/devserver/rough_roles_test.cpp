// The bundled server's rough roles seen by a bare YMSG client over
// loopback: the flood arrives whole and in order with the quiet line last,
// the scripted roles play their joins, leaves and lines in turn, and a
// line can claim another room. The relay's streams are also driven by hand
// to show they never queue more than about a megabyte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bare_ymsg_client.h"
#include "devserver/dev_server.h"
#include "devserver/room_seed.h"
#include "support/event_wait.h"

namespace zorbit::devserver {
namespace {

// This must equal the server's any_id_password so that any id logs in.
constexpr const char* kPassword = "pw";
// Floods of 2000 lines can take long on a slow machine, so these waits allow two minutes.
constexpr int kFloodWaitMs = 120000;

using test_client::BareClient;
using test_client::Packet;

class RoughRolesLoopback : public ::testing::Test {
 protected:
  // StartServer is not called from SetUp, so each test can pick its role options before the server
  // starts.
  void StartServer(const roles::RoughRoleOptions& roles = {}) {
    server = std::make_unique<DevServer>();
    DevServerOptions options = AnyFreePorts();
    options.any_id_password = kPassword;
    options.roles = roles;
    ASSERT_TRUE(server->Start(options));
  }
  // EXPECT rather than ASSERT means the client is returned even if login failed. The Enter
  // assertions that follow then fail.
  std::unique_ptr<BareClient> LoggedIn(const std::string& id) {
    auto client = std::make_unique<BareClient>(server->messenger_port());
    EXPECT_TRUE(client->Login(id, kPassword));
    return client;
  }

  std::unique_ptr<DevServer> server;
};

// The flood as the client must receive it: every line in order from its
// sender, in the room, then the quiet line.
void ExpectWholeFlood(const std::vector<Packet>& lines, const roles::FloodPlan& plan, const std::string& room) {
  // The extra line is the quiet user's line, which must come after all plan.lines flood lines.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(plan.lines) + 1);
  // Sender and text are recomputed for each index with FloodSender and FloodLineText, so any
  // reordering or loss fails at the first line that differs.
  for (long i = 0; i < plan.lines; ++i) {
    const Packet& p = lines[static_cast<std::size_t>(i)];
    const std::string text = roles::FloodLineText(plan, i);
    ASSERT_EQ(p.Get("109"), roles::FloodSender(plan, i)) << "line " << i;
    ASSERT_EQ(p.Get("117"), text) << "line " << i;
    ASSERT_EQ(p.Get("104"), room) << "line " << i;
    ASSERT_EQ(p.Get("124"), "1") << "line " << i;
    // Every flood line's text must be between 100 and 200 characters long.
    ASSERT_GE(text.size(), 100u) << text;
    ASSERT_LE(text.size(), 200u) << text;
  }
  EXPECT_EQ(lines.back().Event(), std::string(roles::kQuietUser) + ": " + std::string(roles::kQuietText));
}

// Only service 168 packets are kept, in arrival order.
std::vector<Packet> RoomLines(const std::vector<Packet>& packets) {
  std::vector<Packet> out;
  for (const Packet& p : packets) {
    if (p.service == 168) out.push_back(p);
  }
  return out;
}

TEST_F(RoughRolesLoopback, EnteringTheFloodRoomFloodsTheClientThenTheQuietUserSpeaks) {
  roles::RoughRoleOptions options;
  options.on_entry = true;
  // The plan is 20 senders and 2000 lines. The client must see 2001 room lines, with the quiet
  // line last.
  options.flood = {20, 2000};
  StartServer(options);
  auto ann = LoggedIn("ann");
  const Packet* entered = nullptr;
  // entered receives the enter reply, whose "109" pairs are read below as the occupants.
  ASSERT_TRUE(ann->Enter(std::string(roles::kFloodRoom), &entered));
  // The senders and the quiet user are in the room before the flood.
  std::vector<std::string> listed;
  for (const auto& [key, value] : entered->pairs) {
    if (key == "109") listed.push_back(value);
  }
  for (std::string id : {roles::FloodBotId(1), roles::FloodBotId(20), std::string(roles::kQuietUser)}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end()) << id;
  }

  ASSERT_TRUE(WaitFor([&] { return server->roles().Flood(roles::kFloodRoom).finished == 1; }, kFloodWaitMs));
  ASSERT_TRUE(WaitFor([&] { return RoomLines(ann->SinceEntry()).size() == 2001; }, kFloodWaitMs));
  // Equal totals mean no packet other than the flood's lines arrived since entry.
  EXPECT_EQ(ann->SinceEntry().size(), 2001u) << "nothing but the flood";
  ExpectWholeFlood(ann->SinceEntry(), options.flood, std::string(roles::kFloodRoom));
  EXPECT_TRUE(server->roles().Flood(roles::kFloodRoom).quiet_written_at.has_value());
  EXPECT_TRUE(server->roles().Idle());
}

TEST_F(RoughRolesLoopback, FloodOnRequestBringsItsSendersIntoAnyRoomFirst) {
  StartServer();
  auto ann = LoggedIn("ann");
  const std::string room = "Tea Room:1";
  ASSERT_TRUE(ann->Enter(room));
  const roles::FloodPlan plan{3, 2000};
  // StartFlood returns 1 with ann as the room's only client, matching report.clients below.
  EXPECT_EQ(server->roles().StartFlood(room, plan), 1);

  ASSERT_TRUE(WaitFor([&] { return RoomLines(ann->SinceEntry()).size() == 2001; }, kFloodWaitMs));
  const std::vector<std::string> events = ann->EventsSinceEntry();
  ASSERT_GE(events.size(), 4u);
  // The three senders and the quiet user join, in that order, before the first line.
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
            (std::vector<std::string>{"+flood_bot01", "+flood_bot02", "+flood_bot03", "+quiet_quinn"}));
  ExpectWholeFlood(RoomLines(ann->SinceEntry()), plan, room);
  const roles::FloodReport report = server->roles().Flood(room);
  EXPECT_EQ(report.clients, 1);
  EXPECT_EQ(report.finished, 1);
}

TEST_F(RoughRolesLoopback, ScriptedRolesPlayTheirJoinsLeavesAndLinesInTurn) {
  // Each spam bot joins and then says both texts before the next bot joins.
  const std::string spam = "+spam_bot1|spam_bot1: " + std::string(roles::kSpamFirstText) + "|spam_bot1: " +
                           std::string(roles::kSpamSecondText) + "|+spam_bot2|spam_bot2: " +
                           std::string(roles::kSpamFirstText) + "|spam_bot2: " + std::string(roles::kSpamSecondText);
  const struct {
    const char* role;
    std::function<bool(roles::RoughRoles&, const std::string&)> start;
    std::string expected;  // the events, joined with "|"
  } cases[] = {
      {"spam bots", [](roles::RoughRoles& r, const std::string& room) { return r.StartSpamBots(room, 2); }, spam},
      {"clones", [](roles::RoughRoles& r, const std::string& room) { return r.StartClones(room); },
       "+clone_target|+cl0ne_target|+clone_target1|+clone_targett|"
       "-clone_target|-cl0ne_target|-clone_target1|-clone_targett"},
      {"potty mouth",
       [](roles::RoughRoles& r, const std::string& room) { return r.StartPottyMouth(room); },
       "+potty_mouth|potty_mouth: buy cheap pills now|potty_mouth: what the fuck"},
  };
  StartServer();
  const std::string room(seed::kLounge);
  int watchers = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    // A watcher of its own per role: the last one's leave is not in sight.
    auto watcher = LoggedIn("watcher" + std::to_string(++watchers));
    ASSERT_TRUE(watcher->Enter(room));
    ASSERT_TRUE(c.start(server->roles(), room));
    // While a run is active, a second start of the same role is refused.
    EXPECT_FALSE(c.start(server->roles(), room)) << "one run at a time";
    std::string events;
    // The event string is rebuilt on every poll. On timeout, the last string built is printed.
    ASSERT_TRUE(WaitFor([&] {
      events.clear();
      for (const std::string& e : watcher->EventsSinceEntry()) events += (events.empty() ? "" : "|") + e;
      return server->roles().Idle() && events == c.expected;
    })) << events;
  }
}

TEST_F(RoughRolesLoopback, InjectedLinesMayClaimAnotherRoomOrComeFromAStranger) {
  StartServer();
  auto ann = LoggedIn("ann");
  const std::string room(seed::kLounge);
  ASSERT_TRUE(ann->Enter(room));
  // The line is sent to the lounge's one member, but its "104" field names Elsewhere:1, as checked
  // below.
  EXPECT_EQ(server->roles().InjectRoomLineForRoom(room, "Elsewhere:1", "rogue_ray", "psst"), 1);
  // The sender is not in the room, and the final "2" reappears as the packet's "124" value.
  EXPECT_EQ(server->roles().InjectRoomLine(room, "nobody_here", "hi<font YHLT faked>", "2"), 1);
  // An unknown room reaches nobody and returns 0, so ann receives only two packets.
  EXPECT_EQ(server->roles().InjectRoomLine("No Such Room:1", "nobody_here", "hi"), 0);
  ASSERT_TRUE(WaitFor([&] { return ann->SinceEntry().size() == 2; }));
  const std::vector<Packet> got = ann->SinceEntry();
  EXPECT_EQ(got[0].Get("104"), "Elsewhere:1");
  EXPECT_EQ(got[0].Event(), "rogue_ray: psst");
  EXPECT_EQ(got[1].Get("104"), room);
  EXPECT_EQ(got[1].Get("124"), "2");
  EXPECT_EQ(got[1].Event(), "nobody_here: hi<font YHLT faked>");
}

// A connection whose socket sends only when the test says so.
TEST(RoomRelayStream, WritesWhileTheConnectionHoldsLessThanTheHighWaterMark) {
  Accounts accounts;
  RoomModel rooms;
  RoomRelay relay(rooms);
  YmsgSession session(ChatPort::kMessenger, accounts, rooms);
  std::string written;
  std::size_t sent = 0;
  // The second callback reports the queue as bytes written minus bytes the fake socket has sent.
  relay.Attach(&session, [&](const std::string& bytes) { written += bytes; }, [&] { return written.size() - sent; });

  constexpr long kPackets = 50'000;  // 5 MB of 100-byte packets
  long produced = 0;
  int finished = 0;
  PacketStream stream;
  // Each call appends one 100-byte packet: the counter padded with dots. After the packet numbered
  // 49999, produced becomes 50,000 and the call returns false, ending the stream with that packet
  // written.
  stream.next = [&](std::string& out) {
    std::string packet = std::to_string(produced++);
    packet.resize(100, '.');
    out += packet;
    return produced < kPackets;
  };
  stream.finished = [&] { ++finished; };
  // most_queued starts with what Stream wrote at once, before any draining.
  relay.Stream(&session, std::move(stream));

  std::size_t most_queued = written.size() - sent;
  for (int round = 0; finished == 0 && round < 1000; ++round) {
    EXPECT_TRUE(relay.Streaming(&session));
    // The socket sends half its queue each round. With 10,000 bytes written and 0 sent, sent
    // becomes 5,000.
    sent = written.size() - (written.size() - sent) / 2;  // the socket sends half its queue
    // Drained lets the relay write more now that the queue has shrunk.
    relay.Drained(&session);
    most_queued = std::max(most_queued, written.size() - sent);
  }
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(relay.Streaming());
  // The bound is the high-water mark plus one chunk plus one 100-byte packet.
  EXPECT_LE(most_queued, RoomRelay::kStreamHighWater + RoomRelay::kStreamChunk + 100);
  ASSERT_EQ(written.size(), static_cast<std::size_t>(kPackets) * 100);
  EXPECT_EQ(written.substr(0, 3), "0..");
  // The first packet is "0" and the last is "49999", so the order held from first to last.
  EXPECT_EQ(written.substr(written.size() - 100, 6), "49999.");
}

}  // namespace
}  // namespace zorbit::devserver
