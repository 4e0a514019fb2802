// The [Servers] section and the choice of host and port per attempt.
#include <gtest/gtest.h>

#include <set>

#include "platform/app_dir.h"
#include "platform/profile_file.h"
#include "protocol/connection/server_config.h"
#include "support/temp_dir.h"

namespace zorbit::testing {
namespace {

using M = ConnectionMode;

TEST(ServerConfig, DefaultsPointAtLoopbackOnPortsANonRootServerCanBind) {
  const ServerConfig c = ReadServerConfig(ProfileFile{});
  EXPECT_EQ(c.messenger.hosts[0], "127.0.0.1");
  EXPECT_EQ(c.messenger.ports, (std::array<std::uint16_t, 2>{5050, 5050}));
  EXPECT_EQ(c.dhtml_chat.ports, (std::array<std::uint16_t, 2>{8001, 8001}));
  EXPECT_EQ(c.ycht_chat.hosts[0], "127.0.0.2");
  EXPECT_EQ(c.ycht_chat.ports, (std::array<std::uint16_t, 2>{8001, 8002}));
  EXPECT_EQ(c.crvn_host, "127.0.0.1");
  EXPECT_EQ(c.crvn_port, 8866);
  EXPECT_EQ(c.crvn_account_port, 8100);
}

TEST(ServerConfig, KeysAreReadAndUnusableValuesKeepTheDefault) {
  // Section and key names match regardless of case. Each rejected value keeps its own default: a
  // host with a space, an empty host, port 0, 70000 (above 65535) and "abc".
  const ProfileFile ini = ProfileFile::Parse(
      "[servers]\n"
      "messengerhost1=m1.example\nMessengerHost2=m2.example\n"
      "MessengerPort1=23\nMessengerPort2=5050\n"
      "ChatHost1=c1\nChatHost2=bad host\nChatPort=0\n"
      "YchtHost1=\nYchtPort1=70000\nYchtPort2=9002\n"
      "CrvnHost=crvn.example\nCrvnPort=abc\nCrvnAccountPort=8101\n");
  const ServerConfig c = ReadServerConfig(ini);
  EXPECT_EQ(c.messenger.hosts, (std::array<std::string, 2>{"m1.example", "m2.example"}));
  EXPECT_EQ(c.messenger.ports, (std::array<std::uint16_t, 2>{23, 5050}));
  EXPECT_EQ(c.dhtml_chat.hosts, (std::array<std::string, 2>{"c1", "127.0.0.1"}));
  // ChatPort=0 is refused, so both chat ports stay 8001.
  EXPECT_EQ(c.dhtml_chat.ports, (std::array<std::uint16_t, 2>{8001, 8001}));
  EXPECT_EQ(c.ycht_chat.hosts[0], "127.0.0.2");
  EXPECT_EQ(c.ycht_chat.ports, (std::array<std::uint16_t, 2>{8001, 9002}));
  EXPECT_EQ(c.crvn_host, "crvn.example");
  EXPECT_EQ(c.crvn_port, 8866);
  EXPECT_EQ(c.crvn_account_port, 8101);
}

TEST(ServerConfig, PeerServerPortsAndTheOfferedAddressCanBeSet) {
  const ServerConfig defaults = ReadServerConfig(ProfileFile{});
  EXPECT_EQ(defaults.file_share_port, 8990);
  EXPECT_EQ(defaults.drawing_port, 9999);
  EXPECT_EQ(defaults.offered_address, "");
  const ServerConfig c = ReadServerConfig(ProfileFile::Parse(
      "[Servers]\nFileSharePort=18990\nPictionaryPort=0\nOfferedAddress=192.168.1.20\n"));
  EXPECT_EQ(c.file_share_port, 18990);
  EXPECT_EQ(c.drawing_port, 9999);
  EXPECT_EQ(c.offered_address, "192.168.1.20");
}

TEST(ServerConfig, LoadsConfigIniOfTheProgramFolderInAnyCase) {
  TempDir dir;
  SetAppDirForTesting(dir.path());
  EXPECT_EQ(LoadServerConfig().messenger.hosts[0], "127.0.0.1");
  // The file name's case differs from the lookup and its lines end in CRLF; both are accepted.
  WriteFile(dir.File("Config.INI"), "[Servers]\r\nMessengerHost1=x.example\r\n");
  EXPECT_EQ(LoadServerConfig().messenger.hosts[0], "x.example");
  // Clears the folder override set above.
  SetAppDirForTesting("");
}

TEST(ServerConfig, EveryAlternateAndPortCanBeChosen) {
  ServerConfig c;
  c.messenger = {{"a", "b"}, {23, 5050}};
  c.ycht_chat = {{"y1", "y2"}, {8001, 8002}};
  // Host first, then port.
  auto seq = [](std::vector<int> v) {
    return [v, i = std::size_t{0}](int) mutable { return v[i++ % v.size()]; };
  };
  // ChooseEndpoint takes the host index first and the port index second, so {0, 1} gives y1 with
  // 8002.
  EXPECT_EQ(ChooseEndpoint(c, M::kYmsg, "", seq({0, 0})), (Endpoint{"a", 23}));
  EXPECT_EQ(ChooseEndpoint(c, M::kYmsg, "", seq({1, 1})), (Endpoint{"b", 5050}));
  EXPECT_EQ(ChooseEndpoint(c, M::kYcht, "", seq({0, 1})), (Endpoint{"y1", 8002}));
  // CRVN has one host, so index 1 still gives crvn_host. A non-empty found host replaces it, while
  // the port stays crvn_port.
  EXPECT_EQ(ChooseEndpoint(c, M::kCrvn, "", seq({1})), (Endpoint{"127.0.0.1", 8866}));
  EXPECT_EQ(ChooseEndpoint(c, M::kCrvn, "found.example", seq({1})),
            (Endpoint{"found.example", 8866}));
}

// Over 200 random attempts, each of the two hosts and two ports must come up at least once.
TEST(ServerConfig, DefaultRandomPicksBothAlternatesOverManyAttempts) {
  ServerConfig c;
  c.messenger = {{"a", "b"}, {23, 5050}};
  const RandomBelow r = DefaultRandom();
  std::set<std::string> hosts;
  std::set<int> ports;
  for (int i = 0; i < 200; ++i) {
    const Endpoint e = ChooseEndpoint(c, M::kYmsg, "", r);
    hosts.insert(e.host);
    ports.insert(e.port);
  }
  EXPECT_EQ(hosts.size(), 2u);
  EXPECT_EQ(ports.size(), 2u);
}

}  // namespace
}  // namespace zorbit::testing
