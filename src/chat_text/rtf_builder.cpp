/*
 * Builds the RTF text of a chat line from its markup and its visible text. BuildRtf picks a
 * rendering by the effect tag in the markup and makes a colour table with one entry per coloured
 * character. It also makes runs that select each entry with \cf and its index; RtfDocumentText
 * then wraps both in the header and body. A run index is a position in the table counted from 1,
 * because the table starts with an empty entry. EffectCharColours reuses the same tables to report
 * per-character colours, and AlternateWords cuts a section into coloured words.
 */
#include "chat_text/rtf_builder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "chat_text/escape_codes.h"
#include "chat_text/text_helpers.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

using markup::Case;

void AppendInt(std::string& out, long long value) {
  // 24 bytes hold any long long in decimal with its sign, so to_chars cannot run out of room here.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  out.append(buf, end);
}

// Two hexadecimal digits of `item` starting at `pos`, or nothing.
std::optional<int> HexPair(std::string_view item, std::size_t pos) {
  // Both digits must lie inside the item, so "#ff" read at position 3 gives nothing.
  if (pos + 1 >= item.size()) return std::nullopt;
  const int hi = HexDigit(item[pos]);
  const int lo = HexDigit(item[pos + 1]);
  if (hi < 0 || lo < 0) return std::nullopt;
  // For example, "8" and "0" give 8*16+0 = 128.
  return hi * 16 + lo;
}

// The components of a "#rrggbb" item (positions 1-2, 3-4, 5-6 after the
// first character, whatever that character is).
struct ItemColour {
  std::optional<int> red, green, blue;
};
ItemColour ReadItem(std::string_view item) {
  // "#ff8000" gives 255, 128 and 0, while "#ff80" leaves blue empty.
  return {HexPair(item, 1), HexPair(item, 3), HexPair(item, 5)};
}

Rgb ItemOrWhite(std::string_view item) {
  const ItemColour c = ReadItem(item);
  // One missing component makes the whole item white rather than a partly read colour.
  if (!c.red || !c.green || !c.blue) return Rgb{255, 255, 255};
  return Rgb{static_cast<std::uint8_t>(*c.red), static_cast<std::uint8_t>(*c.green),
             static_cast<std::uint8_t>(*c.blue)};
}

bool IsStyleCode(std::string_view codeText) {
  return codeText == esc::kBoldOn || codeText == esc::kBoldOff || codeText == esc::kItalicOn ||
         codeText == esc::kItalicOff || codeText == esc::kUnderlineOn ||
         codeText == esc::kUnderlineOff;
}

// RTF words written for a style code in the plain rendering.
std::string_view StyleWord(std::string_view codeText) {
  if (codeText == esc::kBoldOn) return "\\b ";
  if (codeText == esc::kBoldOff) return "\\b0 ";
  if (codeText == esc::kItalicOn) return "\\i ";
  if (codeText == esc::kItalicOff) return "\\i0 ";
  if (codeText == esc::kUnderlineOn) return "\\ul ";
  return "\\ulnone ";
}

// The code text between ESC "[" and the "m" (or "M") that ends the code,
// in lower case as the style codes are compared.
std::string CodeText(std::string_view code) {
  // Position 0 is the escape byte itself and is skipped, and a "[" after it is optional.
  std::size_t begin = 1;
  if (begin < code.size() && code[begin] == '[') ++begin;
  std::size_t end = code.size();
  // The final m is dropped in either case, and the rest is lowered so that upper-case codes match
  // the style constants.
  if (end > begin && markup::AsciiLower(code[end - 1]) == 'm') --end;
  return markup::LowerAscii(code.substr(begin, end - begin));
}

std::size_t SmileyAt(const SmileySource* smileys, std::string_view text, std::size_t pos) {
  if (smileys == nullptr) return 0;
  const std::size_t len = smileys->MatchAt(text, pos);
  // A match longer than the text left after pos is refused, so callers can add len to pos without
  // passing the end.
  return len <= text.size() - pos ? len : 0;
}

// One coloured character of the runs.
void AppendChar(std::string& out, char c, std::size_t index) {
  // Braces are written escaped and without a \cf word, so they show no colour of their own,
  // although the walks still count an index for them.
  if (c == '{' || c == '}') {
    out += '\\';
    out += c;
    return;
  }
  out += "\\cf";
  AppendInt(out, static_cast<long long>(index));
  out += ' ';
  out += c;
  // A backslash is doubled after the \cf word so that RTF reads it as a literal character.
  if (c == '\\') out += '\\';
}

// The colour indices of the alternating and fade renderings: one index per
// character and one per smiley, counted from 1. Calls onSmiley(pos, len)
// for a smiley code and onChar(pos, index) for every other character.
template <class OnSmiley, class OnChar>
void WalkEffectIndices(std::string_view text, const SmileySource* smileys, OnSmiley onSmiley,
                       OnChar onChar) {
  // Index 0 of the RTF colour table is the empty entry before the first ";" that RtfColourTable
  // writes, so the first character uses entry 1.
  std::size_t index = 1;
  for (std::size_t i = 0; i < text.size();) {
    // A smiley code, however long, uses up one index.
    if (const std::size_t len = SmileyAt(smileys, text, i); len > 0) {
      onSmiley(i, len);
      ++index;
      i += len;
      continue;
    }
    onChar(i, index++);
    ++i;
  }
}

// Runs of the alternating and fade renderings.
std::string EffectRuns(std::string_view text, SmileySource* smileys) {
  std::string out;
  // This reserves about eight bytes per character: "\cf", an index, a space and the character.
  out.reserve(text.size() * 8);
  // onSmiley only runs when smileys is not null, since SmileyAt gives 0 without a source.
  WalkEffectIndices(
      text, smileys,
      [&](std::size_t pos, std::size_t len) { smileys->AppendPictureRtf(out, text.substr(pos, len)); },
      [&](std::size_t pos, std::size_t index) { AppendChar(out, text[pos], index); });
  return out;
}

// The plain rendering: colour table and runs in one walk (runs only when
// `runs` is given; pictures are asked for only then).
void WalkPlain(std::string_view text, const SmileySource* smileys, SmileySource* pictures,
               std::vector<Rgb>& table, std::string* runs) {
  // The codes are the pieces StripEscCodes removes, so the characters
  // rendered are the line's visible text.
  const std::vector<EscSpan> codes = EscCodeSpans(text);
  std::size_t nextCode = 0;
  // Characters before any colour code are black.
  Rgb current{0, 0, 0};
  for (std::size_t i = 0; i < text.size();) {
    // One cursor moves forward through the spans as the walk reaches the start of each one.
    if (nextCode < codes.size() && codes[nextCode].start == i) {
      const std::string_view code = text.substr(i, codes[nextCode].end - i);
      const std::string codeText = CodeText(code);
      if (IsStyleCode(codeText)) {
        if (runs) *runs += StyleWord(codeText);
      } else {
        // Any code that is not one of the six style codes is read as a colour, and that colour
        // holds for every following character until the next colour code.
        current = ColourCodeToRgb(code);
      }
      i = codes[nextCode++].end;
      continue;
    }
    const char c = text[i];
    if (const std::size_t len = SmileyAt(smileys, text, i); len > 0) {
      // A smiley adds no colour-table entry here; its picture goes into the runs only when both a
      // run string and a picture source exist.
      if (runs && pictures) pictures->AppendPictureRtf(*runs, text.substr(i, len));
      i += len;
      // A smiley code that runs into an escape code hides that code.
      while (nextCode < codes.size() && codes[nextCode].start < i) ++nextCode;
      continue;
    }
    // Each visible character pushes the colour in force, and its run names the entry just added,
    // so the table size and the last index always agree.
    table.push_back(current);
    if (runs) AppendChar(*runs, c, table.size());
    ++i;
  }
}

// A byte no face name holds: the name ends before it.
bool EndsFontName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes below 0x20 and DEL end the name, along with RTF's own markup characters; bytes from 0x80
  // up are kept.
  return c == ';' || c == '{' || c == '}' || c == '\\' || byte < 0x20 || byte == 0x7f;
}

std::string RemoveSmileys(std::string_view text, const SmileySource* smileys) {
  // Without a source there is nothing to match, so the text is returned whole.
  if (smileys == nullptr) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t len = SmileyAt(smileys, text, i); len > 0) {
      i += len;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::string RtfFontName(std::string_view name) {
  std::size_t end = 0;
  while (end < name.size() && end < kMaxFontNameBytes && !EndsFontName(name[end])) ++end;
  return TrimText(name.substr(0, end));
}

std::string RtfHeader(std::string_view fontName) {
  // Font 0 of the table is always Comic Sans MS and font 1 is the line's own font; the body
  // selects \f0.
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3081{\\fonttbl{\\f0\\fnil\\fcharset0 "
      "Comic Sans MS;}{\\f1\\f ";
  out += RtfFontName(fontName);
  out += ";}}\r\n";
  return out;
}

std::string RtfColourTable(const std::vector<Rgb>& entries) {
  // The list starts with ";", so the colours get indices from 1 up and index 0 stays the reader's
  // default colour.
  std::string out = "{{\\colortbl ";
  // Each entry takes at most about 24 bytes, as in ";\red255\green255\blue255".
  out.reserve(entries.size() * 24 + 20);
  for (const Rgb& c : entries) {
    out += ";\\red";
    AppendInt(out, c.red);
    out += "\\green";
    AppendInt(out, c.green);
    out += "\\blue";
    AppendInt(out, c.blue);
  }
  out += ";}\r\n";
  return out;
}

std::string RtfDocumentText(const RtfLineStyle& style, const std::vector<Rgb>& entries,
                            std::string_view runs) {
  std::string out = RtfHeader(style.fontName);
  const std::string colours = RtfColourTable(entries);
  out.reserve(out.size() + colours.size() + runs.size() + 64);
  out += colours;
  out += "\\viewkind4\\uc1\\pard\\Cf1";
  if (style.bold) out += "\\b";
  if (style.italic) out += "\\i";
  if (style.underline) out += "\\ul";
  out += "\\f0\\fs";
  // "\fs" counts half points, so the size is doubled after clamping: 10 points gives \fs20 and
  // 5000 gives \fs3276.
  AppendInt(out, 2LL * std::clamp(style.size, 1, kMaxRtfFontSize));
  out += ' ';
  out += runs;
  out += "}}\r\n";
  return out;
}

std::vector<std::string_view> SplitColourList(std::string_view colours) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  // Stopping at kMaxListColours items drops the rest of a longer list. An empty list gives one
  // empty item and "#a,,#b" gives three, so the result is never empty.
  while (items.size() < kMaxListColours) {
    const std::size_t comma = colours.find(',', start);
    if (comma == std::string_view::npos) {
      items.push_back(colours.substr(start));
      break;
    }
    items.push_back(colours.substr(start, comma - start));
    start = comma + 1;
  }
  return items;
}

std::string EffectColours(std::string_view markup, std::string_view tagStart) {
  // The tag is found without regard to case, and the "#" and ">" are then searched from the tag
  // onward.
  const std::size_t tag = markup::Find(markup, tagStart, 0, Case::Insensitive);
  if (tag == std::string_view::npos) return {};
  const std::size_t hash = markup.find('#', tag);
  if (hash == std::string_view::npos) return {};
  const std::size_t close = markup.find('>', hash);
  // A list that runs to the end of the markup without a ">" is taken whole.
  if (close == std::string_view::npos) return std::string(markup.substr(hash));
  return std::string(markup.substr(hash, close - hash));
}

std::vector<Rgb> PlainColourTable(std::string_view text, const SmileySource* smileys) {
  std::vector<Rgb> table;
  table.reserve(text.size());
  // Only a table is built here: with no runs string and no picture source, no picture RTF is
  // produced.
  WalkPlain(text, smileys, nullptr, table, nullptr);
  return table;
}

std::vector<Rgb> AltColourTable(std::string_view colours, std::string_view text) {
  const std::vector<std::string_view> items = SplitColourList(colours);
  std::vector<Rgb> palette;
  palette.reserve(items.size());
  for (std::string_view item : items) palette.push_back(ItemOrWhite(item));
  std::vector<Rgb> table;
  const std::size_t count = text.size() + 1;  // the text followed by one space
  table.reserve(count);
  // The items repeat by position: with two colours c0 and c1 and the text "abc", the entries are
  // c0, c1, c0, c1.
  for (std::size_t k = 0; k < count; ++k) table.push_back(palette[k % palette.size()]);
  return table;
}

std::vector<Rgb> FadeColourTable(std::string_view colours, std::string_view countedText) {
  std::vector<std::string_view> items = SplitColourList(colours);
  // A single colour is paired with itself, so the fade draws one flat colour and the divisor below
  // is not zero.
  if (items.size() == 1) items.push_back(items.front());
  const long long length = static_cast<long long>(countedText.size());
  // segment is the number of entries each pair of neighbouring colours gets: 10 characters and
  // three colours give 5 per pair.
  const long long segment = length / static_cast<long long>(items.size() - 1);
  std::vector<Rgb> table;
  table.reserve(countedText.size());
  // A component that cannot be read keeps the value it had before.
  int a[3] = {0, 0, 0};
  int b[3] = {0, 0, 0};
  long long remaining = length;  // the counted text loses a character per pair
  for (std::size_t p = 0; p + 1 < items.size(); ++p, --remaining) {
    const ItemColour from = ReadItem(items[p]);
    const ItemColour to = ReadItem(items[p + 1]);
    if (from.red) a[0] = *from.red;
    if (from.green) a[1] = *from.green;
    if (from.blue) a[2] = *from.blue;
    if (to.red) b[0] = *to.red;
    if (to.green) b[1] = *to.green;
    if (to.blue) b[2] = *to.blue;
    int current[3] = {a[0], a[1], a[2]};
    int step[3] = {0, 0, 0};
    // With fewer characters than pairs, segment is 0 and each pair still makes one step, limited
    // by remaining.
    const long long steps = segment > 0 ? segment : 1;
    for (long long i = 1; i <= steps; ++i) {
      // At i == 1 the step is still zero, so each pair starts with its exact from colour.
      if (i == 2) {
        // Reached only when segment >= 2, so the division is defined.
        for (int k = 0; k < 3; ++k) {
          // Worked example: "#000000,#ff0000" over 4 characters gives segment 4 and step
          // trunc(255/4) = 63. The entries then have red 0, 63, 126 and 189, so the end colour
          // itself is not reached.
          step[k] = static_cast<int>(std::trunc(std::abs(a[k] - b[k]) /
                                                static_cast<double>(segment)));
        }
      }
      for (int k = 0; k < 3; ++k) {
        current[k] += (current[k] - b[k] >= 0) ? -step[k] : step[k];
      }
      // remaining falls by one per pair, so pair p adds at most length - p entries; the clamp
      // keeps each component within a byte.
      if (i <= remaining) {
        table.push_back(Rgb{static_cast<std::uint8_t>(std::clamp(current[0], 0, 255)),
                            static_cast<std::uint8_t>(std::clamp(current[1], 0, 255)),
                            static_cast<std::uint8_t>(std::clamp(current[2], 0, 255))});
      }
    }
  }
  return table;
}

std::string BuildRtf(std::string_view markup, bool smileysOn, bool useGivenFont,
                     const RtfLineStyle& style, std::string_view text,
                     SmileySource* smileys) {
  // With smileys off no source is passed on, so smiley codes stay plain text in every rendering.
  SmileySource* const codes = smileysOn ? smileys : nullptr;
  // StartLine is called once per line, before any MatchAt.
  if (codes) codes->StartLine();
  std::string cleaned;
  if (!useGivenFont) {
    // The cleaned copy outlives every later use, since markup views it until the function returns.
    cleaned = markup::RemoveTagsRepeated(markup, "<font face=\"", '>');
    cleaned = markup::RemoveTagsRepeated(cleaned, "<font size=\"", '>');
    markup = cleaned;
  }
  // Alt is checked first, so markup that holds both effects renders as alt.
  if (markup::Contains(markup, "<alt")) {
    const std::vector<Rgb> table = AltColourTable(EffectColours(markup, "<alt"), text);
    return RtfDocumentText(style, table, EffectRuns(text, codes));
  }
  if (markup::Contains(markup, "<fade")) {
    // The fade table is sized by the text with its smiley codes taken out.
    const std::vector<Rgb> table =
        FadeColourTable(EffectColours(markup, "<fade"), RemoveSmileys(text, codes));
    return RtfDocumentText(style, table, EffectRuns(text, codes));
  }
  std::vector<Rgb> table;
  table.reserve(text.size());
  std::string runs;
  runs.reserve(text.size() * 8);
  // The plain rendering fills the table and the runs in one walk, using the same source for
  // matching and for pictures.
  WalkPlain(text, codes, codes, table, &runs);
  return RtfDocumentText(style, table, runs);
}

std::vector<std::optional<Rgb>> EffectCharColours(std::string_view markup,
                                                  std::string_view text,
                                                  const SmileySource* smileys) {
  // Every entry starts as nullopt; only the characters reached below get a colour.
  std::vector<std::optional<Rgb>> colours(text.size());
  const bool alt = markup::Contains(markup, "<alt");
  if (alt || markup::Contains(markup, "<fade")) {
    const std::vector<Rgb> table =
        alt ? AltColourTable(EffectColours(markup, "<alt"), text)
            : FadeColourTable(EffectColours(markup, "<fade"), RemoveSmileys(text, smileys));
    WalkEffectIndices(
        text, smileys, [](std::size_t, std::size_t) {},
        [&](std::size_t pos, std::size_t index) {
          // index counts from 1 while the table counts from 0; a table shorter than the indices
          // leaves the later characters without a colour.
          if (index <= table.size()) colours[pos] = table[index - 1];
        });
    return colours;
  }
  if (markup::Contains(markup, "<alw")) {
    std::size_t pos = 0;
    for (const AlwPiece& piece : AlternateWords(EffectColours(markup, "<alw"), text, smileys)) {
      // The pieces cover the text and one added space; that space has no
      // character of the text to colour.
      const std::size_t end = std::min(text.size(), pos + piece.text.size());
      // Smiley pieces move pos forward by their length but leave their characters without a
      // colour.
      if (!piece.smiley) {
        for (std::size_t i = pos; i < end; ++i) colours[i] = piece.colour;
      }
      pos = end;
    }
  }
  return colours;
}

std::vector<AlwPiece> AlternateWords(std::string_view colours, std::string_view sectionText,
                                     const SmileySource* smileys) {
  std::vector<Rgb> palette;
  for (std::string_view item : SplitColourList(colours)) palette.push_back(ItemOrWhite(item));
  std::string text(sectionText);
  // The added space means every word, the last one included, ends with a space, so the find below
  // always succeeds.
  text += ' ';
  std::vector<AlwPiece> pieces;
  std::size_t word = 0;
  for (std::size_t i = 0; i < text.size();) {
    // A smiley is only checked at the start of a piece, so one in the middle of a word stays
    // inside that word's text.
    if (const std::size_t len = SmileyAt(smileys, text, i); len > 0) {
      pieces.push_back(AlwPiece{text.substr(i, len), Rgb{}, true});
      i += len;
      continue;
    }
    const std::size_t space = text.find(' ', i);
    const std::size_t end = space == std::string::npos ? text.size() : space + 1;
    std::string piece = text.substr(i, end - i);
    // Replacing CR and LF keeps the piece's length, so EffectCharColours can still map the pieces
    // onto positions in the text.
    std::replace_if(piece.begin(), piece.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // Example: "hi there" with "#ff0000,#0000ff" gives "hi " in red and "there " in blue; a smiley
    // piece does not move the colour on.
    pieces.push_back(AlwPiece{std::move(piece), palette[word % palette.size()], false});
    ++word;
    i = end;
  }
  return pieces;
}

}  // namespace zorbit
