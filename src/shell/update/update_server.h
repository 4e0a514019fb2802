#pragma once
// The update server: config.ini "[Servers]" UpdateHost / UpdatePort, and
// UpdatePath, the folder holding "build.txt" and the releases (starting
// and ending with "/").
#include <cstdint>
#include <string>

namespace zorbit {

struct UpdateServer {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8080;
  std::string folder = "/~zorbit/update/";
};

UpdateServer LoadUpdateServer();

// The build-information request: "GET <folder>build.txt HTTP/1.0", Host,
// "Pragma: no-cache".
std::string BuildInfoRequest(const UpdateServer& server);

}  // namespace zorbit
