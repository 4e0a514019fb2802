#pragma once
// The spelling dictionary of the "ABC" toggle: the words of
// "dictionary.txt" in the program folder, looked up ignoring letter case.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace zorbit {

struct DictionaryLoad {
  bool loaded = false;
  std::string status;       // for the status bar
  std::string displayLine;  // for the chat display when the file is missing
};

class SpellDictionary {
 public:
  // Reads `folder` + "dictionary.txt" (empty folder: the program folder).
  DictionaryLoad Load(const std::string& folder = {});
  // Releases the words; returns the status text.
  std::string Release();

  bool IsLoaded() const { return loaded_; }
  std::size_t LineCount() const { return lines_.size(); }
  bool Contains(const std::string& word) const;
  // "/dictadd": a word the loaded list does not hold yet (for this run;
  // the file is not changed). False when not loaded, blank or known.
  bool Add(const std::string& word);

 private:
  bool loaded_ = false;
  std::vector<std::string> lines_;
  std::unordered_set<std::string> words_;  // lower case
};

// The word that ends at the caret (after trailing blanks and apostrophes
// are skipped back over), as [start, end) byte offsets; start == end when
// there is none.
struct WordSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};
WordSpan LastWordBefore(const std::string& text, std::size_t caret);

// True when the word is to be marked: the dictionary is loaded and does not
// hold it. Words with a digit in them are never marked.
bool IsMisspelt(const SpellDictionary& dictionary, const std::string& word);

}  // namespace zorbit
