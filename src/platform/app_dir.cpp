/*
 * Resolves the program folder in order: the test override, then ZORBIT_HOME, then a default worked
 * out once from the executable's location. g_mutex guards only the override; the environment is
 * read on every call.
 */
#include "platform/app_dir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace zorbit {
namespace {

std::mutex g_mutex;
std::string g_override;

std::string WithSlash(std::string dir) {
  // The trailing slash lets callers append file names directly.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string ExecutableFolder() {
  std::error_code ec;
  // On Linux /proc/self/exe links to the running executable; if it cannot be read, the current
  // working directory is used instead.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

// The user's own data folder: $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path UserDataFolder() {
  // XDG_DATA_HOME counts only when it holds an absolute path.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
#ifndef _WIN32
  if (!home || !*home) {
    // With HOME unset or empty, the home folder comes from the password database.
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
#endif
  if (!home || !*home) return std::filesystem::temp_directory_path();
  return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace

std::string DefaultProgramFolder(const std::string& exe_folder) {
  const std::filesystem::path exe(exe_folder);
  std::error_code ec;
  // For example, an executable in /usr/bin next to /usr/share/zorbit gets ~/.local/share/zorbit/.
  // Errors from making the folder are ignored through `ec`.
  if (exe.filename() == "bin" && std::filesystem::is_directory(exe.parent_path() / "share" / "zorbit", ec)) {
    const std::filesystem::path mine = UserDataFolder() / "zorbit";
    std::filesystem::create_directories(mine, ec);
    return WithSlash(mine.string());
  }
  return WithSlash(exe_folder);
}

std::string AppDir() {
  {
    std::lock_guard lock(g_mutex);
    // Checked under the lock and before ZORBIT_HOME, so a test override wins over the environment.
    if (!g_override.empty()) return WithSlash(g_override);
  }
  if (const char* home = std::getenv("ZORBIT_HOME"); home && *home)
    return WithSlash(home);
  // Worked out once: the executable does not move.
  static const std::string folder = DefaultProgramFolder(ExecutableFolder());
  return folder;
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
