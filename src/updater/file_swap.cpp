/*
 * Writes a download to a TempFile, then ReplaceFile renames it over the target after keeping the
 * old file as a backup. RestoreBackup undoes the swap, and TidyLeftovers clears what an
 * interrupted run left. The calls go Open, Write as often as needed, Finish, ReplaceFile, then
 * Keep; without Keep, the destructor's Discard would unlink the path that now names the target.
 * Each rename is followed by an fsync of the folder so the new name is made durable.
 */
#include "file_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zorbitupdate {
namespace {

// A path without a folder means the current folder. Failures are ignored because the rename
// already took place.
void SyncFolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TempFile::~TempFile() { Discard(); }

bool TempFile::Open(const std::string& path) {
  Discard();
  // O_NOFOLLOW refuses a symbolic link at the path, and O_TRUNC empties anything left by an
  // earlier run.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return false;
  path_ = path;
  return true;
}

// write may take fewer bytes than given, so the loop resends the rest. It retries on EINTR and
// treats 0 as failure so it cannot spin forever.
bool TempFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool TempFile::Finish(unsigned mode) {
  if (fd_ < 0) return false;
  // The fd is closed and reset even when fsync or fchmod fails. path_ stays set, so Discard can
  // still remove the file.
  const bool ok = ::fsync(fd_) == 0 && ::fchmod(fd_, static_cast<mode_t>(mode)) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return ok && closed;
}

void TempFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

bool ReplaceFile(const std::string& temp, const std::string& target, const std::string& backup, std::string* error) {
  std::error_code ec;
  if (!backup.empty() && std::filesystem::exists(target, ec)) {
    std::filesystem::remove(backup, ec);
    // A hard link keeps the old bytes under the backup name without copying them. If linking
    // fails, a copy is tried instead.
    std::filesystem::create_hard_link(target, backup, ec);
    if (ec) {
      ec.clear();
      std::filesystem::copy_file(target, backup, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (ec) {
      if (error) *error = "The old client could not be kept as a backup: " + ec.message();
      return false;
    }
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    if (error) *error = std::string("The new file could not be put in place: ") + std::strerror(errno);
    // After a failed rename the target is unchanged, so the backup is no longer needed and is
    // removed.
    if (!backup.empty()) std::filesystem::remove(backup, ec);
    return false;
  }
  SyncFolderOf(target);
  return true;
}

bool RestoreBackup(const std::string& backup, const std::string& target, std::string* error) {
  const bool ok = ::rename(backup.c_str(), target.c_str()) == 0;
  if (!ok && error) *error = std::strerror(errno);
  SyncFolderOf(target);
  return ok;
}

std::string TidyLeftovers(const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto regular = [&ec](const std::string& path) {
    // symlink_status does not follow links, so a symbolic link named like a leftover is never
    // touched.
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
  };
  std::string done;
  const std::string download = target + ".$$$";
  if (regular(download) && fs::remove(download, ec)) done += "An unfinished download was removed. ";
  const std::string backup = target + ".old";
  if (regular(backup)) {
    if (fs::symlink_status(target, ec).type() == fs::file_type::not_found) {
      if (RestoreBackup(backup, target)) done += "The old client was put back from its backup. ";
    } else if (fs::remove(backup, ec)) {
      done += "A backup of an earlier update was removed. ";
    }
  }
  if (!done.empty()) {
    SyncFolderOf(target);
    // Drops the trailing space after the last sentence.
    done.pop_back();
  }
  return done;
}

unsigned FileModeOr(const std::string& path, unsigned fallback) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fallback;
  // 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file type.
  return static_cast<unsigned>(st.st_mode & 07777);
}

}  // namespace zorbitupdate
