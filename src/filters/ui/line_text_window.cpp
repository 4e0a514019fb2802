/*
 * Shows one text read-only in a plain text edit, converting code page 1252 bytes on the way in and
 * back again on the way out.
 */
#include "filters/ui/line_text_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace zorbit {

LineTextWindow::LineTextWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("LineTextWindow"));
  setWindowTitle(QStringLiteral("Filtered data...."));
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  layout->addWidget(memo_);
  resize(400, 160);
}

void LineTextWindow::SetText(const std::string& text) { memo_->setPlainText(FromCp1252(text)); }

// Returns the edit's contents re-encoded, not the bytes that were handed to SetText.
std::string LineTextWindow::Text() const { return ToCp1252(memo_->toPlainText()); }

}  // namespace zorbit

#include "moc_line_text_window.cpp"
