#pragma once

// What the renderer needs from the smiley table: finding a code in chat text
// and the picture fragment that stands in for it. The smiley table
// implements this; without one (nullptr) no code is recognised and smiley
// codes stay ordinary text.

#include <cstddef>
#include <string>
#include <string_view>

namespace zorbit {

class SmileySource {
 public:
  virtual ~SmileySource() = default;
  // Length of the smiley code that starts at text[pos]: four characters are
  // tried first, then three, then two (letter case ignored). 0 when none.
  virtual std::size_t MatchAt(std::string_view text, std::size_t pos) const = 0;
  // The RTF picture group ("{\pict...}") for one code of the current line,
  // or empty when the picture is missing or the line's picture limit is
  // reached (the code is then dropped from the line).
  virtual std::string PictureRtf(std::string_view code) = 0;
  // The same, appended to `out` (a store that keeps its pictures can spare
  // the copy).
  virtual void AppendPictureRtf(std::string& out, std::string_view code) { out += PictureRtf(code); }
  // Called when a new line starts: the per-line picture count restarts.
  virtual void StartLine() {}
};

}  // namespace zorbit
