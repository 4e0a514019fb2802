#pragma once

// The escape codes of room chat text: ESC "[" code "m". Colour codes select
// the text colour, style codes switch bold, italic and underline.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rgb.h"

namespace zorbit {

inline constexpr char kEsc = '\x1b';

// Code texts (what stands between ESC "[" and "m").
namespace esc {
inline constexpr std::string_view kBlack = "30";
inline constexpr std::string_view kBlue = "31";
inline constexpr std::string_view kTeal = "32";
inline constexpr std::string_view kGray = "33";
inline constexpr std::string_view kGreen = "34";
inline constexpr std::string_view kMagenta = "35";
inline constexpr std::string_view kPurple = "36";
inline constexpr std::string_view kOlive = "37";
inline constexpr std::string_view kRed = "38";
inline constexpr std::string_view kLime = "39";
inline constexpr std::string_view kBoldOn = "1";
inline constexpr std::string_view kBoldOff = "x1";
inline constexpr std::string_view kItalicOn = "2";
inline constexpr std::string_view kItalicOff = "x2";
inline constexpr std::string_view kUnderlineOn = "4";
inline constexpr std::string_view kUnderlineOff = "x4";
}  // namespace esc

// ESC "[" codeText "m".
std::string EscapeCode(std::string_view codeText);


// The colour of a whole escape code (ESC "[" ... "m"). Codes of five bytes
// or fewer are looked up in the table of ten named colours; anything else of
// that length is white. Longer codes are "#rrggbb": the bytes 2-7 of the
// code text are read as hexadecimal; any non-hexadecimal digit (or a code
// too short to hold six) gives white, and so does a code without its "m".
Rgb ColourCodeToRgb(std::string_view code);

// "Zorbit" with a colour code in front of each letter, then the black code.
const std::string& ProductBanner();

// Every escape code of the text (ESC "[" through the next "m"), in order,
// joined into one string. An ESC "[" without an "m" after it is not a code.
// Stops adding codes once the result would pass maxBytes.
std::string CollectEscapeCodes(std::string_view text, std::size_t maxBytes);

// The value of one hexadecimal digit (either case), or -1.
int HexDigit(char c);

}  // namespace zorbit
