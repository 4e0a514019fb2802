/*
 * Holds the spell-check word list and the helpers that find and judge the word before the caret.
 * Load keeps the file's lines, which give the line count, and builds a lower-cased set used for
 * lookups. Add grows both, and Release empties both. IsMisspelt strips punctuation around a word
 * before asking Contains, and LastWordBefore gives the byte span of the word to judge.
 */
#include "chat_text/composer/spell_dictionary.h"

#include "platform/app_dir.h"
#include "platform/file_case.h"
#include "platform/text_search.h"
#include "state/list_files.h"

namespace zorbit {

DictionaryLoad SpellDictionary::Load(const std::string& folder) {
  const std::string base = folder.empty() ? AppDir() : folder;
  DictionaryLoad result;
  std::vector<std::string> lines;
  // A failed read also releases any list already loaded, so a failed reload leaves the checker off
  // rather than running on its old words.
  if (!ReadDictionary(lines, base)) {
    Release();
    const std::string path = base + kDictionaryFile;
    result.status = "Unable to locate " + path;
    result.displayLine = "The spell checker needs a word list: put a file named " +
                         std::string(kDictionaryFile) +
                         " (one word per line) in the program folder " + base;
    return result;
  }
  lines_ = std::move(lines);
  words_.clear();
  words_.reserve(lines_.size());
  for (const auto& l : lines_) {
    const std::string_view w = markup::Trim(l);
    // Blank lines still count toward the "Lines" total, and duplicates collapse in the set. So
    // "Dictionary Loaded! 5 Lines" may stand for fewer distinct words.
    if (!w.empty()) words_.insert(markup::LowerCp1252(w));
  }
  loaded_ = true;
  result.loaded = true;
  result.status = "Dictionary Loaded! " + std::to_string(lines_.size()) + " Lines";
  return result;
}

std::string SpellDictionary::Release() {
  loaded_ = false;
  lines_.clear();
  words_.clear();
  return "Dictionary Released And Stopped";
}

bool SpellDictionary::Add(const std::string& word) {
  const std::string_view w = markup::Trim(word);
  if (!loaded_ || w.empty()) return false;
  // The set's insert result turns down a word that is already known in any letter case, so "Hello"
  // after "hello" returns false and lines_ does not grow.
  if (!words_.insert(markup::LowerCp1252(w)).second) return false;
  lines_.emplace_back(w);
  return true;
}

bool SpellDictionary::Contains(const std::string& word) const {
  return words_.count(markup::LowerCp1252(word)) > 0;
}

WordSpan LastWordBefore(const std::string& text, std::size_t caret) {
  if (caret > text.size()) caret = text.size();
  std::size_t end = caret;
  // Trailing spaces, apostrophes and line breaks are skipped first, then the word runs back to the
  // previous space or line break. For "it's ok " with caret 8, end stops at 7 and start at 5,
  // giving {5, 7}, the word "ok".
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\'' || text[end - 1] == '\n' ||
                     text[end - 1] == '\r'))
    --end;
  std::size_t start = end;
  while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\n' && text[start - 1] != '\r')
    --start;
  return {start, end};
}

bool IsMisspelt(const SpellDictionary& dictionary, const std::string& typed) {
  // Punctuation around a word ("well," "(this)") is not part of it.
  auto isWordChar = [](char c) {
    // Bytes from 0xC0 up count as letters, which takes in CP1252 accented letters. Inner
    // apostrophes stay, so "don't" is looked up whole.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' ||
           static_cast<unsigned char>(c) >= 0xC0;
  };
  std::size_t b = 0, e = typed.size();
  while (b < e && !isWordChar(typed[b])) ++b;
  while (e > b && !isWordChar(typed[e - 1])) --e;
  const std::string word = typed.substr(b, e - b);
  if (!dictionary.IsLoaded() || word.empty()) return false;
  // Any digit keeps the word from being marked, so "mp3" or "2day" is never flagged.
  for (const char c : word)
    if (c >= '0' && c <= '9') return false;
  return !dictionary.Contains(word);
}

}  // namespace zorbit
