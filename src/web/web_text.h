#pragma once
// Text operations of the web look-ups on the byte strings of fetched pages.
// Marker searches ignore letter case. Everything is bounded and linear in
// the page.
#include <cstddef>
#include <string>
#include <string_view>

namespace zorbit::web {

// What a look-up shows or posts is cut to this many characters, so a page
// without its markers never floods the room.
inline constexpr std::size_t kMaxResultChars = 600;

// The position of `marker` in `text` at or after `from`, letter case
// ignored; npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view marker, std::size_t from = 0);

// The text after the first `a` and before the next `b`, trimmed; the whole
// input (trimmed) when either marker is missing.
std::string Between(std::string_view a, std::string_view b, std::string_view text);

// Every occurrence of `t` removed (letter case ignored).
std::string RemoveAll(std::string_view t, std::string_view text);
// Every span from "<" to the next ">" removed (an unclosed "<" ends the text).
std::string StripTags(std::string_view text);
// Every byte in `bytes` removed.
std::string DropChars(std::string_view bytes, std::string_view text);
// Runs of blanks become one blank.
std::string CollapseBlanks(std::string_view text);
std::string Trim(std::string_view text);
std::string LowerAscii(std::string_view text);

// A blank becomes "+"; letters and * - . _ @ stay; every other byte
// becomes "%" and two lower-case hex digits.
std::string UrlEncode(std::string_view text);

// Text fit to show or post: control bytes become blanks, blanks collapse,
// trimmed, and cut to kMaxResultChars.
std::string ShownText(std::string_view text);

// A dotted IPv4 address ("a.b.c.d", each part 0..255 without extra
// leading zeros).
bool IsIpv4Address(std::string_view text);

}  // namespace zorbit::web
