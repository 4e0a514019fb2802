// Private messages and typing notices through the bundled server, seen by
// bare clients of both chat ports over loopback. The clients send what the
// real client's builders make; the server must deliver with the sender it
// knows is logged in, to the target's connections in the form of their
// port, and keep the text byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bare_ymsg_client.h"
#include "devserver/dev_server.h"
#include "protocol/packet_builders.h"
#include "support/event_wait.h"

namespace zorbit::devserver {
namespace {

using test_client::BareClient;
using test_client::Packet;

constexpr int kWaitMs = 30000;
constexpr const char* kRelayPassword = "pw";

const char* PortName(ChatPort port) { return port == ChatPort::kMessenger ? "messenger" : "dhtml"; }
// The service a client of `port` reads a PM in.
int PmService(ChatPort port) { return port == ChatPort::kMessenger ? 6 : 32; }
ConnectionMode ModeOf(ChatPort port) {
  return port == ChatPort::kMessenger ? ConnectionMode::kYmsg : ConnectionMode::kDhtml;
}
// The PM request a client of `port` sends; `claimed` is the own id it
// names.
std::string PmRequest(ChatPort port, const std::string& claimed, const std::string& to, const std::string& text) {
  return BuildPrivateMessage(PacketContext{ModeOf(port), claimed, {}}, to, text);
}

class PmLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    DevServerOptions options = AnyFreePorts();
    ASSERT_TRUE(server.Start(options));
  }
  // A client of `port` logged in as `id` (added as an account with
  // kRelayPassword).
  std::unique_ptr<BareClient> LoggedIn(ChatPort port, const std::string& id) {
    server.accounts().Add(id, kRelayPassword);
    auto client = std::make_unique<BareClient>(Port(port), port);
    EXPECT_TRUE(client->Login(id, kRelayPassword)) << id << " on the " << PortName(port) << " port";
    return client;
  }
  quint16 Port(ChatPort port) const {
    return port == ChatPort::kMessenger ? server.messenger_port() : server.dhtml_port();
  }

  DevServer server;
};

void ExpectPm(const Packet& p, int service, const std::string& from, const std::string& to, const std::string& text) {
  EXPECT_EQ(p.service, service);
  EXPECT_EQ(p.Get("4"), from);
  EXPECT_EQ(p.Get("5"), to);
  EXPECT_EQ(p.Get("14"), text);
}

TEST_F(PmLoopback, TheDefaultAccountsAndAddedOnesLogIn) {
  server.accounts().Add("Pm_Pal", "pal");
  const struct {
    const char* id;
    const char* password;
    bool good;
  } cases[] = {
      {"zorbit_user", "zorbit", true}, {"demo", "demo", true},   {"tester", "secret", true},
      {"pm_pal", "pal", true},         {"demo", "wrong", false}, {"stranger", "pw", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + ":" + c.password);
    BareClient client(server.messenger_port());
    EXPECT_EQ(client.Login(c.id, c.password), c.good);
    EXPECT_EQ(client.Refused(), !c.good);
  }
}

TEST_F(PmLoopback, APmReachesItsTargetInTheFormOfTheTargetsPort) {
  const std::string text = "hi <b>there</b> \x01\x7F\xE9\xFF";
  const struct {
    ChatPort from;
    ChatPort to;
    bool plain;  // the automatic-reply form (service 6 whatever the mode)
  } cases[] = {
      {ChatPort::kMessenger, ChatPort::kMessenger, false},
      {ChatPort::kMessenger, ChatPort::kDhtml, false},
      {ChatPort::kDhtml, ChatPort::kMessenger, false},
      {ChatPort::kDhtml, ChatPort::kDhtml, false},
      {ChatPort::kDhtml, ChatPort::kMessenger, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(PortName(c.from)) + " to " + PortName(c.to) + (c.plain ? ", plain form" : ""));
    const std::string sender = "sender" + std::to_string(n);
    const std::string target = "target" + std::to_string(n++);
    auto a = LoggedIn(c.from, sender);
    auto b = LoggedIn(c.to, target);
    // The packet claims another sender and spells the target in capitals:
    // the server goes by who is logged in and ignores the case.
    std::string upper = target;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    a->Write(c.plain ? BuildPlainPrivateMessage(PacketContext{ModeOf(c.from), "impostor", {}}, upper, text)
                     : PmRequest(c.from, "impostor", upper, text));
    const Packet* got = b->WaitForPacket([](const Packet& p) { return p.service == 6 || p.service == 32; }, kWaitMs);
    ASSERT_TRUE(got);
    ExpectPm(*got, PmService(c.to), sender, target, text);
    EXPECT_TRUE(a->Of(6).empty() && a->Of(32).empty()) << "nothing back to the sender";
  }
}

TEST_F(PmLoopback, APmToOneselfComesBackAndOneToNobodyIsDropped) {
  for (ChatPort port : {ChatPort::kMessenger, ChatPort::kDhtml}) {
    SCOPED_TRACE(PortName(port));
    const std::string me = std::string("pinger_") + PortName(port);
    auto a = LoggedIn(port, me);
    a->Write(PmRequest(port, me, "nobody_home", "anyone?"));
    a->Write(PmRequest(port, me, me, "[zorbit ping]4242"));
    ASSERT_TRUE(a->WaitForPacket([](const Packet& p) { return p.Get("14") == "[zorbit ping]4242"; }, kWaitMs));
    const std::vector<Packet> pms = a->Of(PmService(port));
    ASSERT_EQ(pms.size(), 1u) << "the PM to nobody gets no answer";
    ExpectPm(pms[0], PmService(port), me, me, "[zorbit ping]4242");
  }
}

TEST_F(PmLoopback, TypingNoticesGoToTheTarget) {
  auto ann = LoggedIn(ChatPort::kMessenger, "ann");
  auto bob = LoggedIn(ChatPort::kDhtml, "bob");
  // A game notice is not a typing notice: not relayed.
  ann->Send(YmsgService::kNotify, {{"4", "ann"}, {"5", "bob"}, {"13", "1"}, {"49", "GAME"}});
  for (const char* state : {"1", "0"}) {
    ann->Send(YmsgService::kNotify, {{"4", "not_ann"}, {"5", "Bob"}, {"14", " "}, {"13", state}, {"49", "TYPING"}});
  }
  ASSERT_TRUE(WaitFor([&] { return bob->Of(75).size() == 2; }, kWaitMs));
  // The marker PM comes after anything the game notice could have caused.
  ann->Write(PmRequest(ChatPort::kMessenger, "ann", "bob", "marker"));
  ASSERT_TRUE(bob->WaitForPacket([](const Packet& p) { return p.service == 32; }, kWaitMs));
  const std::vector<Packet> notices = bob->Of(75);
  ASSERT_EQ(notices.size(), 2u);
  const char* states[] = {"1", "0"};
  for (std::size_t i = 0; i < notices.size(); ++i) {
    EXPECT_EQ(notices[i].Get("4"), "ann");
    EXPECT_EQ(notices[i].Get("5"), "bob");
    EXPECT_EQ(notices[i].Get("13"), states[i]);
    EXPECT_EQ(notices[i].Get("49"), "TYPING");
  }
}

TEST_F(PmLoopback, InjectedPmsAndTypingReachEveryConnectionOfTheTarget) {
  // Bob is logged in on both ports: each connection gets its port's form.
  auto bob_messenger = LoggedIn(ChatPort::kMessenger, "bob");
  auto bob_dhtml = LoggedIn(ChatPort::kDhtml, "bob");
  const struct {
    const char* what;
    std::function<int(PmRelay&)> inject;
    bool typing;
    const char* from;
    const char* to;
    const char* value;  // 14 for a PM, 13 for a typing notice
  } cases[] = {
      {"a stranger's PM", [](PmRelay& r) { return r.InjectPm("BOB", "Stranger_Sam", "hello"); }, false,
       "Stranger_Sam", "bob", "hello"},
      {"a PM naming another target",
       [](PmRelay& r) { return r.InjectPmWithTarget("bob", "zorbit_bot", "someone_else", "psst"); }, false,
       "zorbit_bot", "someone_else", "psst"},
      {"typing", [](PmRelay& r) { return r.InjectTyping("bob", "Stranger_Sam", "1"); }, true, "Stranger_Sam",
       "bob", "1"},
  };
  EXPECT_EQ(server.pm().InjectPm("nobody_home", "Stranger_Sam", "hello"), 0);
  EXPECT_EQ(server.pm().InjectTyping("nobody_home", "Stranger_Sam", "1"), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = bob_messenger->packets.size() + bob_dhtml->packets.size();
    EXPECT_EQ(c.inject(server.pm()), 2);
    ASSERT_TRUE(WaitFor(
        [&] { return bob_messenger->packets.size() + bob_dhtml->packets.size() == before + 2; }, kWaitMs));
    for (BareClient* bob : {bob_messenger.get(), bob_dhtml.get()}) {
      const Packet& p = bob->packets.back();
      const int service = c.typing ? 75 : PmService(bob == bob_messenger.get() ? ChatPort::kMessenger
                                                                              : ChatPort::kDhtml);
      EXPECT_EQ(p.service, service);
      EXPECT_EQ(p.Get("4"), c.from);
      EXPECT_EQ(p.Get("5"), c.to);
      EXPECT_EQ(p.Get(c.typing ? "13" : "14"), c.value);
      if (c.typing) {
        EXPECT_EQ(p.Get("49"), "TYPING");
      }
    }
  }
}

TEST_F(PmLoopback, ALongBinaryTextArrivesWhole) {
  // Every byte value but 0xC0, which could pair with 0x80 into a field
  // separator (the builders drop those).
  std::string text;
  for (int i = 0; text.size() < 60000; ++i) {
    const char c = static_cast<char>(i % 256);
    if (c != '\xC0') text.push_back(c);
  }
  for (ChatPort from : {ChatPort::kMessenger, ChatPort::kDhtml}) {
    SCOPED_TRACE(PortName(from));
    const ChatPort to = from == ChatPort::kMessenger ? ChatPort::kDhtml : ChatPort::kMessenger;
    const std::string sender = std::string("long_") + PortName(from);
    const std::string target = std::string("reader_") + PortName(to);
    auto a = LoggedIn(from, sender);
    auto b = LoggedIn(to, target);
    const std::string request = PmRequest(from, sender, target, text);
    ASSERT_FALSE(request.empty());
    a->Write(request);
    const Packet* got = b->WaitForPacket([&](const Packet& p) { return p.service == PmService(to); }, kWaitMs);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Get("4"), sender);
    EXPECT_TRUE(got->Get("14") == text) << "received " << got->Get("14").size() << " bytes";
  }
}

}  // namespace
}  // namespace zorbit::devserver
