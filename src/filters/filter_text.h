#pragma once
// Text helpers shared by the checks of incoming chat lines: letter case
// folding of code page 1252, the ","-separated word lists of the options,
// and searches that stay linear in the length of the text however long the
// pattern is (a pattern here may be a whole word of a 64 KiB line).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252_fold.h"

namespace zorbit::filters {


// Lower case of one code page 1252 byte: ASCII letters, the accented
// capitals C0..DE except the multiplication sign D7, and 8A, 8C, 8E, 9F.
// The same folding as CountOccurrences (protocol/ymsg_fields.h).
inline char FoldByte(char c) {
  return static_cast<char>(kCp1252Fold[static_cast<unsigned char>(c)]);
}

std::string LowerText(std::string_view text);

// Equal when letter case is ignored.
inline bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldByte(a[i]) != FoldByte(b[i])) return false;
  return true;
}

// The trimmed, non-empty entries of a ","-separated list, in order. Blank
// entries (",," or a trailing ",") are left out: an empty word would be found
// in every text.
std::vector<std::string_view> ListEntries(std::string_view list);

// The first entry of the list (see ListEntries) that occurs in lower_text,
// a text already in lower case, letter case of the entry ignored; empty when
// none.
std::string_view FirstListEntryIn(std::string_view lower_text, std::string_view list);

// Position of needle in hay at or after `from`, bytes compared as they are,
// or npos. Linear in hay.size() + needle.size(). An empty needle is found at
// `from`.
std::size_t FindBytes(std::string_view hay, std::string_view needle, std::size_t from = 0);

// Whether needle occurs in hay; as FindBytes, and quicker when the needle
// is long and nearly as long as the hay.
bool ContainsBytes(std::string_view hay, std::string_view needle);

// Matches of pattern in text where each match also consumes the one
// character after it, bytes compared as they are (callers fold both sides
// first). 0 for an empty pattern. Equals CountOccurrences on the unfolded
// texts, in linear time.
int CountSkippingBytes(std::string_view text, std::string_view pattern);

}  // namespace zorbit::filters
