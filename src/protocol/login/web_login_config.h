#pragma once
// Where the web cookie login goes: the [Servers] section of config.ini,
// keys "WebLoginHost" (also the request's Host line) and "WebLoginPort",
// defaulting to the bundled local server on loopback.
#include <string>

namespace zorbit {

class ProfileFile;

struct WebLoginServer {
  std::string host = "127.0.0.1";
  std::string port_text = "8080";
};

WebLoginServer ReadWebLoginServer(const ProfileFile& ini);
// ReadWebLoginServer of AppDir() + "config.ini" (any letter case).
WebLoginServer LoadWebLoginServer();

}  // namespace zorbit
