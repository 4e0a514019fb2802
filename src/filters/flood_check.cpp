#include "filters/flood_check.h"

#include <array>
#include <string>

#include "chat_text/smiley_source.h"
#include "filters/filter_text.h"
#include "filters/similarity.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

constexpr std::array<bool, 256> MakeUnusualTable() {
  std::array<bool, 256> t{};
  for (int c = 0; c <= 30; ++c) t[c] = c != 10 && c != 13 && c != 27;
  for (int c = 127; c <= 255; ++c)
    t[c] = c != 145 && c != 163 && c != 166 && c != 168 && c != 174;
  return t;
}
constexpr auto kUnusual = MakeUnusualTable();

// A piece of the line: `count` characters from the 1-based position `pos`,
// where a position before the first character reads from the first (a line
// shorter than five characters has L - 5 < 1) and a piece past the end is
// cut short.
std::string_view Piece(std::string_view text, long pos, std::size_t count) {
  const std::size_t start = pos < 1 ? 0 : static_cast<std::size_t>(pos - 1);
  if (start >= text.size()) return {};
  return text.substr(start, count);
}

constexpr int kLowRepeats = 16;
constexpr int kRepeats = 14;
constexpr int kUnusualLimit = 6;

// Similarity(a, b) > the repeat threshold; the percentage is kept as the
// shared match percentage.
bool AboveRepeatPercent(std::string_view a, std::string_view b, const FloodContext& ctx,
                        const FilterOptions& o) {
  double percent = 0;
  const int n = Similarity(a, b, &percent);
  if (ctx.match) *ctx.match = percent;
  return n > o.repeatPercent;
}

bool NumberFilterBlocks(std::string_view text, const FloodContext& ctx, const FilterOptions& o) {
  if (text.size() < 3) return false;
  std::size_t digits = 0;
  for (const char c : text) digits += c >= '0' && c <= '9';
  if (digits <= 2) return false;
  // Similarity(the digits, the text): every digit pairs with itself in the
  // text, so it is the share of digits in the text.
  if (ctx.match) *ctx.match = static_cast<double>(digits) * 100.0 / static_cast<double>(text.size());
  return static_cast<int>(digits * 100 / text.size()) > o.repeatPercent;
}

// `lower`: the text in lower case.
bool LevelBlocks(std::string_view text, std::string_view lower, const FloodContext& ctx,
                 const FilterOptions& o) {
  if (markup::Trim(text).empty()) return true;
  // CountOccurrences ignores letter case: the pieces counted are taken from
  // the folded line and counted in it.
  const long L = static_cast<long>(lower.size());
  const auto occurs = [&](long pos, std::size_t count) {
    return filters::CountSkippingBytes(lower, Piece(lower, pos, count));
  };
  switch (o.floodLevel) {
    case FloodLevel::kNone:
      return false;
    case FloodLevel::kLow:
      return occurs(1, 3) >= kLowRepeats;
    case FloodLevel::kMedium:
      return occurs(1, 3) >= kLowRepeats || occurs(L / 2, 3) >= kRepeats;
    case FloodLevel::kHigh: {
      if (occurs(1, 3) >= kRepeats || occurs(L / 2, 3) >= kRepeats || occurs(L - 5, 3) >= kRepeats)
        return true;
      const std::string_view first_word = lower.substr(0, lower.find(' '));
      if (filters::CountSkippingBytes(lower, first_word) >= kRepeats) return true;
      return AboveRepeatPercent(ctx.lastShownText, text, ctx, o);
    }
    case FloodLevel::kSuperHigh:
      if (occurs(1, 4) >= kRepeats || occurs(L / 2, 2) >= kRepeats || occurs(L - 5, 2) >= kRepeats)
        return true;
      if (CountUnusualCharacters(text, kUnusualLimit) >= kUnusualLimit) return true;
      return AboveRepeatPercent(ctx.lastShownText, text, ctx, o);
  }
  return false;
}

}  // namespace

int CountSmileyCodes(std::string_view text, const SmileySource* smileys, int stop_above) {
  if (!smileys) return 0;
  int count = 0;
  std::size_t pos = 0;
  while (pos < text.size() && count <= stop_above) {
    const std::size_t n = smileys->MatchAt(text, pos);
    if (n > 0) {
      ++count;
      pos += n;
    } else {
      ++pos;
    }
  }
  return count;
}

int CountUnusualCharacters(std::string_view text, int stop_at) {
  int count = 0;
  for (const char c : text) {
    if (kUnusual[static_cast<unsigned char>(c)] && ++count >= stop_at) break;
  }
  return count;
}

bool FloodCheckBlocks(std::string_view text, const FloodContext& ctx, const FilterOptions& o) {
  if (o.floodLevel == FloodLevel::kNone) return false;
  if (!o.filterFriends && ctx.senderIsFriend) return false;
  if (o.numberFilter && NumberFilterBlocks(text, ctx, o)) return true;
  // Letter case is ignored from here on: the line is folded once.
  const std::string lower = filters::LowerText(text);
  if (!o.ignoreForbidden && !filters::FirstListEntryIn(lower, o.forbiddenWords).empty()) return true;
  if (o.smileyBlock && CountSmileyCodes(text, ctx.smileys, o.smileyBlockLevel) > o.smileyBlockLevel)
    return true;
  return LevelBlocks(text, lower, ctx, o);
}

}  // namespace zorbit
