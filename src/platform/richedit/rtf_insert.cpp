#include "platform/richedit/rtf_insert.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include "platform/cp1252.h"
#include "platform/font_map.h"

namespace zorbit::rtf {

QTextCharFormat ToCharFormat(const CharFormat& format, const QTextCharFormat& base) {
  QTextCharFormat f = base;
  if (format.colour) {
    f.setForeground(QColor(format.colour->red, format.colour->green, format.colour->blue));
  }
  f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(format.italic);
  f.setFontUnderline(format.underline);
  if (format.halfPoints > 0) f.setFontPointSize(format.halfPoints / 2.0);
  // Chat text names Windows fonts; the family shown is the installed one of
  // that name or a look-alike.
  if (!format.fontName.empty()) {
    f.setFontFamilies(QStringList{DisplayFontFamily(FromCp1252(format.fontName))});
  }
  return f;
}

void InsertDocument(QTextCursor& cursor, const Document& doc, const QTextCharFormat& base) {
  QTextDocument* document = cursor.document();
  for (const Piece& piece : doc.pieces) {
    switch (piece.kind) {
      case Piece::Kind::Text:
        cursor.insertText(FromCp1252(piece.text), ToCharFormat(piece.format, base));
        break;
      case Piece::Kind::Paragraph:
        cursor.insertBlock();
        break;
      case Piece::Kind::Image: {
        // Pictures are kept once per distinct content: a smiley shown on
        // every line does not pile up copies in the document.
        const QUrl name(QStringLiteral("zorbit-pict:%1").arg(piece.imageKey));
        if (document->resource(QTextDocument::ImageResource, name).isNull()) {
          document->addResource(QTextDocument::ImageResource, name, piece.image);
        }
        QTextImageFormat image;
        image.setName(name.toString());
        image.setWidth(piece.image.width());
        image.setHeight(piece.image.height());
        cursor.insertImage(image);
        break;
      }
    }
  }
}

}  // namespace zorbit::rtf
