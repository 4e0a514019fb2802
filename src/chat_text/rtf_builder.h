#pragma once

// Turns a decoded chat line into the RTF text that the chat display and the
// private-message windows stream in: a header with the font table, a colour
// table holding one entry per coloured character, and a body that selects
// the entry for each character. Three renderings share the format:
//
//   plain  - the text's escape codes give colours and styles at their place;
//   alt    - the line's colour list repeats character by character;
//   fade   - the colours blend from one list entry to the next.
//
// Everything here is a pure function of its arguments and linear in the
// length of the text and of the colour list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat_text/escape_codes.h"
#include "chat_text/smiley_source.h"

namespace zorbit {

struct RtfLineStyle {
  bool underline = false;
  bool italic = false;
  bool bold = false;
  int size = 10;             // points
  std::string fontName;      // the line's font (font 1 of the table)
};

// The whole RTF text of one line. `markup` picks the rendering: "<alt" gives
// the alternating rendering, else "<fade" the fade, else the plain one;
// the colour list of alt and fade is read from the markup's effect tag.
// Without `useGivenFont` the font-face and font-size tags are removed from
// the markup before it is examined. `smileys` may be null (no codes).
std::string BuildRtf(std::string_view markup, bool smileysOn, bool useGivenFont,
                     const RtfLineStyle& style, std::string_view text,
                     SmileySource* smileys = nullptr);

// The pieces BuildRtf is assembled from, exposed for tests and for the
// private-message window. The header writes the font name through
// RtfFontName, so a peer's name cannot end the font table early.
std::string RtfHeader(std::string_view fontName);
std::string RtfColourTable(const std::vector<Rgb>& entries);
// Header + colour table + body around the runs. The body writes the size
// clamped to 1..kMaxRtfFontSize points.
std::string RtfDocumentText(const RtfLineStyle& style, const std::vector<Rgb>& entries,
                            std::string_view runs);
inline constexpr int kMaxRtfFontSize = 1638;  // "\fs" counts half points in 16 bits

// A font name as a font-table entry can hold it. RTF ends a name at ";" and
// reads "{", "}" and "\" as markup, and no face name holds a control byte,
// so the name ends before the first of those; it keeps at most
// kMaxFontNameBytes bytes (the longest face name Windows keeps) and loses
// its outer blanks. "Arial Black" or "Comic Sans MS" pass unchanged.
std::string RtfFontName(std::string_view name);
inline constexpr std::size_t kMaxFontNameBytes = 31;

// Colour tables of the three renderings (without smileys when `smileys` is
// null or `smileysOn` is false).
std::vector<Rgb> PlainColourTable(std::string_view text, const SmileySource* smileys);
std::vector<Rgb> AltColourTable(std::string_view colours, std::string_view text);
std::vector<Rgb> FadeColourTable(std::string_view colours, std::string_view countedText);

// The colour list of an effect tag in the markup ("<alt #a,#b>" gives
// "#a,#b"), or empty.
std::string EffectColours(std::string_view markup, std::string_view tagStart);

// "#rrggbb" items of a colour list split at ",". A line can hold a lot of
// them; at most kMaxListColours are taken.
std::vector<std::string_view> SplitColourList(std::string_view colours);
inline constexpr std::size_t kMaxListColours = 4096;

// One piece of the word-alternating rendering: a word in its colour (the
// word includes its trailing space), or a smiley code to show as picture.
struct AlwPiece {
  std::string text;
  Rgb colour;
  bool smiley = false;
};

// The section text with one space added, cut into words (each up to and
// including the next space); the w-th word takes colour w modulo the number
// of colours ("#rrggbb", an unreadable item is white). A smiley code at the
// start of a word becomes its own piece and does not count as a word. The
// words are inserted as plain characters, where a CR or LF would start a
// paragraph of its own: each is given as a space (the RTF renderings drop
// them, as RTF readers do).
std::vector<AlwPiece> AlternateWords(std::string_view colours, std::string_view sectionText,
                                     const SmileySource* smileys);

// The colour each character of `text` shows when rendered with the effect of
// `markup`, using the arithmetic of the renderings above: "<alt" and "<fade"
// as BuildRtf colours them (entry i is the colour of text[i]), "<alw" as
// AlternateWords colours the words. Characters of a smiley code, characters
// whose colour index lies past the colour table, and every character when
// the markup holds no effect have no colour (nullopt).
std::vector<std::optional<Rgb>> EffectCharColours(std::string_view markup,
                                                  std::string_view text,
                                                  const SmileySource* smileys = nullptr);

}  // namespace zorbit
