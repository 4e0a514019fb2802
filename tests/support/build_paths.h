#pragma once
// Paths of build products a test reads (another program, a library): the
// build writes them beside the test program as "<program>.paths", one
// NAME=path per line (zorbit_build_paths in cmake/ZorbitCommon.cmake).
// Compile definitions would put the clone's folder into the objects' hash.
#include <filesystem>
#include <fstream>
#include <string>

namespace zorbit::testing {

// The path named `name`, or "" when the program has none.
inline std::string BuildPath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::ifstream in(self.string() + ".paths");
  for (std::string line; std::getline(in, line);) {
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=')
      return line.substr(name.size() + 1);
  }
  return {};
}

}  // namespace zorbit::testing
