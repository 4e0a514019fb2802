/*
 * Parses "key|replacement" lines into a hash map keyed by the lower-cased key. Apply rewrites a
 * line by splitting it on blanks and, at each position, matching the longest run of up to three
 * words. LoadText and LoadFile both go through Clear, which switches the personality off, so
 * SetLoaded must follow a load before Apply rewrites anything.
 */
#include "automation/personality.h"

#include <fstream>
#include <vector>

#include "platform/text_search.h"

namespace zorbit {
using markup::LowerAscii;
using markup::Trim;

std::size_t Personality::LoadText(std::string_view text) {
  Clear();
  table_.reserve(kMaxEntries);
  std::size_t start = 0;
  // A repeated key does not grow the table, so the cap counts distinct keys.
  while (start < text.size() && table_.size() < kMaxEntries) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.size() > kMaxLineBytes || line.front() == '*' || line.front() == '#') continue;
    const std::size_t bar = line.find('|');
    // The key is everything before the first "|", so a replacement may itself contain "|".
    if (bar == std::string_view::npos || bar == 0) continue;
    // The first line of a key wins, as a look-up of the first stored entry would.
    table_.emplace(LowerAscii(line.substr(0, bar)), std::string(line.substr(bar + 1)));
  }
  return table_.size();
}

std::size_t Personality::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Clear();
    return 0;
  }
  std::string text(kMaxFileBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file longer than kMaxFileBytes is cut there, and its partial last line is parsed like any
  // other line.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return LoadText(text);
}

void Personality::Clear() {
  table_.clear();
  loaded_ = false;
}

const std::string* Personality::Find(std::string_view key) const {
  const auto it = table_.find(LowerAscii(key));
  // An empty replacement counts as no match, so a "key|" line leaves the words as they were.
  return it == table_.end() || it->second.empty() ? nullptr : &it->second;
}

std::string Personality::Apply(std::string_view line) const {
  if (!loaded_) return std::string(line);
  if (line.empty()) return {};
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) {
      words.push_back(Trim(line.substr(start)));
      break;
    }
    // Words are split at each single blank, so two blanks in a row give an empty word; only the
    // last word is trimmed.
    words.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  std::string out;
  out.reserve(line.size() + 16);
  std::string key;
  std::size_t i = 0;
  while (i < words.size()) {
    std::size_t used = 0;
    // Longest match first. With "good morning" in the table, "good morning all" fails at three
    // words, matches at two and resumes at "all". Every piece is followed by a blank, so the
    // result ends with one.
    for (std::size_t n = 3; n >= 1 && !used; --n) {
      if (i + n > words.size()) continue;
      key.assign(words[i]);
      for (std::size_t k = 1; k < n; ++k) {
        key += ' ';
        key += words[i + k];
      }
      if (const std::string* replacement = Find(key)) {
        out += *replacement;
        used = n;
      }
    }
    if (!used) {
      out += words[i];
      used = 1;
    }
    out += ' ';
    i += used;
  }
  return out;
}

}  // namespace zorbit
