#pragma once
// What an RTF text of the chat renderer shows once read: the paragraphs,
// pictures, characters and character formats the rich-edit reader finds,
// and the font tables with their entries, counted by a small tokenizer of
// its own (the reader keeps no count of them). The breakout tests and the
// renderer's fuzz target compare this with what the decoded line holds.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/richedit/rtf_reader.h"

namespace zorbit::testing {

// A small PNG as the hexadecimal data of a "\pict" group: a reader that got
// it as picture data would show it.
inline std::string PngHex() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toHex().toStdString();
}

struct RtfShape {
  int fontTables = 0;   // "\fonttbl" destinations
  int fontEntries = 0;  // names ended by ";" inside them
  int paragraphs = 0;
  int pictures = 0;
  std::string text;                      // the characters of every text piece
  std::vector<rtf::CharFormat> formats;  // the format of each text piece
};

namespace rtf_shape_detail {

inline bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool Digit(char c) { return c >= '0' && c <= '9'; }

// Walks the groups as RTF does: "\\", "\{", "\}" and "\'hh" are characters,
// a control word may carry a number and one space, "\binN" is followed by
// N raw bytes. A ";" inside a font table ends one entry.
inline void CountFontTables(std::string_view rtf, RtfShape& shape) {
  std::vector<bool> groups;  // whether each open group is (inside) a font table
  bool inTable = false;
  for (std::size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      groups.push_back(inTable);
      ++i;
    } else if (c == '}') {
      if (!groups.empty()) {
        inTable = groups.back();
        groups.pop_back();
      }
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= rtf.size()) break;
      if (!Letter(rtf[i])) {
        i += rtf[i] == '\'' ? 3 : 1;
        continue;
      }
      const std::size_t start = i;
      while (i < rtf.size() && Letter(rtf[i])) ++i;
      const std::string_view word = rtf.substr(start, i - start);
      if (i < rtf.size() && rtf[i] == '-') ++i;
      std::size_t number = 0;
      while (i < rtf.size() && Digit(rtf[i])) {
        if (number < (1u << 30)) number = number * 10 + static_cast<std::size_t>(rtf[i] - '0');
        ++i;
      }
      if (i < rtf.size() && rtf[i] == ' ') ++i;
      if (word == "fonttbl") {
        inTable = true;
        ++shape.fontTables;
      } else if (word == "bin") {
        i += std::min(number, rtf.size() - i);
      }
    } else {
      if (inTable && c == ';') ++shape.fontEntries;
      ++i;
    }
  }
}

}  // namespace rtf_shape_detail

inline RtfShape ShapeOfRtf(std::string_view rtf) {
  RtfShape shape;
  rtf_shape_detail::CountFontTables(rtf, shape);
  const rtf::Document doc = rtf::Read(rtf);
  for (const rtf::Piece& piece : doc.pieces) {
    switch (piece.kind) {
      case rtf::Piece::Kind::Paragraph:
        ++shape.paragraphs;
        break;
      case rtf::Piece::Kind::Image:
        ++shape.pictures;
        break;
      case rtf::Piece::Kind::Text:
        shape.text += piece.text;
        shape.formats.push_back(piece.format);
        break;
    }
  }
  return shape;
}

}  // namespace zorbit::testing
