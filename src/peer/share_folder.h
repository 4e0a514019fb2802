#pragma once
// The shared folder as the file share serves it: regular files only
// (no ".", "..", subfolders or links), names that can be listed and asked
// for, sorted, at most kMaxListedNames.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorbit {

std::vector<std::string> ListSharedFiles(const std::string& folder);

struct SharedFile {
  std::string name;  // as on disk
  std::string path;
  std::uint64_t size = 0;
};
// The listed file whose name equals `name` without regard to letter case.
std::optional<SharedFile> FindSharedFile(const std::string& folder, const std::string& name);

}  // namespace zorbit
