/*
 * Reads where the update server is (host, port and folder) from config.ini on top of the defaults,
 * and builds the HTTP/1.0 request for build.txt in that folder.
 */
#include "shell/update/update_server.h"

#include "platform/app_dir.h"
#include "platform/file_case.h"
#include "platform/http/http_fetch.h"
#include "platform/profile_file.h"

namespace zorbit {

UpdateServer LoadUpdateServer() {
  UpdateServer out;
  LoadConfigServer("UpdateHost", "UpdatePort", out.host, out.port);
  const std::string path = FindPathAnyCase(AppDir(), "config.ini");
  // Without config.ini the host and port from LoadConfigServer stay as they are, and the folder
  // keeps its default.
  if (path.empty()) return out;
  const std::string folder = ProfileFile::Load(path).ReadString("Servers", "UpdatePath", "");
  // The folder goes straight into the request line, so it must be 1 to 255 bytes, begin and end
  // with '/', and hold no blanks or line breaks. For example "/upd/" is taken, while "upd/" keeps
  // the default.
  const bool usable = folder.size() >= 1 && folder.size() <= 255 && folder.front() == '/' && folder.back() == '/' &&
                      folder.find_first_of(" \t\r\n") == std::string::npos;
  if (usable) out.folder = folder;
  return out;
}

std::string BuildInfoRequest(const UpdateServer& server) {
  return "GET " + server.folder + "build.txt HTTP/1.0\r\nHost: " + HttpHostValue(server.host, server.port) +
         "\r\nPragma: no-cache\r\n\r\n";
}

}  // namespace zorbit
