#include "platform/app_dir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace zorbit {
namespace {

std::mutex g_mutex;
std::string g_override;

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string ExecutableFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

}  // namespace

std::string AppDir() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return WithSlash(g_override);
  }
  if (const char* home = std::getenv("ZORBIT_HOME"); home && *home)
    return WithSlash(home);
  return WithSlash(ExecutableFolder());
}

void SetAppDirForTesting(const std::string& dir) {
  std::lock_guard lock(g_mutex);
  g_override = dir;
}

std::string FolderOrAppDir(const std::string& folder) {
  if (folder.empty()) return AppDir();
  return folder.back() == '/' ? folder : folder + "/";
}

}  // namespace zorbit
