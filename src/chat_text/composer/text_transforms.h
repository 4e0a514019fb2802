#pragma once
// The changes made to a typed line before it is formatted: cleaning of
// control characters, placeholders, and the text toys of the Format menu.
// Pure functions on CP1252 byte strings.
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/build_number.h"

namespace zorbit {

// Removes what must not go into a chat packet: NUL and the other control
// characters except ESC (the escape codes) and line breaks. A tab becomes a
// space; a lone CR or LF becomes CR LF, the line break of chat text.
std::string CleanOutgoingText(std::string_view text);

// True when the text holds nothing but blanks and control characters.
bool IsBlankText(std::string_view text);

// Values of the placeholders.
struct MacroValues {
  std::string time;      // "%time": the current date and time
  int ignoredCount = 0;  // "%ignored": entries of the ignore list
  int usersCount = 0;    // "%users": users in the room
};

// The build number "%build" shows after the product banner: ClientBuildNumber()
// (platform/build_number.h).
// Placeholders are replaced only in texts shorter than this.
inline constexpr std::size_t kMacroTextLimit = 600;

// "%time", "%build", "%ignored", "%users" (letter case ignored), only when
// the text is shorter than kMacroTextLimit and holds a "%".
std::string ExpandTextMacros(std::string_view text, const MacroValues& values);

// The date and time as "%time" shows it (local time).
std::string MacroTimeText();

// "Hackers Code": every character of the lower-cased text becomes the
// replacements of all dictionary entries for that letter, from the last
// entry to the first; a space stays a space; other characters are dropped.
// Output stops growing past maxBytes (a huge dictionary cannot blow up a
// line).
std::string HackersCode(std::string_view text,
                        const std::vector<std::pair<char, std::string>>& dictionary,
                        std::size_t maxBytes);

// "Cool Rovi Text": each character is kept or put in upper case, with equal
// chance.
std::string CoolRoviText(std::string_view text, std::mt19937& random);

// "Mirror your text": the characters in reverse order.
std::string MirrorText(std::string_view text);

// Trims blanks and control characters from both ends.
std::string TrimText(std::string_view text);

}  // namespace zorbit
