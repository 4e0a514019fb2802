#pragma once
// A personality (".zpf" file): phrases the user's outgoing words are
// rewritten into. Lines are "key|replacement"; empty lines and lines
// starting with "*" or "#" are skipped. Keys match without regard to
// letter case through a hash, so a line costs a few look-ups per word.
//
// Mended on purpose: a line without "|" (which would make an empty key)
// and a line with an empty key are skipped, and the table holds at most
// kMaxEntries entries (the rest of the file is left unread).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zorbit {

class Personality {
 public:
  static constexpr std::size_t kMaxEntries = 2000;
  // The longest line read; longer lines are skipped.
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;
  // At most this much of a file is read.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  // Replaces the table with the entries of `text`; returns how many.
  std::size_t LoadText(std::string_view text);
  // Reads the file at `path` (a missing file gives no entries).
  std::size_t LoadFile(const std::string& path);
  void Clear();

  // The table has entries and was switched on ("/lpf").
  bool loaded() const { return loaded_; }
  void SetLoaded(bool on) { loaded_ = on && !table_.empty(); }
  std::size_t size() const { return table_.size(); }

  // The rewritten line (unchanged while not loaded): per position the
  // keys of three, two and one words are tried; a match puts its
  // replacement and a blank, else the word and a blank. An empty line
  // gives an empty result.
  std::string Apply(std::string_view line) const;

 private:
  const std::string* Find(std::string_view key) const;

  std::unordered_map<std::string, std::string> table_;  // lower-case key
  bool loaded_ = false;
};

}  // namespace zorbit
