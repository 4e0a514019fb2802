#pragma once

// Low-level searching and rewriting of CP1252 byte strings, shared by the
// markup helpers and the line decoder. Every function here runs in time
// linear in the length of its input (plus the pattern), so that a hostile
// 64 KiB chat line costs no more than reading it a few times.
//
// Letter case is folded for ASCII letters only; the markup keywords are all
// ASCII, and folding accented CP1252 letters would make tag matching depend
// on the text around the tags.

#include <cstddef>
#include <string>
#include <string_view>

namespace zorbit::markup {

enum class Case { Sensitive, Insensitive };

constexpr char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the first occurrence of needle in hay at or after `from`, or
// npos. An empty needle is found at `from` (when from <= hay.size()).
std::size_t Find(std::string_view hay, std::string_view needle,
                 std::size_t from = 0, Case cs = Case::Insensitive);

inline bool Contains(std::string_view hay, std::string_view needle,
                     Case cs = Case::Insensitive) {
  return Find(hay, needle, 0, cs) != std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix,
                Case cs = Case::Insensitive);

// Delphi-style trim: removes leading and trailing bytes <= ' ' (blanks and
// control characters, NUL included).
std::string_view Trim(std::string_view text);

std::string LowerAscii(std::string_view text);

// Lower case for display text: ASCII letters and the CP1252 capitals
// (0xC0-0xDE except 0xD7, and 0x8A, 0x8C, 0x8E, 0x9F).
std::string LowerCp1252(std::string_view text);

// Counts matches of pattern (case ignored); after each match the character
// that follows it is skipped before searching on. "a" occurs twice in "aaa".
// 0 for an empty pattern.
std::size_t CountSkipping(std::string_view text, std::string_view pattern);

// The number of non-overlapping matches of pattern, case ignored.
std::size_t CountMatches(std::string_view text, std::string_view pattern,
                         Case cs = Case::Insensitive);

// The result of "repeatedly replace the first occurrence of pattern by
// replacement until none is left", computed in one left-to-right pass: the
// text left of the scan position never holds the pattern, so each new match
// is the first occurrence of the whole text. Matches that the replacement
// forms with the text around it are found as the repeated form would find
// them. When the replacement itself holds the pattern the repeated form
// would never end; then the inserted replacement is not searched again.
// A pathological pattern/replacement pair whose repeated form grows the text
// without end stops being rewritten after a work budget linear in the input.
std::string ReplaceRepeated(std::string_view text, std::string_view pattern,
                            std::string_view replacement,
                            Case cs = Case::Insensitive);

// Repeatedly finds the first occurrence of opener and deletes from it
// through the next `closer` character after it (or to the end of the text),
// until no opener is left or maxCount tags are gone. Computed in one pass,
// as above. When lastTag is given it receives the last tag deleted.
std::string RemoveTagsRepeated(std::string_view text, std::string_view opener,
                               char closer, Case cs = Case::Insensitive,
                               std::size_t maxCount = static_cast<std::size_t>(-1),
                               std::string* lastTag = nullptr);

// End (one past) of the tag that starts at `start`: the position after the
// first `closer` at or after start + skip, or text.size() when unclosed.
std::size_t TagEnd(std::string_view text, std::size_t start, std::size_t skip,
                   char closer = '>');

}  // namespace zorbit::markup
