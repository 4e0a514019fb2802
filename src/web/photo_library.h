#pragma once
// The photo library of the profile pictures in "ProfilePics": the list of
// pictures (names holding ".bmp", ".gif", ".jpg" or ".wmf"), with every GIF
// converted to a BMP of the same name first. A GIF is deleted only once
// its BMP is written, so a picture that does not convert stays as it was.
#include <string>
#include <vector>

#include "web/web_services.h"

namespace zorbit::web {

// Converts the folder's GIFs and lists its pictures, sorted; at most
// kMaxLibraryFiles.
inline constexpr std::size_t kMaxLibraryFiles = 10000;
std::vector<std::string> PreparePhotoLibrary(const std::string& folder);

// The profile page address of a library file: the profile server and the
// file name before its first ".".
std::string LibraryProfileAddress(const std::string& file, const WebEndpoint& profile);

// Deletes a listed picture (a safe name in the folder only).
bool DeleteLibraryFile(const std::string& folder, const std::string& file);

}  // namespace zorbit::web
