#pragma once
// The smiley table: codes such as ":)" and the picture each one stands for.
// It is read from the table file ("code picture" per line) and answers the
// two questions the renderer asks of every character of a chat line: does a
// code start here (MatchAt), and which entry does a code name (Find). Both
// are hash look-ups, so a 64 KiB line costs a few table probes per byte.
//
// Pure: no Qt, no files; the owner reads the file and hands the text in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorbit {

struct SmileyEntry {
  std::string code;     // as written in the table (at most kMaxCode bytes)
  std::string picture;  // the picture name, e.g. "y_01."
};

class SmileyTable {
 public:
  static constexpr std::size_t kMaxEntries = 1001;
  static constexpr std::size_t kMaxCode = 8;
  static constexpr std::size_t kMaxPicture = 50;
  // A table file is read up to this many bytes.
  static constexpr std::size_t kMaxFileBytes = 256 * 1024;

  // Replaces the table with the entries of a table file's text: one entry
  // per line, the code before the first space (trimmed, at most 8 bytes),
  // the picture name after it (trimmed, at most 50 bytes). Lines without a
  // picture name, and names that are not safe file names, are skipped; the
  // table stops growing at kMaxEntries. Returns the number of entries.
  std::size_t Load(std::string_view text);

  const std::vector<SmileyEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

  // The entry of a code, letter case ignored; the first of equal codes.
  const SmileyEntry* Find(std::string_view code) const;
  // Length of the code that starts at text[pos]: four bytes are tried
  // first, then three, then two (letter case ignored). 0 when none.
  std::size_t MatchAt(std::string_view text, std::size_t pos) const;

  // Every distinct picture name, in table order.
  std::vector<std::string> DistinctPictures() const;

 private:
  static std::uint64_t Key(std::string_view code);

  std::vector<SmileyEntry> entries_;
  std::unordered_map<std::string, std::size_t> by_code_;      // lower-case code -> entry
  std::unordered_map<std::uint64_t, std::size_t> short_codes_;  // codes of 2-4 bytes
  std::array<bool, 256> first_byte_{};                          // a short code starts with it
};

// A picture name that can be a file name and a URL path: letters, digits,
// "_" and "-", then at most one "." and more of those (for example "y_01."
// and "smileyref.txt"). Nothing else gets through: no separators, no
// "..", no control bytes.
bool IsSafePictureName(std::string_view name);

// The table the program ships with (the file written when none exists).
std::string_view DefaultSmileyTableText();

// The URL path of a picture on the smiley web server: "~zorbit/rtfimages/"
// and the name up to its first ".".
std::string SmileyDownloadPath(std::string_view picture);

// The request of a smiley download, every line ended by CR LF.
std::string SmileyDownloadRequest(std::string_view path, std::string_view host);

// The table text without its blank lines (the editor's and the adder's
// clean-up), lines ended by CR LF.
std::string WithoutBlankLines(std::string_view text);

// The line "Add New Smiley Face" appends for a code and a bitmap file name:
// the code in lower case, a space, the file name up to and including its
// first ".". Empty when either is blank.
std::string NewSmileyLine(std::string_view code, std::string_view file_name);

}  // namespace zorbit
