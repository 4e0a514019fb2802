/*
 * Answers the smiley paths of the web port. Answer counts each request under its full target, then
 * picks a reply by name: the table, a fixed faulty reply chosen by name prefix, or a bitmap from
 * PictureFragment, hex-encoded into an RTF \pict group. table_, table_missing_ and requests_ are
 * the only state; the setters change it and Answer reads it.
 */
#include "devserver/smileys/smiley_web.h"

#include "devserver/hex_text.h"

#include <cstdint>
#include <functional>

namespace zorbit::devserver {
namespace {

constexpr std::string_view kPrefix = "/~zorbit/rtfimages/";

// The table: a few codes of the client's own table and two of the
// server's (their pictures come only from here).
constexpr std::string_view kTable =
    ":) y_01.\r\n:-) y_01.\r\n:( y_02.\r\n;) y_03.\r\n:d y_04.\r\n(a) kelp_001.\r\n(b) kelp_002.\r\n"
    "(zz) srv_zz.\r\n(yy) srv_yy.\r\n";

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  // Writes the lowest `bytes` bytes, least significant first: 40 with four bytes gives the hex
  // bytes 28 00 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool SafeName(std::string_view name) {
  // Allows 1 to 50 letters, digits, '_' or '-', so any name with a dot or slash fails and is
  // answered 404.
  if (name.empty() || name.size() > 50) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}


// A picture that declares 4096x4096 pixels in about 50 bytes: an 8-bit
// run-length bitmap whose data is only the end-of-bitmap mark, which a
// picture reader would unpack to 16 million pixels.
std::string HugeRunLengthFragment() {
  std::string dib;
  PutLe(dib, 40, 4);
  PutLe(dib, 4096, 4);
  PutLe(dib, 4096, 4);
  PutLe(dib, 1, 2);
  PutLe(dib, 8, 2);
  PutLe(dib, 1, 4);  // run-length encoded, 8 bits a pixel
  PutLe(dib, 2, 4);
  PutLe(dib, 2835, 4);
  PutLe(dib, 2835, 4);
  PutLe(dib, 2, 4);  // two colours
  PutLe(dib, 0, 4);
  PutLe(dib, 0x00ffffff, 4);
  PutLe(dib, 0x00ff0000, 4);
  dib += std::string("\0\1", 2);  // end of bitmap
  return "{\\rtf1 {\\pict\\dibitmap " + HexText(dib) + " }}";
}

}  // namespace

SmileyWeb::SmileyWeb() : table_(kTable) {}

std::string SmileyWeb::PictureFragment(std::string_view name) {
  // A 16x16 24-bit bitmap: a square of the name's colour in a white frame.
  constexpr std::uint32_t kSide = 16;
  // The colour comes from the low three bytes of std::hash, so a name keeps its colour within a
  // run, but the value depends on the standard library.
  const std::size_t hash = std::hash<std::string_view>{}(name);
  const auto r = static_cast<char>(hash & 0xff), g = static_cast<char>((hash >> 8) & 0xff),
             b = static_cast<char>((hash >> 16) & 0xff);
  std::string dib;
  PutLe(dib, 40, 4);
  PutLe(dib, kSide, 4);
  PutLe(dib, kSide, 4);
  PutLe(dib, 1, 2);
  PutLe(dib, 24, 2);
  PutLe(dib, 0, 4);
  // Each row is 16 × 3 = 48 bytes, already a multiple of four, so the pixel data needs no row
  // padding and totals 768 bytes.
  PutLe(dib, kSide * kSide * 3, 4);
  PutLe(dib, 2835, 4);
  PutLe(dib, 2835, 4);
  PutLe(dib, 0, 4);
  PutLe(dib, 0, 4);
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint32_t x = 0; x < kSide; ++x) {
      const bool frame = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
      // Pixels are stored blue, green, red, and rows run from the bottom up, which makes no
      // difference for this symmetric square.
      dib.push_back(frame ? '\xff' : b);
      dib.push_back(frame ? '\xff' : g);
      dib.push_back(frame ? '\xff' : r);
    }
  }
  return "{\\rtf1 {\\pict\\dibitmap " + HexText(dib) + " }}";
}

int SmileyWeb::Requests(const std::string& path) const {
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

std::optional<WebAnswer> SmileyWeb::Answer(std::string_view head) {
  const std::string_view target = GetTarget(head);
  if (!target.starts_with(kPrefix)) return std::nullopt;
  // Every path under the prefix is counted before routing, 404s included, keyed by the full
  // target.
  ++requests_[std::string(target)];
  const std::string_view name = target.substr(kPrefix.size());
  // The table is matched before SafeName, which would refuse it because of its dot.
  if (name == "smileyref.txt" && table_missing_) {
    const std::string page = "<html><body><h1>404 Not Found</h1><p>" + std::string(450, '.') + "</p></body></html>";
    return WebAnswer{"HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: " + std::to_string(page.size()) +
                     "\r\n\r\n" + page};
  }
  if (name == "smileyref.txt") return WebAnswer{OkAnswer(table_)};
  if (!SafeName(name) || name.starts_with("gone_")) {
    return WebAnswer{"HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 9\r\n\r\nNot Found"};
  }
  if (name.starts_with("short_")) return WebAnswer{OkAnswer("{\\rtf1 {\\p")};
  if (name.starts_with("html_")) {
    std::string page = "<html><head><title>Oops</title></head><body>";
    // The filler makes the page 401 bytes: the 44-byte opening, 343 'x' and the 14-byte
    // "</body></html>".
    page.append(401 - page.size() - 14, 'x');
    page += "</body></html>";
    return WebAnswer{OkAnswer(page, "text/html")};
  }
  if (name.starts_with("inject_")) {
    return WebAnswer{OkAnswer("{\\rtf1 {\\pict\\dibitmap 00}{\\field{\\*\\fldinst HYPERLINK \"x\"}}}")};
  }
  if (name.starts_with("huge_")) return WebAnswer{OkAnswer(HugeRunLengthFragment())};
  if (name.starts_with("slow_")) return WebAnswer{OkAnswer(PictureFragment(name)), 10, 100};
  return WebAnswer{OkAnswer(PictureFragment(name))};
}

}  // namespace zorbit::devserver
