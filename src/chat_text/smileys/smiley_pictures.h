#pragma once
// Smiley pictures as RTF fragments. A picture is kept in "rtfimages" as one
// line, "{\rtf1 {\pict\dibitmap " + the picture's device-independent form
// in lower-case hexadecimal + " }}", and embedded into a chat line as its
// "{\pict ...}" group. Bitmaps (and GIF, JPEG, PNG pictures) are converted
// with Qt's image readers.
//
// Fragments come from disk and from the web, so a fragment is used only
// when it is one picture group and nothing else: no other groups, no text,
// no fields, and picture data that decodes to an image.
#include <cstddef>
#include <string>
#include <string_view>

class QImage;

namespace zorbit {

// Smiley pictures larger than this (either side) are not converted.
inline constexpr int kMaxSmileySide = 128;
// A fragment file or a downloaded picture is read up to this size.
inline constexpr std::size_t kMaxFragmentBytes = 256 * 1024;

// The fragment of an image: its 24-bit device-independent form (info
// header, then the rows bottom-up, each padded to four bytes) in hex.
// Transparent pixels are laid on white. Empty for a null or too large
// image.
std::string ImageToRtf(const QImage& image);

// The fragment of a picture file (BMP, GIF, JPEG or PNG); empty when it
// cannot be read.
std::string BitmapToRtf(const std::string& path);

// Writes BitmapToRtf(bmp_path) as the one line of `rtf_path` (an empty file
// when the bitmap cannot be converted). False when nothing could be
// written or the picture was unreadable.
bool ConvertBitmap(const std::string& bmp_path, const std::string& rtf_path);

// The "{\pict ...}" group of a fragment file's text: its lines joined, a
// leading "{\rtf1 " and the outer closing "}" removed. Empty unless the
// result is a single, well-formed picture group that decodes to an image.
std::string PictureGroupOf(std::string_view file_text);

// What a downloaded picture body becomes on disk: a fragment that passes
// PictureGroupOf (kept as "{\rtf1 " + group + "}"), or a GIF, JPEG, BMP or
// PNG picture converted with ImageToRtf. Empty when the body is neither.
std::string FragmentFromDownload(std::string_view body);

// Loads a picture (GIF; at most 4096 pixels a side) and saves it as a
// Windows bitmap file.
bool GifToBitmap(const std::string& gif_path, const std::string& bmp_path);

}  // namespace zorbit
