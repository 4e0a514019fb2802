// The bundled server's rough roles seen by a bare YMSG client over
// loopback: the flood arrives whole and in order with the quiet line last,
// the scripted roles play their joins, leaves and lines in turn, and a
// line can claim another room. The relay's streams are also driven by hand
// to show they never queue more than about a megabyte.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/room_seed.h"
#include "devserver/ymsg_pairs.h"
#include "protocol/cryptlib/thornfield.h"
#include "protocol/packet_frame.h"
#include "protocol/ymsg_header.h"
#include "support/event_wait.h"

namespace zorbit::devserver {
namespace {

constexpr const char* kPassword = "pw";
constexpr int kFloodWaitMs = 120000;

struct Packet {
  int service = 0;
  std::vector<std::pair<std::string, std::string>> pairs;

  std::string Get(std::string_view key) const {
    for (const auto& [k, v] : pairs) {
      if (k == key) return v;
    }
    return {};
  }
  bool Has(std::string_view key) const {
    for (const auto& [k, v] : pairs) {
      if (k == key) return true;
    }
    return false;
  }
  // "+id" a single join, "-id" a leave, "sender: text" a room line.
  std::string Event() const {
    if (service == 152 && !Has("126")) return "+" + Get("109");
    if (service == 155) return "-" + Get("109");
    if (service == 168) return Get("109") + ": " + Get("117");
    return "service " + std::to_string(service);
  }
};

// A YMSG client reduced to what the tests need: the messenger login, one
// room request, and every received packet kept in order.
class BareClient {
 public:
  explicit BareClient(quint16 port) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
  }

  bool Login(const std::string& id) {
    if (!WaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; })) return false;
    Send(YmsgService::kLoginRequest, {{"1", id}});
    const Packet* challenge = WaitForPacket([](const Packet& p) { return p.service == 87 && p.Has("94"); });
    if (!challenge) return false;
    const auto results = cryptlib::ComputeThornfield(id, kPassword, challenge->Get("94"));
    Send(YmsgService::kLoginResponse, {{"0", id}, {"6", results.result1}, {"96", results.result2}});
    return WaitForPacket([](const Packet& p) { return p.service == 1; }) != nullptr;
  }
  // True once the room-entered reply has come; `entered` is that reply.
  bool Enter(const std::string& room, const Packet** entered = nullptr) {
    Send(YmsgService::kJoinRoom, {{"104", room}});
    const Packet* reply =
        WaitForPacket([&](const Packet& p) { return p.service == 152 && p.Has("126") && p.Get("104") == room; });
    if (entered) *entered = reply;
    return reply != nullptr;
  }
  // Packets received after the room-entered reply.
  std::vector<Packet> SinceEntry() const {
    std::vector<Packet> out;
    bool in = false;
    for (const Packet& p : packets) {
      if (in) out.push_back(p);
      if (p.service == 152 && p.Has("126")) in = true;
    }
    return out;
  }
  std::vector<std::string> EventsSinceEntry() const {
    std::vector<std::string> out;
    for (const Packet& p : SinceEntry()) out.push_back(p.Event());
    return out;
  }

  std::vector<Packet> packets;

 private:
  void Send(YmsgService service, std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    YmsgWriter writer(kV12, service, kStatusZero, std::string_view("\0\0\0\0", 4));
    for (const auto& [key, value] : pairs) writer.Pair(key, value);
    const std::string bytes = writer.Finish();
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  const Packet* WaitForPacket(const std::function<bool(const Packet&)>& match) {
    const Packet* found = nullptr;
    WaitFor([&] {
      for (const Packet& p : packets) {
        if (match(p)) found = &p;
      }
      return found != nullptr;
    });
    return found;
  }
  void Read() {
    const QByteArray bytes = socket_.readAll();
    in_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t at = 0;
    for (;;) {
      const std::string_view rest = std::string_view(in_).substr(at);
      const Frame frame = NextFrame(WireProtocol::kYmsg, rest);
      if (frame.status != FrameStatus::kWhole) break;
      const std::string_view whole = rest.substr(0, frame.length);
      Packet packet;
      packet.service = ParseYmsgHeader(whole)->service;
      const YmsgPairs pairs(whole.substr(kYmsgHeaderSize));
      for (const auto& [key, value] : pairs.pairs()) {
        packet.pairs.emplace_back(key, value);
      }
      packets.push_back(std::move(packet));
      at += frame.length;
    }
    in_.erase(0, at);
  }

  QTcpSocket socket_;
  std::string in_;
};

class RoughRolesLoopback : public ::testing::Test {
 protected:
  void StartServer(const roles::RoughRoleOptions& roles = {}) {
    server = std::make_unique<DevServer>();
    DevServerOptions options;
    options.messenger_port = options.dhtml_port = options.web_port = 0;
    options.any_id_password = kPassword;
    options.roles = roles;
    ASSERT_TRUE(server->Start(options));
  }
  std::unique_ptr<BareClient> LoggedIn(const std::string& id) {
    auto client = std::make_unique<BareClient>(server->messenger_port());
    EXPECT_TRUE(client->Login(id));
    return client;
  }

  std::unique_ptr<DevServer> server;
};

// The flood as the client must receive it: every line in order from its
// sender, in the room, then the quiet line.
void ExpectWholeFlood(const std::vector<Packet>& lines, const roles::FloodPlan& plan, const std::string& room) {
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(plan.lines) + 1);
  for (long i = 0; i < plan.lines; ++i) {
    const Packet& p = lines[static_cast<std::size_t>(i)];
    const std::string text = roles::FloodLineText(plan, i);
    ASSERT_EQ(p.Get("109"), roles::FloodSender(plan, i)) << "line " << i;
    ASSERT_EQ(p.Get("117"), text) << "line " << i;
    ASSERT_EQ(p.Get("104"), room) << "line " << i;
    ASSERT_EQ(p.Get("124"), "1") << "line " << i;
    ASSERT_GE(text.size(), 100u) << text;
    ASSERT_LE(text.size(), 200u) << text;
  }
  EXPECT_EQ(lines.back().Event(), std::string(roles::kQuietUser) + ": " + std::string(roles::kQuietText));
}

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
  options.flood = {20, 2000};
  StartServer(options);
  auto ann = LoggedIn("ann");
  const Packet* entered = nullptr;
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
  EXPECT_EQ(server->roles().StartFlood(room, plan), 1);

  ASSERT_TRUE(WaitFor([&] { return RoomLines(ann->SinceEntry()).size() == 2001; }, kFloodWaitMs));
  const std::vector<std::string> events = ann->EventsSinceEntry();
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
            (std::vector<std::string>{"+flood_bot01", "+flood_bot02", "+flood_bot03", "+quiet_quinn"}));
  ExpectWholeFlood(RoomLines(ann->SinceEntry()), plan, room);
  const roles::FloodReport report = server->roles().Flood(room);
  EXPECT_EQ(report.clients, 1);
  EXPECT_EQ(report.finished, 1);
}

TEST_F(RoughRolesLoopback, ScriptedRolesPlayTheirJoinsLeavesAndLinesInTurn) {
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
    EXPECT_FALSE(c.start(server->roles(), room)) << "one run at a time";
    std::string events;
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
  EXPECT_EQ(server->roles().InjectRoomLineForRoom(room, "Elsewhere:1", "rogue_ray", "psst"), 1);
  EXPECT_EQ(server->roles().InjectRoomLine(room, "nobody_here", "hi<font YHLT faked>", "2"), 1);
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
  relay.Attach(&session, [&](const std::string& bytes) { written += bytes; }, [&] { return written.size() - sent; });

  constexpr long kPackets = 50'000;  // 5 MB of 100-byte packets
  long produced = 0;
  int finished = 0;
  PacketStream stream;
  stream.next = [&](std::string& out) {
    std::string packet = std::to_string(produced++);
    packet.resize(100, '.');
    out += packet;
    return produced < kPackets;
  };
  stream.finished = [&] { ++finished; };
  relay.Stream(&session, std::move(stream));

  std::size_t most_queued = written.size() - sent;
  for (int round = 0; finished == 0 && round < 1000; ++round) {
    EXPECT_TRUE(relay.Streaming(&session));
    sent = written.size() - (written.size() - sent) / 2;  // the socket sends half its queue
    relay.Drained(&session);
    most_queued = std::max(most_queued, written.size() - sent);
  }
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(relay.Streaming());
  EXPECT_LE(most_queued, RoomRelay::kStreamHighWater + RoomRelay::kStreamChunk + 100);
  ASSERT_EQ(written.size(), static_cast<std::size_t>(kPackets) * 100);
  EXPECT_EQ(written.substr(0, 3), "0..");
  EXPECT_EQ(written.substr(written.size() - 100, 6), "49999.");
}

}  // namespace
}  // namespace zorbit::devserver
