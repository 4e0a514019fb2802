/*
 * Writes a whole file by creating a unique temporary beside the target, filling it, flushing and
 * closing it, then renaming it over the target and syncing the folder. Any failing step unlinks
 * the temporary and returns false. ReadFileBounded reads a regular file up to a byte limit, then
 * tries one more byte to report whether it was cut.
 */
#include "platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorbit {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // A short write moves the cursor on: 10 bytes with a write returning 4 leaves 6 for the next
    // round.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // A bare name such as "a.txt" lives in ".", and "/a.txt" lives in "/".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t CurrentUmask() {
  // umask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t old = ::umask(0);
  ::umask(old);
  return old;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileAccess access) {
  if (path.empty() || path.back() == '/') return false;
  // The temporary sits in the target's folder so the rename stays on one file system; mkstemp
  // replaces the six X's.
  std::string temp = path + ".~tmpXXXXXX";
  const int fd = ::mkstemp(temp.data());  // created 0600
  if (fd < 0) return false;
  bool ok = true;
  // OwnerOnly keeps mkstemp's 0600; Normal widens it, e.g. umask 022 gives 0644.
  if (access == FileAccess::Normal) ok = ::fchmod(fd, 0666 & ~CurrentUmask()) == 0;
  ok = ok && WriteAll(fd, bytes);
  ok = ok && ::fsync(fd) == 0;
  // close runs even after an earlier failure so the descriptor is always released; its result
  // joins ok.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The folder sync's outcome is not checked: once the rename succeeded the write counts as done.
  SyncFolder(FolderOf(path));
  return true;
}

bool ReadFileBounded(const std::string& path, std::size_t max_bytes, std::string& out,
                     bool* truncated) {
  out.clear();
  if (truncated) *truncated = false;
  // O_NONBLOCK: opening a FIFO planted under a settings name must not hang;
  // it is then refused as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // The size is only a hint for the first allocation; the loop is bounded by
  // max_bytes whatever the file does meanwhile.
  if (st.st_size > 0) out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), max_bytes));
  char buf[65536];
  while (out.size() < max_bytes) {
    const std::size_t want = std::min(sizeof buf, max_bytes - out.size());
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  // Reading exactly max_bytes cannot tell a full file from a longer one, so one extra byte is
  // probed.
  if (truncated && out.size() >= max_bytes) {
    char extra;
    ssize_t n;
    do n = ::read(fd, &extra, 1); while (n < 0 && errno == EINTR);
    *truncated = n > 0;
  }
  ::close(fd);
  return true;
}

}  // namespace zorbit
