#include "filters/filter_text.h"

#include <array>
#include <cstdint>

#include "chat_text/text_search.h"

namespace zorbit::filters {
namespace {

constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) t[c] = static_cast<unsigned char>(c + 32);
  t[0x8A] = 0x9A;
  t[0x8C] = 0x9C;
  t[0x8E] = 0x9E;
  t[0x9F] = 0xFF;
  return t;
}
constexpr auto kFold = MakeFoldTable();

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

char FoldByte(char c) { return static_cast<char>(kFold[static_cast<unsigned char>(c)]); }

std::string LowerText(std::string_view text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = FoldByte(text[i]);
  return out;
}

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldByte(a[i]) != FoldByte(b[i])) return false;
  return true;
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

std::size_t FindBytes(std::string_view hay, std::string_view needle, std::size_t from) {
  if (from > hay.size()) return std::string_view::npos;
  if (needle.empty()) return from;
  if (needle.size() > hay.size() - from) return std::string_view::npos;
  if (needle.size() <= kShortNeedle) return hay.find(needle, from);
  return KmpFind(hay, needle, FailureTable(needle), from);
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
