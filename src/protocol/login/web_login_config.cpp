#include "protocol/login/web_login_config.h"

#include "platform/app_dir.h"
#include "platform/file_case.h"
#include "platform/profile_file.h"

namespace zorbit {

WebLoginServer ReadWebLoginServer(const ProfileFile& ini) {
  WebLoginServer out;
  const std::string host = ini.ReadString("Servers", "WebLoginHost", "");
  bool host_ok = !host.empty() && host.size() <= 255;
  for (char c : host) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == ':' || c == '/') host_ok = false;
  }
  if (host_ok) out.host = host;
  long long port = 0;
  if (ParseProfileInteger(ini.ReadString("Servers", "WebLoginPort", ""), 1, 65535, port)) {
    out.port_text = std::to_string(port);
  }
  return out;
}

WebLoginServer LoadWebLoginServer() {
  const std::string path = FindPathAnyCase(AppDir(), "config.ini");
  if (path.empty()) return {};
  return ReadWebLoginServer(ProfileFile::Load(path));
}

}  // namespace zorbit
