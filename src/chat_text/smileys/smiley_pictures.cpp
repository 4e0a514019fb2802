/*
 * Converts smiley pictures into the one-line RTF fragment form and checks fragments read from disk
 * or the web. ImageToRtf lays the image on white, builds a 24-bit device-independent bitmap
 * (40-byte info header, then padded rows bottom-up) and hex-encodes it between kPrefix and
 * kSuffix. PictureGroupOf reduces a fragment's text to its "{\pict ...}" group, checks its shape
 * character by character, then parses it with rtf::Read to confirm it holds one image within the
 * size limit. FragmentFromDownload routes a body either to that check or to Qt's image readers.
 * Every Qt decode goes through ReadBounded, which checks the declared size first.
 */
#include "chat_text/smileys/smiley_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>

#include "platform/atomic_file.h"
#include "platform/richedit/rtf_reader.h"

namespace zorbit {
namespace {

// For an 18x18 image the result is kPrefix, then 2096 hex digits (1048 bytes), then kSuffix.
// PictureGroupOf reduces exactly this to "{\pict\dibitmap <hex> }".
constexpr std::string_view kPrefix = "{\\rtf1 {\\pict\\dibitmap ";
constexpr std::string_view kSuffix = " }}";

// Appends the low `bytes` bytes in little-endian order: PutLe(out, 40, 4) appends 0x28 0x00 0x00
// 0x00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Writes two lower-case digits per byte, high nibble first: 0xA5 becomes "a5".
void AppendHex(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
}

// A picture read through Qt, refused when its declared size is too large
// (before any pixel is decoded).
QImage ReadBounded(QImageReader& reader, int max_side = kMaxSmileySide) {
  // The size comes from the reader's view of the header. A size that is invalid or empty, or
  // larger than max_side on either side, gives a null image without decoding.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > max_side || size.height() > max_side) {
    return {};
  }
  QImage image;
  if (!reader.read(&image)) return {};
  return image;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "{\pict" control words, hex digits and blanks, then "}": nothing else.
bool IsPictureGroupShape(std::string_view g) {
  // A length of at least 8 rules out bare "{\pict}", which is 7 characters. The scan runs from
  // index 1 up to just before the final "}", so any other brace inside the group is rejected.
  if (g.size() < 8 || g.substr(0, 6) != "{\\pict" || g.back() != '}') return false;
  std::size_t i = 1;
  const std::size_t end = g.size() - 1;
  while (i < end) {
    const char c = g[i];
    if (c == '\\') {
      std::size_t j = i + 1;
      while (j < end && j - i <= 32 && IsLetter(g[j])) ++j;
      // A backslash not followed by a letter, such as an escaped brace or "\'", is rejected, as is
      // a word of 33 or more letters.
      if (j == i + 1 || j - i > 32) return false;
      if (j < end && g[j] == '-') ++j;
      const std::size_t digits = j;
      while (j < end && j - digits <= 10 && IsDigit(g[j])) ++j;
      // Eleven or more digits make the whole group invalid.
      if (j - digits > 10) return false;
      if (j < end && g[j] == ' ') ++j;
      i = j;
    } else if (IsHex(c) || IsBlank(c)) {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string ImageToRtf(const QImage& source) {
  // A null or oversized image gives an empty fragment. Callers treat that as no picture.
  if (source.isNull() || source.width() > kMaxSmileySide || source.height() > kMaxSmileySide) return {};
  QImage image(source.size(), QImage::Format_RGB888);
  image.fill(Qt::white);
  {
    // Transparent pixels on white, as a rich-text control shows them.
    QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      uchar* out = image.scanLine(y);
      for (int x = 0; x < argb.width(); ++x) {
        const int a = qAlpha(in[x]);
        // Each channel is blended over white as (c*a + 255*(255-a))/255. a=0 gives 255 (white),
        // a=255 keeps c, and c=0 with a=128 gives 127. The source was converted to
        // non-premultiplied ARGB32 so c is the straight colour.
        out[3 * x] = static_cast<uchar>((qRed(in[x]) * a + 255 * (255 - a)) / 255);
        out[3 * x + 1] = static_cast<uchar>((qGreen(in[x]) * a + 255 * (255 - a)) / 255);
        out[3 * x + 2] = static_cast<uchar>((qBlue(in[x]) * a + 255 * (255 - a)) / 255);
      }
    }
  }
  const auto width = static_cast<std::uint32_t>(image.width());
  const auto height = static_cast<std::uint32_t>(image.height());
  // Each row is padded to a multiple of four bytes. A width of 18 gives 54 bytes, so (54+3)&~3 =
  // 56, which adds two zero bytes per row.
  const std::uint32_t stride = (width * 3 + 3) & ~3u;
  std::string dib;
  dib.reserve(40 + stride * height);
  PutLe(dib, 40, 4);          // header size
  PutLe(dib, width, 4);
  PutLe(dib, height, 4);      // positive: rows bottom-up
  PutLe(dib, 1, 2);           // planes
  PutLe(dib, 24, 2);          // bits per pixel
  PutLe(dib, 0, 4);           // no compression
  // This is the pixel data size. 56*18 = 1008 for an 18x18 image, so the whole bitmap is 1048
  // bytes.
  PutLe(dib, stride * height, 4);
  PutLe(dib, 2835, 4);        // 72 dpi
  PutLe(dib, 2835, 4);
  PutLe(dib, 0, 4);           // no colour table
  PutLe(dib, 0, 4);
  // The positive height written above means the bottom row is stored first, so rows are emitted
  // from the last scan line up.
  for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
    const uchar* row = image.constScanLine(y);
    for (std::uint32_t x = 0; x < width; ++x) {
      dib.push_back(static_cast<char>(row[3 * x + 2]));  // blue, green, red
      dib.push_back(static_cast<char>(row[3 * x + 1]));
      dib.push_back(static_cast<char>(row[3 * x]));
    }
    dib.append(stride - width * 3, '\0');
  }
  std::string out(kPrefix);
  out.reserve(kPrefix.size() + 2 * dib.size() + kSuffix.size());
  AppendHex(out, dib);
  out += kSuffix;
  return out;
}

std::string BitmapToRtf(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  return ImageToRtf(ReadBounded(reader));
}

bool ConvertBitmap(const std::string& bmp_path, const std::string& rtf_path) {
  const std::string fragment = BitmapToRtf(bmp_path);
  // The file is written even when the fragment is empty, leaving an empty file. The result is true
  // only when the write succeeded and the fragment is not empty.
  return WriteFileAtomic(rtf_path, fragment) && !fragment.empty();
}

std::string PictureGroupOf(std::string_view file_text) {
  // The size is checked before any copy, so a file over the limit is refused outright.
  if (file_text.size() > kMaxFragmentBytes) return {};
  std::string text;
  text.reserve(file_text.size());
  for (char c : file_text) {
    // Line breaks are dropped, so a hex run split over several lines joins into one group.
    if (c != '\r' && c != '\n') text.push_back(c);
  }
  if (text.compare(0, 6, "{\\rtf1") == 0) {
    // Strips "{\rtf1" up to and including the first space. With no space at all the text becomes
    // empty and fails the shape check.
    const std::size_t space = text.find(' ');
    text.erase(0, space == std::string::npos ? text.size() : space + 1);
  }
  // Only the outer brace is removed: "{\pict ... }}" becomes "{\pict ... }".
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "}}") == 0) text.pop_back();
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  if (!IsPictureGroupShape(text)) return {};
  // The data must be a picture: one image and nothing else, no larger than
  // a smiley. The reader refuses a larger declared size before it decodes a
  // pixel, so a small compressed bitmap cannot make it unpack a huge one.
  rtf::Limits limits;
  // The limit is 128*128 = 16384 pixels.
  limits.maxImagePixels = std::int64_t{kMaxSmileySide} * kMaxSmileySide;
  // The group is wrapped again so rtf::Read sees a complete document.
  const rtf::Document doc = rtf::Read("{\\rtf1 " + text + "}", limits);
  if (doc.pieces.size() != 1 || doc.pieces.front().kind != rtf::Piece::Kind::Image) return {};
  const QImage& image = doc.pieces.front().image;
  // The sides are checked separately because the pixel limit alone would pass 256x64, which is
  // also 16384 pixels.
  if (image.width() > kMaxSmileySide || image.height() > kMaxSmileySide) return {};
  return text;
}

std::string FragmentFromDownload(std::string_view body) {
  // The first six bytes decide the path. An RTF body is kept as "{\rtf1 " + group + "}", which is
  // the same form ImageToRtf produces.
  if (body.substr(0, 6) == "{\\rtf1") {
    const std::string group = PictureGroupOf(body);
    return group.empty() ? std::string() : "{\\rtf1 " + group + "}";
  }
  // The reader works on a buffer over a copy of the body and detects the format from its content.
  // Only these four formats are accepted; any other format Qt can read gives an empty result.
  QByteArray bytes(body.data(), static_cast<qsizetype>(body.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  if (format != "gif" && format != "jpeg" && format != "bmp" && format != "png") return {};
  return ImageToRtf(ReadBounded(reader));
}

bool GifToBitmap(const std::string& gif_path, const std::string& bmp_path) {
  QImageReader reader(QString::fromStdString(gif_path));
  // Up to 4096 pixels a side is accepted here instead of kMaxSmileySide, because the bitmap
  // written is not an RTF fragment. A later conversion still applies the smiley limit.
  const QImage image = ReadBounded(reader, 4096);
  return !image.isNull() && image.save(QString::fromStdString(bmp_path), "BMP");
}

}  // namespace zorbit
