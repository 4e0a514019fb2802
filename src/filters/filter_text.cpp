#include "filters/filter_text.h"

#include <cstdint>
#include <cstring>

#include "platform/text_search.h"

namespace zorbit::filters {
namespace {

// Needles up to this length are searched with string_view::find, whose
// worst case (hay * needle) stays small; longer ones with Knuth-Morris-Pratt.
constexpr std::size_t kShortNeedle = 16;

std::vector<std::uint32_t> FailureTable(std::string_view p) {
  std::vector<std::uint32_t> fail(p.size(), 0);
  std::uint32_t k = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    while (k > 0 && p[i] != p[k]) k = fail[k - 1];
    if (p[i] == p[k]) ++k;
    fail[i] = k;
  }
  return fail;
}

std::size_t KmpFind(std::string_view hay, std::string_view p,
                    const std::vector<std::uint32_t>& fail, std::size_t from) {
  std::uint32_t k = 0;
  for (std::size_t i = from; i < hay.size(); ++i) {
    while (k > 0 && hay[i] != p[k]) k = fail[k - 1];
    if (hay[i] == p[k]) ++k;
    if (k == p.size()) return i + 1 - p.size();
  }
  return std::string_view::npos;
}

}  // namespace

std::string LowerText(std::string_view text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = FoldByte(text[i]);
  return out;
}

std::vector<std::string_view> ListEntries(std::string_view list) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view entry = markup::Trim(list.substr(start, comma - start));
    if (!entry.empty()) out.push_back(entry);
    start = comma + 1;
  }
  return out;
}

std::string_view FirstListEntryIn(std::string_view lower_text, std::string_view list) {
  std::string lower_entry;
  for (const std::string_view entry : ListEntries(list)) {
    lower_entry.resize(entry.size());
    for (std::size_t i = 0; i < entry.size(); ++i) lower_entry[i] = FoldByte(entry[i]);
    if (ContainsBytes(lower_text, lower_entry)) return entry;
  }
  return {};
}

std::size_t FindBytes(std::string_view hay, std::string_view needle, std::size_t from) {
  if (from > hay.size()) return std::string_view::npos;
  if (needle.empty()) return from;
  if (needle.size() > hay.size() - from) return std::string_view::npos;
  if (needle.size() <= kShortNeedle) return hay.find(needle, from);
  return KmpFind(hay, needle, FailureTable(needle), from);
}

bool ContainsBytes(std::string_view hay, std::string_view needle) {
  if (needle.size() > hay.size()) return false;
  const std::size_t starts = hay.size() - needle.size() + 1;
  if (needle.size() <= kShortNeedle || starts * 4 > hay.size())
    return FindBytes(hay, needle) != std::string_view::npos;
  // A long needle in a hay hardly longer: only a few starts are possible.
  // Each is tried on three bytes first, then compared whole; when whole
  // comparisons have cost twice the hay (a text that repeats itself), the
  // linear search takes over.
  const std::size_t n = needle.size();
  std::size_t budget = 2 * hay.size();
  for (std::size_t p = 0; p < starts; ++p) {
    if (hay[p] != needle[0] || hay[p + n - 1] != needle[n - 1] || hay[p + n / 2] != needle[n / 2])
      continue;
    if (budget < n) return FindBytes(hay, needle, p) != std::string_view::npos;
    budget -= n;
    if (std::memcmp(hay.data() + p, needle.data(), n) == 0) return true;
  }
  return false;
}

int CountSkippingBytes(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  int count = 0;
  std::size_t from = 0;
  if (pattern.size() <= kShortNeedle) {
    while (from < text.size()) {
      const std::size_t hit = text.find(pattern, from);
      if (hit == std::string_view::npos) break;
      ++count;
      from = hit + pattern.size() + 1;
    }
    return count;
  }
  // The automaton restarts after each match (plus the skipped character),
  // so every byte is read a bounded number of times.
  const auto fail = FailureTable(pattern);
  while (from < text.size()) {
    const std::size_t hit = KmpFind(text, pattern, fail, from);
    if (hit == std::string_view::npos) break;
    ++count;
    from = hit + pattern.size() + 1;
  }
  return count;
}

}  // namespace zorbit::filters
