#pragma once
// Small RTF texts and pictures for the rich-edit tests.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <string>

namespace zorbit::testing {

// A w x h bitmap of one colour as a device-independent bitmap (the BMP file
// without its 14-byte file header), in lower-case hexadecimal.
inline std::string DibHex(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return file.mid(14).toHex().toStdString();
}

inline std::string PngHex(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return file.toHex().toStdString();
}

// A line as the chat renderer writes it: red "ab", then an escaped brace.
inline const std::string kChatLine =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3081{\\fonttbl{\\f0\\fnil\\fcharset0 Comic Sans "
    "MS;}{\\f1\\f Arial;}}\r\n"
    "{{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red9\\green9\\blue9;}\r\n"
    "\\viewkind4\\uc1\\pard\\Cf1\\b\\f0\\fs24 \\cf1 a\\cf2 b\\{\\cf3 \\\\}}\r\n";

}  // namespace zorbit::testing
