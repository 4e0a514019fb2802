#pragma once
// Files of the web downloads: names from servers and peers become file
// names only when they are safe, a download is written under ".$$$" and
// renamed into place only once it is whole, and pictures are decoded with
// a bound on their size before any pixel memory is taken.
#include <QImage>

#include <string>
#include <string_view>

namespace zorbit::web {

// The extra extension of a download in progress or a failed one.
inline constexpr const char* kPartialSuffix = ".$$$";

// 1 to 64 bytes of letters, digits, "_", "-" and "."; not starting with "."
// and without "..": a name that passes is a file name in its folder.
bool IsSafeFileName(std::string_view name);

// folder + "/" + name when the name is safe and the resolved path stays in
// the folder; empty otherwise.
std::string PathInFolder(const std::string& folder, std::string_view name);

// Writes `bytes` to path + ".$$$" and renames it to `path`. False (and no
// file of either name left behind) when it cannot.
bool StoreDownload(const std::string& path, std::string_view bytes);
// Leaves the empty marker path + ".$$$" of a failed download.
void MarkFailed(const std::string& path);
bool FileExists(const std::string& path);
void EnsureFolder(const std::string& folder);

// Pictures larger than this on either side are not decoded at all.
inline constexpr int kMaxPictureSide = 4096;

// The picture in `bytes` (JPEG, GIF, BMP, PNG), or a null image when it is
// none or its header states more than `max_side` pixels a side.
QImage DecodeBounded(std::string_view bytes, int max_side = kMaxPictureSide);
QImage LoadBounded(const std::string& path, int max_side = kMaxPictureSide);

}  // namespace zorbit::web
