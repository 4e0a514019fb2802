#pragma once

// Font tags of a room line: the font face and size tags, and "tattoos"
// (a decorative font-face block some clients put in front of every line).

#include <cstddef>
#include <string>
#include <string_view>

#include "chat_text/decoded_line.h"

namespace zorbit {

// A size read from a tag, made usable: not a number gives 10, above 16 the
// custom size under "User Font Size" (else 16), below 9 gives 10.
int ClampFontSize(std::string_view number, const DecodeOptions& options);

// Unless tattoos are shown: when the first face or size tag of the line
// mentions "tat", everything before the second "<font" (or before a "<fade"
// between the first and the second) is deleted.
void RemoveTattoo(std::string& text, const DecodeOptions& options);

// Reads and removes the font-face tags (with a size="..." left after each,
// and the next "<font" tag), setting FontName and FontSize. At most
// kMaxFaceTags tags are read this way; the rest go with the other "<font"
// tags at the end of decoding.
inline constexpr int kMaxFaceTags = 32;
void ReadFontFaceTags(std::string& text, const DecodeOptions& options, DecodedLine& line);

// Reads and removes the first `count` tags `<font size="..."` (each found
// as the first one left), FontSize taking the size of the last one read.
void ReadFontSizeTags(std::string& text, std::size_t count, const DecodeOptions& options,
                      DecodedLine& line);

}  // namespace zorbit
