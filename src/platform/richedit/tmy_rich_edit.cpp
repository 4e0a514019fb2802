/*
 * Implements the chat control. Every insertion goes through a fresh cursor at the document's end,
 * so the user's caret and selection never decide where text lands. selAttributes_ is the base
 * format for both RTF runs and plain characters. BeginUpdate and EndUpdate nest through a counter,
 * and only the outermost pair opens and closes one edit block. The mouse handlers emit their
 * signals before the default QTextEdit handling runs.
 */
#include "platform/richedit/tmy_rich_edit.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/richedit/rtf_insert.h"
#include "platform/richedit/rtf_reader.h"

namespace zorbit {

TMyRichEdit::TMyRichEdit(QWidget* parent) : QTextEdit(parent) {
  // A chat display only grows at its end; undo history would keep every
  // line ever shown.
  document()->setUndoRedoEnabled(false);
  // Until SetSelAttributes is called, inserted text takes the control's current format.
  selAttributes_ = currentCharFormat();
}

QTextCursor TMyRichEdit::EndCursor() {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  return cursor;
}

void TMyRichEdit::BeginUpdate() {
  // Only the outermost call opens the edit block; inner calls are just counted.
  if (updateDepth_++ == 0) {
    updateCursor_ = QTextCursor(document());
    updateCursor_.beginEditBlock();
  }
}

void TMyRichEdit::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) updateCursor_.endEditBlock();
}

void TMyRichEdit::InsertRtf(std::string_view rtf) {
  // Parsed with the default Limits.
  const rtf::Document doc = rtf::Read(rtf);
  QTextCursor cursor = EndCursor();
  rtf::InsertDocument(cursor, doc, selAttributes_);
}

void TMyRichEdit::InsertCharacters(const QString& text) {
  QTextCursor cursor = EndCursor();
  cursor.insertText(text, selAttributes_);
}

void TMyRichEdit::NewParagraph() {
  QTextCursor cursor = EndCursor();
  QTextBlockFormat block;
  block.setAlignment(alignment_);
  // The new paragraph takes the alignment stored by SetParagraphAlignment and the selection
  // attributes as its character format.
  cursor.insertBlock(block, selAttributes_);
}

void TMyRichEdit::SetParagraphAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  QTextCursor cursor = EndCursor();
  QTextBlockFormat block = cursor.blockFormat();
  block.setAlignment(alignment);
  cursor.setBlockFormat(block);
}

void TMyRichEdit::ScrollToEnd() {
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->maximum());
}

void TMyRichEdit::MoveCaretToEnd() {
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::End);
  setTextCursor(cursor);
}

int TMyRichEdit::LineCount() const { return document()->blockCount(); }

// characterCount includes the final paragraph separator, so an empty document gives 0.
int TMyRichEdit::CharCount() const { return document()->characterCount() - 1; }

void TMyRichEdit::DeleteFirstChars(int n) {
  if (n <= 0) return;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::Start);
  // n is clamped to the document, and deleting a paragraph end joins its line with the next one.
  const int end = std::min(n, CharCount());
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

int TMyRichEdit::CharIndexAt(const QPoint& viewportPos) const {
  return cursorForPosition(viewportPos).position();
}

void TMyRichEdit::mousePressEvent(QMouseEvent* event) {
  // Emitted before QTextEdit handles the press, so the signal is sent before the selection
  // changes.
  emit MousePressed(event->button(), CharIndexAt(event->position().toPoint()));
  QTextEdit::mousePressEvent(event);
}

void TMyRichEdit::mouseMoveEvent(QMouseEvent* event) {
  // Movement with no button held emits nothing.
  if (event->buttons() != Qt::NoButton) emit MouseDragged();
  QTextEdit::mouseMoveEvent(event);
}

}  // namespace zorbit

#include "moc_tmy_rich_edit.cpp"
