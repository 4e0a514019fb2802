#include "filters/word_filters.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "filters/filter_text.h"
#include "platform/text_search.h"

namespace zorbit {

using filters::ContainsBytes;
using filters::ListEntries;
using filters::LowerText;

std::vector<std::string> FindForbiddenWords(std::string_view text, std::string_view list) {
  std::vector<std::string> hits;
  const auto entries = ListEntries(list);
  if (entries.empty()) return hits;
  const std::string lower = LowerText(text);
  for (const std::string_view word : entries)
    if (ContainsBytes(lower, LowerText(word))) hits.emplace_back(word);
  return hits;
}

std::string FindForbiddenWord(std::string_view text, std::string_view list) {
  if (markup::Trim(list).empty()) return {};
  return std::string(filters::FirstListEntryIn(LowerText(text), list));
}

std::string MatchClientTag(std::string_view client_name, std::string_view tag_list) {
  const std::string client = LowerText(client_name);
  if (client.empty()) return {};
  for (const std::string_view tag : ListEntries(tag_list)) {
    std::string lower = LowerText(tag);
    if (lower == client) return lower;
  }
  return {};
}

namespace {

// Stars over every occurrence of the swear words in `lower` (the text in
// lower case), word after word; `text` gets the same stars. Stars never
// belong to a word, so continuing each search after the starred stretch
// finds what searching again from the start would find.
bool StarSwearWords(std::string& lower, std::string* text) {
  bool changed = false;
  for (const std::string_view word : kSwearWords) {
    std::size_t at = lower.find(word);
    while (at != std::string::npos) {
      lower.replace(at, word.size(), word.size(), '*');
      if (text) text->replace(at, word.size(), word.size(), '*');
      changed = true;
      at = lower.find(word, at + word.size());
    }
  }
  return changed;
}

// For each first letter, the swear words that begin with it (bit i: word i).
constexpr std::array<std::uint32_t, 256> MakeFirstLetterTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::size_t i = 0; i < kSwearWords.size(); ++i)
    t[static_cast<unsigned char>(kSwearWords[i][0])] |= 1u << i;
  return t;
}
constexpr auto kByFirstLetter = MakeFirstLetterTable();

// The pairs of letters a swear word begins with, one bit per pair.
using PairTable = std::array<std::array<std::uint64_t, 4>, 256>;
constexpr PairTable MakePairTable() {
  PairTable t{};
  for (const std::string_view w : kSwearWords) {
    const auto c1 = static_cast<unsigned char>(w[1]);
    t[static_cast<unsigned char>(w[0])][c1 / 64] |= std::uint64_t{1} << (c1 % 64);
  }
  return t;
}
constexpr PairTable kFirstPairs = MakePairTable();
constexpr std::size_t kShortestSwearWord = 4;
static_assert(std::all_of(kSwearWords.begin(), kSwearWords.end(),
                          [](std::string_view w) { return w.size() >= kShortestSwearWord; }));

// Whether any swear word occurs in `lower` (lower case): one pass that
// compares words only where the first two letters of one stand. Most lines
// hold none.
bool HoldsSwearWord(std::string_view lower) {
  if (lower.size() < kShortestSwearWord) return false;
  const std::size_t last = lower.size() - kShortestSwearWord;
  for (std::size_t i = 0; i <= last; ++i) {
    const auto c1 = static_cast<unsigned char>(lower[i + 1]);
    if (((kFirstPairs[static_cast<unsigned char>(lower[i])][c1 / 64] >> (c1 % 64)) & 1) == 0)
      continue;
    std::uint32_t words = kByFirstLetter[static_cast<unsigned char>(lower[i])];
    while (words != 0) {
      const int w = std::countr_zero(words);
      words &= words - 1;
      const std::string_view word = kSwearWords[static_cast<std::size_t>(w)];
      if (lower.size() - i >= word.size() && lower[i + 1] == word[1] &&
          lower.compare(i, word.size(), word) == 0)
        return true;
    }
  }
  return false;
}

}  // namespace

bool SwearFilterRoom(std::string& text) {
  std::string lower = LowerText(text);
  if (!HoldsSwearWord(lower)) return false;
  return StarSwearWords(lower, &text);
}

std::string SwearFilterPm(std::string_view text) {
  const std::string lower = LowerText(text);
  if (!HoldsSwearWord(lower)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    std::size_t space = text.find(' ', start);
    if (space == std::string_view::npos) space = text.size();
    const std::string_view piece = std::string_view(lower).substr(start, space - start);
    if (start > 0) out += ' ';
    if (HoldsSwearWord(piece))
      out.append(piece.size(), '*');
    else
      out.append(text.substr(start, space - start));
    if (space == text.size()) break;
    start = space + 1;
  }
  return out;
}

}  // namespace zorbit
