#include "protocol/login/web_login_config.h"

#include "platform/app_dir.h"
#include "platform/file_case.h"
#include "platform/profile_file.h"

namespace zorbit {

WebLoginServer ReadWebLoginServer(const ProfileFile& ini) {
  WebLoginServer out;
  const ProfileHostPort read = ReadProfileHostPort(ini, "Servers", "WebLoginHost", "WebLoginPort");
  if (read.host) out.host = *read.host;
  if (read.port) out.port_text = std::to_string(*read.port);
  return out;
}

WebLoginServer LoadWebLoginServer() {
  const std::string path = FindPathAnyCase(AppDir(), "config.ini");
  if (path.empty()) return {};
  return ReadWebLoginServer(ProfileFile::Load(path));
}

}  // namespace zorbit
