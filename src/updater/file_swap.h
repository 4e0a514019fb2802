#pragma once
// The updater's file work: a download written to a temporary file in the
// folder of its target, made durable and given its mode before it is
// renamed over the target; the old client kept as a backup until the new
// one has started.
#include <cstdint>
#include <string>
#include <string_view>

namespace zorbitupdate {

// A file being written. Closed (and, unless committed, removed) with the
// object.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  // Creates or empties `path` (mode 0600 while it is written).
  bool Open(const std::string& path);
  bool Write(std::string_view bytes);
  // fsync, then the mode; the file stays.
  bool Finish(unsigned mode);
  // Removes the file (unless Keep was called).
  void Discard();
  // The file is renamed elsewhere now: nothing to remove.
  void Keep() { path_.clear(); }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// Renames `temp` over `target`, and syncs the folder. With a non-empty
// `backup`, the old target is first kept under that name (a hard link, or
// a copy where links are not possible). False with `error` set when
// nothing was replaced.
bool ReplaceFile(const std::string& temp, const std::string& target, const std::string& backup, std::string* error);
// Puts the backup back over the target; false with `error` set (the
// system's reason) when it could not.
bool RestoreBackup(const std::string& backup, const std::string& target, std::string* error = nullptr);
// What a run that was cut short (a crash, a kill) left of its own making
// beside the client's executable `target`: the download "<target>.$$$" is
// removed; the backup "<target>.old" is put back when the target is
// missing, else removed. Only regular files are touched; nothing else of
// the folder. Returns what was done, for the status line ("" for nothing).
std::string TidyLeftovers(const std::string& target);
// The mode of an existing file, or `fallback`.
unsigned FileModeOr(const std::string& path, unsigned fallback);

}  // namespace zorbitupdate
