#pragma once
// The partial files ("<name>.$$$") this client's downloads wrote in the
// downloads folder. Only these are removed when the client ends, never
// files found by their pattern: a finished download may itself be named
// "something.$$$", and other programs' files are not ours to remove.
#include <set>
#include <string>

namespace zorbit {

class SharePartFiles {
 public:
  // A download writes its part at `part_path`.
  void Started(const std::string& part_path);
  // A download was renamed to `final_path`: its part is gone, and a part
  // of an earlier download that had the same name is now a finished file.
  void Finished(const std::string& final_path);
  // Removes the parts still there (regular files only, no links or
  // folders) and forgets them all. Returns how many were removed.
  int RemoveAll();
  const std::set<std::string>& paths() const { return parts_; }

 private:
  std::set<std::string> parts_;
};

}  // namespace zorbit
