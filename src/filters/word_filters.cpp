#include "filters/word_filters.h"

#include "filters/filter_text.h"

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
  const auto entries = ListEntries(list);
  if (entries.empty()) return {};
  const std::string lower = LowerText(text);
  for (const std::string_view word : entries)
    if (ContainsBytes(lower, LowerText(word))) return std::string(word);
  return {};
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

bool HoldsSwearWord(std::string_view lower) {
  for (const std::string_view word : kSwearWords)
    if (lower.find(word) != std::string_view::npos) return true;
  return false;
}

}  // namespace

bool SwearFilterRoom(std::string& text) {
  std::string lower = LowerText(text);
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
