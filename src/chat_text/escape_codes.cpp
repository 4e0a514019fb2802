/*
 * Converts between escape codes and colours. It builds ESC "[" ... "m" codes and maps a whole code
 * to an Rgb through the ten named codes or a "#rrggbb" text. It also builds the coloured product
 * banner once and gathers the codes out of a text. White is the result for any code it cannot
 * read.
 */
#include "chat_text/escape_codes.h"

#include <array>

#include "platform/text_search.h"

namespace zorbit {
namespace {

struct NamedColour {
  std::string_view code;
  Rgb rgb;
};

constexpr std::array<NamedColour, 10> kNamedColours{{
    {esc::kBlack, {0, 0, 0}},
    {esc::kBlue, {0, 0, 255}},
    {esc::kTeal, {0, 128, 128}},
    {esc::kGray, {128, 128, 128}},
    {esc::kGreen, {0, 128, 0}},
    {esc::kMagenta, {255, 0, 255}},
    {esc::kPurple, {128, 0, 128}},
    {esc::kOlive, {128, 128, 0}},
    {esc::kRed, {255, 0, 0}},
    {esc::kLime, {0, 255, 0}},
}};

constexpr Rgb kWhite{255, 255, 255};

// Turns two hex digits into one byte: "EA" gives 14 * 16 + 10 = 234. On false, out is left
// untouched.
bool HexByte(std::string_view two, std::uint8_t& out) {
  const int hi = HexDigit(two[0]);
  const int lo = HexDigit(two[1]);
  if (hi < 0 || lo < 0) return false;
  out = static_cast<std::uint8_t>(hi * 16 + lo);
  return true;
}

}  // namespace

std::string EscapeCode(std::string_view codeText) {
  std::string code;
  code.reserve(codeText.size() + 3);
  code += kEsc;
  code += '[';
  code += codeText;
  code += 'm';
  return code;
}

Rgb ColourCodeToRgb(std::string_view code) {
  // The code text: between the first "[" and the "m" that ends the code.
  const std::size_t open = code.find('[');
  // An unterminated code is no colour.
  if (open == std::string_view::npos || code.empty() || markup::AsciiLower(code.back()) != 'm') {
    return kWhite;
  }
  std::string_view inner = code.substr(open + 1);
  inner.remove_suffix(1);
  // The length counts the whole code: ESC "[38m" is five bytes and is looked up as red, while ESC
  // "[#ff0000m" goes to the hex branch.
  if (code.size() <= 5) {
    for (const NamedColour& c : kNamedColours) {
      if (inner == c.code) return c.rgb;
    }
    return kWhite;
  }
  Rgb rgb;
  // Hex digits are read at positions 1 to 6 of the code text, and its first character is skipped
  // without being checked.
  if (inner.size() < 7 || !HexByte(inner.substr(1, 2), rgb.red) ||
      !HexByte(inner.substr(3, 2), rgb.green) || !HexByte(inner.substr(5, 2), rgb.blue)) {
    return kWhite;
  }
  return rgb;
}

const std::string& ProductBanner() {
  // Built on the first call only; later calls return the same string.
  static const std::string banner = [] {
    constexpr std::string_view kName = "Zorbit";
    constexpr std::array<std::string_view, 6> kLetterColours{
        esc::kRed, esc::kBlue, esc::kGreen, esc::kRed, esc::kOlive, esc::kGreen};
    std::string b;
    for (std::size_t i = 0; i < kName.size(); ++i) {
      b += EscapeCode(kLetterColours[i]);
      b += kName[i];
    }
    b += EscapeCode(esc::kBlack);
    return b;
  }();
  return banner;
}

std::string CollectEscapeCodes(std::string_view text, std::size_t maxBytes) {
  std::string codes;
  std::size_t pos = 0;
  while (true) {
    const std::size_t start = markup::Find(text, "\x1b[", pos, markup::Case::Sensitive);
    if (start == std::string_view::npos) break;
    const std::size_t end = markup::Find(text, "m", start + 2);
    if (end == std::string_view::npos) break;
    const std::size_t len = end + 1 - start;
    // Stops at the first code that would not fit, even if a shorter one follows it.
    if (codes.size() + len > maxBytes) break;
    codes.append(text.substr(start, len));
    pos = end + 1;
  }
  return codes;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace zorbit
