/*
 * Reads server hosts and ports from the [Servers] section of a profile file on top of the built-in
 * defaults, and picks the endpoint for a connection mode. Each Read helper writes its target only
 * when the value passes its check, so an absent key leaves the default in place. ChooseEndpoint
 * draws through a RandomBelow, so tests can fix the choices. CRVN mode involves no random draw.
 */
#include "protocol/connection/server_config.h"

#include <QRandomGenerator>

#include "platform/app_dir.h"
#include "platform/file_case.h"
#include "platform/profile_file.h"

namespace zorbit {
namespace {

bool UsableHost(const std::string& host) {
  // The unsigned char loop rejects spaces, control bytes and DEL. Bytes of 0x80 and above pass.
  if (host.empty() || host.size() > 255) return false;
  for (unsigned char c : host)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

void ReadHost(const ProfileFile& ini, const char* key, std::string& host) {
  std::string v = ini.ReadString(kServersSection, key, "");
  // A missing key reads as "", which fails the check, so the default host stays.
  if (UsableHost(v)) host = std::move(v);
}

void ReadPort(const ProfileFile& ini, const char* key, std::uint16_t& port) {
  long long v = 0;
  // The port is written only when ParseProfileInteger reports success for the range 1..65535.
  if (ParseProfileInteger(ini.ReadString(kServersSection, key, ""), 1, 65535, v))
    port = static_cast<std::uint16_t>(v);
}

void ReadRole(const ProfileFile& ini, const char* prefix, ServerRole& role,
              bool two_ports) {
  const std::string p(prefix);
  ReadHost(ini, (p + "Host1").c_str(), role.hosts[0]);
  ReadHost(ini, (p + "Host2").c_str(), role.hosts[1]);
  if (two_ports) {
    ReadPort(ini, (p + "Port1").c_str(), role.ports[0]);
    ReadPort(ini, (p + "Port2").c_str(), role.ports[1]);
  } else {
    ReadPort(ini, (p + "Port").c_str(), role.ports[0]);
    // Single-port roles copy the port into both slots, so Pick's port draw makes no difference.
    // For example, ChatPort=9000 gives 9000 either way.
    role.ports[1] = role.ports[0];
  }
}

Endpoint Pick(const ServerRole& role, const RandomBelow& random_below) {
  // Host first, then port, each an equal choice between the two.
  const int h = random_below(2) == 0 ? 0 : 1;
  const int p = random_below(2) == 0 ? 0 : 1;
  return {role.hosts[h], role.ports[p]};
}

}  // namespace

ServerConfig ReadServerConfig(const ProfileFile& ini) {
  ServerConfig c;
  ReadRole(ini, "Messenger", c.messenger, true);
  ReadRole(ini, "Chat", c.dhtml_chat, false);
  ReadRole(ini, "Ycht", c.ycht_chat, true);
  ReadHost(ini, "CrvnHost", c.crvn_host);
  ReadPort(ini, "CrvnPort", c.crvn_port);
  ReadPort(ini, "CrvnAccountPort", c.crvn_account_port);
  ReadHost(ini, "CrvnAddressHost", c.crvn_address_host);
  ReadPort(ini, "CrvnAddressPort", c.crvn_address_port);
  ReadPort(ini, "FileSharePort", c.file_share_port);
  ReadPort(ini, "PictionaryPort", c.drawing_port);
  ReadHost(ini, "OfferedAddress", c.offered_address);
  return c;
}

ServerConfig LoadServerConfig() {
  const std::string path = FindPathAnyCase(AppDir(), "config.ini");
  if (path.empty()) return ServerConfig{};
  return ReadServerConfig(ProfileFile::Load(path));
}

RandomBelow DefaultRandom() {
  return [](int bound) {
    // A non-positive bound returns 0 without calling bounded.
    return bound <= 0 ? 0 : static_cast<int>(QRandomGenerator::global()->bounded(bound));
  };
}

Endpoint ChooseEndpoint(const ServerConfig& config, ConnectionMode mode,
                        const std::string& crvn_address,
                        const RandomBelow& random_below) {
  switch (mode) {
    case ConnectionMode::kYmsg: return Pick(config.messenger, random_below);
    case ConnectionMode::kDhtml: return Pick(config.dhtml_chat, random_below);
    case ConnectionMode::kYcht: return Pick(config.ycht_chat, random_below);
    case ConnectionMode::kCrvn:
      // The looked-up CRVN address is used only if it passes the same check as the configured
      // hosts. The port is always crvn_port.
      return {UsableHost(crvn_address) ? crvn_address : config.crvn_host,
              config.crvn_port};
  }
  // Only reached for a mode value outside the four enumerators, giving an empty host and port 0.
  return {};
}

}  // namespace zorbit
