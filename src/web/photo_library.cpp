/*
 * Prepares the list of profile pictures in a folder: each listed GIF is converted to a BMP with
 * the same stem, and the sorted names are used for profile addresses and deletions.
 */
#include "web/photo_library.h"

#include <algorithm>
#include <filesystem>

#include "chat_text/smileys/smiley_pictures.h"
#include "web/picture_files.h"
#include "web/web_text.h"

namespace zorbit::web {
namespace {

namespace fs = std::filesystem;

// Matches the extension anywhere in the lowered name, so "a.gif.txt" is listed too.
bool Listed(const std::string& lower) {
  for (const char* ext : {".bmp", ".gif", ".jpg", ".wmf"})
    if (lower.find(ext) != std::string::npos) return true;
  return false;
}

}  // namespace

std::vector<std::string> PreparePhotoLibrary(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // The cap counts names before duplicates are removed.
    if (names.size() >= kMaxLibraryFiles) break;
    if (!entry.is_regular_file(ec)) continue;
    std::string name = entry.path().filename().string();
    const std::string lower = LowerAscii(name);
    if (!IsSafeFileName(name) || !Listed(lower) || lower.find(kPartialSuffix) != std::string::npos) continue;
    if (lower.size() > 4 && lower.substr(lower.size() - 4) == ".gif") {
      const std::string bmp_name = name.substr(0, name.size() - 4) + ".bmp";
      const std::string gif = PathInFolder(folder, name);
      const std::string bmp = PathInFolder(folder, bmp_name);
      // The GIF is removed only after GifToBitmap succeeds; otherwise the GIF name is listed.
      if (!bmp.empty() && GifToBitmap(gif, bmp)) {
        fs::remove(gif, ec);
        name = bmp_name;
      }
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  // A BMP name can come both from a conversion and from the folder entry itself; unique keeps one.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string LibraryProfileAddress(const std::string& file, const WebEndpoint& profile) {
  // Example: "bob.smile.bmp" gives the profile host, "/" and "bob".
  return "http://" + HostLine(profile) + "/" + file.substr(0, file.find('.'));
}

bool DeleteLibraryFile(const std::string& folder, const std::string& file) {
  const std::string path = PathInFolder(folder, file);
  std::error_code ec;
  return !path.empty() && fs::remove(path, ec);
}

}  // namespace zorbit::web
