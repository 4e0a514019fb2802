/*
 * Keeps a set of part-file paths in memory. Started adds one, Finished drops both the part and the
 * final name, and RemoveAll unlinks those still regular files, counting each success, then empties
 * the set.
 */
#include "peer/share_part_files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace zorbit {

void SharePartFiles::Started(const std::string& part_path) {
  if (!part_path.empty()) parts_.insert(part_path);
}

void SharePartFiles::Finished(const std::string& final_path) {
  parts_.erase(final_path + ".$$$");
  parts_.erase(final_path);
}

int SharePartFiles::RemoveAll() {
  int removed = 0;
  for (const std::string& path : parts_) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
  }
  parts_.clear();
  return removed;
}

}  // namespace zorbit
