/*
 * Resolves file names without regard to ASCII letter case. FindPathAnyCase walks a relative path
 * one part at a time, taking each part's exact entry when it exists and otherwise the smallest
 * case-insensitive match in byte order, and gives an empty result as soon as a part is invalid or
 * absent. FindAllSpellings lists every case variant of one name, and WriteFileOneSpelling uses it
 * after an atomic write to unlink the variants that are not folders.
 */
#include "platform/file_case.h"

#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>

namespace zorbit {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat, so a symbolic link counts as present even when its target is missing.
  return ::lstat(path.c_str(), &st) == 0;
}

bool ValidPart(std::string_view part) {
  return !part.empty() && part != "." && part != ".." && part.find('\0') == std::string_view::npos;
}

// The entry of `dir` named `part` exactly, else the first (in name order, so
// the choice does not depend on the directory's order) equal ignoring case.
std::string MatchPart(const std::string& dir, std::string_view part) {
  // dir is empty or ends with "/", so plain concatenation forms the path.
  const std::string exact = dir + std::string(part);
  if (Exists(exact)) return exact;
  std::vector<std::string> hits;
  if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (name != "." && name != ".." && EqualsIgnoreCase(name, part)) hits.emplace_back(name);
    }
    ::closedir(d);
  }
  if (hits.empty()) return {};
  // Byte order puts capitals first: "README" sorts before "ReadMe" because 'E' < 'e'.
  std::sort(hits.begin(), hits.end());
  return dir + hits.front();
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Only ASCII letters fold; other bytes compare as unsigned, so 0xC9 sorts after 'z'.
    const auto x = static_cast<unsigned char>(Lower(a[i]));
    const auto y = static_cast<unsigned char>(Lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // A prefix sorts first: "ab" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : 1;
}

std::string FindPathAnyCase(const std::string& folder, const std::string& relative) {
  std::string current = folder;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = relative.find('/', start);
    const std::string_view part =
        std::string_view(relative).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // An empty part, as in "a//b" or a trailing "/", ends the search with nothing.
    if (!ValidPart(part)) return {};
    std::string found = MatchPart(current, part);
    if (found.empty()) return {};
    if (slash == std::string::npos) return found;
    current = found + "/";
    start = slash + 1;
  }
}

std::vector<std::string> FindAllSpellings(const std::string& folder, const std::string& name) {
  std::vector<std::string> out;
  if (!ValidPart(name)) return out;
  if (DIR* d = ::opendir(folder.empty() ? "." : folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string_view entry = e->d_name;
      if (entry != "." && entry != ".." && EqualsIgnoreCase(entry, name)) out.emplace_back(entry);
    }
    ::closedir(d);
  }
  std::sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
    // The exact spelling sorts first, the others in byte order.
    if ((a == name) != (b == name)) return a == name;
    return a < b;
  });
  for (auto& s : out) s = folder + s;
  return out;
}

}  // namespace zorbit

namespace zorbit {

bool WriteFileOneSpelling(const std::string& folder, const std::string& name, std::string_view bytes,
                          FileAccess access) {
  if (!WriteFileAtomic(folder + name, bytes, access)) return false;
  for (const std::string& other : FindAllSpellings(folder, name)) {
    // The spelling just written is kept.
    if (other == folder + name) continue;
    struct stat st {};
    // Folders are never removed; a symbolic link is unlinked itself, since lstat does not follow
    // it.
    if (::lstat(other.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(other.c_str());
  }
  return true;
}

}  // namespace zorbit
