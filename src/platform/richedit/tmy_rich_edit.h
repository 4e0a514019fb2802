#pragma once

// TMyRichEdit: the rich-text control of the chat display (`Richedit1`), the
// input box and the private-message windows. A QTextEdit that takes RTF
// streamed in at the end, keeps "selection attributes" (the format typed-in
// and inserted text gets), inserts characters, scrolls, counts lines and
// deletes the first N characters, and reports the mouse presses and drags
// the chat display's pause and menus need.

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <string_view>

namespace zorbit {

class TMyRichEdit : public QTextEdit {
  Q_OBJECT
 public:
  explicit TMyRichEdit(QWidget* parent = nullptr);

  // The format given to inserted characters.
  void SetSelAttributes(const QTextCharFormat& format) { selAttributes_ = format; }
  const QTextCharFormat& SelAttributes() const { return selAttributes_; }

  // Streams RTF in at the end of the document.
  void InsertRtf(std::string_view rtf);
  // Inserts text (already Unicode) at the end with the selection attributes.
  void InsertCharacters(const QString& text);
  // Starts a new paragraph at the end; later text gets `format`.
  void NewParagraph();
  // The alignment of the last paragraph and of every new one.
  void SetParagraphAlignment(Qt::Alignment alignment);

  // Brackets a group of changes that appears at once.
  void BeginUpdate();
  void EndUpdate();

  void ScrollToEnd();
  void MoveCaretToEnd();
  // Paragraphs in the document (a chat line is one paragraph).
  int LineCount() const;
  // Characters in the document, without the final paragraph end.
  int CharCount() const;
  // Deletes the first n characters (paragraph ends count as one each).
  void DeleteFirstChars(int n);

  // The character position under a point of the viewport.
  int CharIndexAt(const QPoint& viewportPos) const;

 signals:
  // A mouse button went down in the control; `charIndex` is the character
  // under the pointer.
  void MousePressed(Qt::MouseButton button, int charIndex);
  // The mouse moved while a button is held.
  void MouseDragged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QTextCursor EndCursor();

  QTextCharFormat selAttributes_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  QTextCursor updateCursor_;
  int updateDepth_ = 0;
};

}  // namespace zorbit
