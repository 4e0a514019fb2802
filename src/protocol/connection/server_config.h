#pragma once
// The host names and ports of the servers, read from the [Servers] section
// of config.ini (see the README), with defaults on loopback where the
// bundled local server listens.
//
// Each role has two alternate hosts, one chosen at random with equal
// probability on every connection attempt; where a role has two ports the
// port is chosen the same way.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "state/connection_mode.h"

namespace zorbit {

class ProfileFile;

inline constexpr const char* kServersSection = "Servers";

struct ServerRole {
  std::array<std::string, 2> hosts;
  std::array<std::uint16_t, 2> ports{};
};

struct ServerConfig {
  // Messenger server (YMSG mode). The real service listens on 23 or 5050;
  // a server without root rights cannot bind 23, so both default to 5050.
  ServerRole messenger{{"127.0.0.1", "127.0.0.1"}, {5050, 5050}};
  // DHTML chat server (DHTML mode), port 8001.
  ServerRole dhtml_chat{{"127.0.0.1", "127.0.0.1"}, {8001, 8001}};
  // YCHT chat server, 8001 or 8002. It shares 8001 with the DHTML chat
  // server, so it defaults to another loopback address.
  ServerRole ycht_chat{{"127.0.0.2", "127.0.0.2"}, {8001, 8002}};
  // CRVN server until the address look-up has found one, its chat port and
  // its account port.
  std::string crvn_host = "127.0.0.1";
  std::uint16_t crvn_port = 8866;
  std::uint16_t crvn_account_port = 8100;
  // The web server holding the CRVN address file (the address look-up).
  std::string crvn_address_host = "127.0.0.1";
  std::uint16_t crvn_address_port = 8080;
  // The own peer servers: the file share, the drawing game, and the
  // address offered to peers for both (empty: the local address of the
  // chat connection, the one that reaches the network the peer is on).
  std::uint16_t file_share_port = 8990;
  std::uint16_t drawing_port = 9999;
  std::string offered_address;
};

// Reads the [Servers] keys; a missing or unusable value (a host with blanks
// or control bytes or longer than 255 bytes, a port outside 1..65535) keeps
// its default.
ServerConfig ReadServerConfig(const ProfileFile& ini);
// ReadServerConfig of AppDir() + "config.ini" (any letter case); defaults
// when there is no such file.
ServerConfig LoadServerConfig();

struct Endpoint {
  std::string host;
  std::uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
};

// Gives a number in [0, bound).
using RandomBelow = std::function<int(int bound)>;
// A RandomBelow on the process's random generator.
RandomBelow DefaultRandom();

// The server of `mode` for one attempt. `crvn_address` is the address the
// CRVN look-up found (empty: the configured CRVN host).
Endpoint ChooseEndpoint(const ServerConfig& config, ConnectionMode mode,
                        const std::string& crvn_address,
                        const RandomBelow& random_below);

}  // namespace zorbit
