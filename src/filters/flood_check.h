#pragma once
// The flood check of an incoming room line: number filter, forbidden words,
// smiley limit, then the tests of the chosen protection level.
#include <string_view>

#include "filters/filter_options.h"

namespace zorbit {

class SmileySource;

struct FloodContext {
  bool senderIsFriend = false;
  std::string_view lastShownText;          // the line the chat display showed last
  const SmileySource* smileys = nullptr;   // nullptr: no smiley codes are known
  // Receives the percentage of the last Similarity comparison made (the
  // shared match percentage); untouched when none was made.
  double* match = nullptr;
};

// True when the line (the plain text) is to be blocked for flooding. In
// order: no protection passes; friends pass unless "Filter my buddy/friends"
// is on; the number filter; the forbidden words (when they only block, not
// ignore); the smiley limit; the tests of the level.
bool FloodCheckBlocks(std::string_view text, const FloodContext& ctx, const FilterOptions& o);

// Smiley codes in the text, each code consumed as a whole (MatchAt tries
// four, three, then two characters). Counting stops once `stop_above` is
// exceeded. 0 without a smiley source.
int CountSmileyCodes(std::string_view text, const SmileySource* smileys,
                     int stop_above = 0x7fffffff);

// Characters that do not belong in chat text: codes 0-30 other than line
// feed, carriage return and escape, and 127-255 other than 145, 163, 166,
// 168 and 174. Counting stops at `stop_at`.
int CountUnusualCharacters(std::string_view text, int stop_at = 0x7fffffff);

}  // namespace zorbit
