#pragma once

// Text helpers on chat markup, shared by the decoder, the renderer, the
// composer, the filters and the private-message window. Every search here
// ignores letter case (ASCII letters), and every function is linear in the
// length of its input.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// While the text holds an ESC and an "m" (or "M"): deletes from the first
// ESC through the first "m" or "M" after it, or to the end of the text when
// none follows.
std::string StripEscCodes(std::string_view text);

// The pieces StripEscCodes deletes, as [start, end) positions in the text,
// in order. The renderer walks these so that the characters it colours are
// exactly the visible text.
struct EscSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};
std::vector<EscSpan> EscCodeSpans(std::string_view text);

// Only when both the opener and the closer character occur: repeatedly
// deletes from the first opener through the next closer after it (or to the
// end of the text).
std::string StripTags(std::string_view text, std::string_view opener, char closer);

// Repeatedly replaces the first occurrence of pattern by replacement until
// none is left. A replacement that itself holds the pattern is inserted
// once per original match rather than looping for ever.
std::string ReplaceText(std::string_view text, std::string_view pattern,
                        std::string_view replacement);

// Repeatedly deletes the first occurrence of pattern.
std::string RemoveText(std::string_view text, std::string_view pattern);

// The text between the first opener and the next closer after it, trimmed
// when asked; the whole text when the opener or the closer is missing.
std::string TagValue(std::string_view text, std::string_view opener, std::string_view closer,
                     bool trim);

// Trims blanks and control characters (bytes <= ' ') from both ends.
std::string TrimText(std::string_view text);

// CR LF becomes one space; every run of spaces becomes one space.
void RemoveExtraSpaces(std::string& text);

// The readable words of a line: escape codes stripped, CR LF made one space,
// and the tags opened by "<fade", "<font", "<alt" and "</" removed.
std::string PlainText(std::string_view text);

// The first web address ("http://" or "www." up to the next space or the
// end), or empty. With skipDotted, an address holding exactly four dots and
// none of ".com", ".net", ".co.uk", ".org" (a dotted number) is passed over.
std::string FindWebAddress(std::string_view text, bool skipDotted);

// 1 to 29 characters, each a letter, a digit or one of ! $ & ( ) + - . [ ] _ ~
// (so no path separator: a name that passes is a safe file name stem).
bool AvatarNameIsValid(std::string_view name);

// The text with its escape codes removed, and the styles the codes set.
struct StyledText {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // An off code ("x1", "x2", "x4") was met: the renderer clears that style
  // on the display's current selection. It does not clear the flag above.
  bool boldOff = false;
  bool italicOff = false;
  bool underlineOff = false;
};

StyledText ApplyStyleCodes(std::string_view text);

}  // namespace zorbit
