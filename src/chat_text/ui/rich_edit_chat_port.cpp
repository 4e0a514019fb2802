/*
 * Adapts the chat port to TMyRichEdit. Each TextStyle becomes a QTextCharFormat that is set as the
 * selection's attributes before text is inserted, and text crosses between the port and the edit
 * as cp1252.
 */
#include "chat_text/ui/rich_edit_chat_port.h"

#include <QTextDocument>

#include "platform/cp1252.h"
#include "platform/font_map.h"

namespace zorbit {

QTextCharFormat ToCharFormat(const TextStyle& style) {
  QTextCharFormat f;
  f.setFontFamilies(QStringList{DisplayFontFamily(FromCp1252(style.fontName))});
  // A size of zero or below becomes 10 points.
  f.setFontPointSize(style.size > 0 ? style.size : 10);
  f.setForeground(QColor(style.colour.red, style.colour.green, style.colour.blue));
  f.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(style.italic);
  f.setFontUnderline(style.underline);
  return f;
}

void RichEditChatPort::InsertRtf(std::string_view rtf) { edit_.InsertRtf(rtf); }

void RichEditChatPort::InsertText(std::string_view text, const TextStyle& style) {
  // The format is set first, so the inserted characters take it.
  edit_.SetSelAttributes(ToCharFormat(style));
  edit_.InsertCharacters(FromCp1252(std::string(text)));
}

void RichEditChatPort::NewParagraph(const TextStyle& style) {
  edit_.SetSelAttributes(ToCharFormat(style));
  edit_.NewParagraph();
}

std::size_t RichEditChatPort::CharCount() const {
  // A negative count from the edit is clamped to 0.
  return static_cast<std::size_t>(std::max(edit_.CharCount(), 0));
}

std::string RichEditChatPort::PlainText() const {
  return ToCp1252(edit_.document()->toPlainText());
}

void RichEditChatPort::Select(std::size_t start, std::size_t length) {
  QTextCursor cursor(edit_.document());
  const int size = edit_.CharCount();
  // Both ends are clamped to the document size. Example: with 50 characters, start 40 and length
  // 20 select 40 to 50.
  const int from = static_cast<int>(std::min<std::size_t>(start, static_cast<std::size_t>(size)));
  const int to = static_cast<int>(std::min<std::size_t>(start + length, static_cast<std::size_t>(size)));
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  edit_.setTextCursor(cursor);
  // Selecting also moves keyboard focus to the edit.
  edit_.setFocus();
}

}  // namespace zorbit
