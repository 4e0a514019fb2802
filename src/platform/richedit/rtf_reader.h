#pragma once

// A reader for the RTF that the chat renderer, the smiley fragments and the
// avatar pictures produce: the font and colour tables, character runs with
// colour (\cfN), bold, italic, underline, size (\fsN) and font (\fN),
// escaped braces and backslashes, hexadecimal characters (\'hh), paragraphs
// and embedded pictures (\pict with hexadecimal or \bin data). Unknown
// control words are skipped; groups marked ignorable (\*) and known
// non-text destinations are skipped whole.
//
// The reader takes untrusted bytes: it never reads past the end, every
// table, nesting level, number and picture is capped, and a malformed text
// (unbalanced braces, truncated words, odd picture data) yields what could
// be read. It needs no widget, only QImage for the pictures.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

namespace zorbit::rtf {

struct Colour {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

struct CharFormat {
  std::optional<Colour> colour;  // none: the colour of the selection
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int halfPoints = 0;            // 0: the size of the selection
  std::string fontName;          // empty: the font of the selection
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct Piece {
  enum class Kind { Text, Paragraph, Image };
  Kind kind = Kind::Text;
  std::string text;  // CP1252 bytes of a Text piece
  CharFormat format;
  QImage image;      // an Image piece
  std::uint64_t imageKey = 0;  // the same picture data gives the same key
};

struct Limits {
  std::size_t maxInput = 64u << 20;        // bytes read at most
  std::size_t maxDepth = 256;              // nested groups tracked
  std::size_t maxColours = 1u << 18;       // colour-table entries
  std::size_t maxFonts = 1024;             // font-table entries
  std::size_t maxPieces = 1u << 18;        // later pieces merge into the last
  std::size_t maxPictureBytes = 16u << 20; // decoded picture data per picture
  std::int64_t maxImagePixels = 4096 * 4096;
};

struct Document {
  std::vector<Piece> pieces;
  bool truncated = false;  // a cap was reached; the rest was dropped or merged
};

Document Read(std::string_view bytes, const Limits& limits = {});

// The picture data of a \pict group as an image, or a null image when it
// cannot be decoded or is larger than maxPixels. `dib` marks a device-
// independent bitmap (info header, colour table, bits) without file header.
QImage DecodePicture(const std::string& data, bool dib, std::int64_t maxPixels);

}  // namespace zorbit::rtf
