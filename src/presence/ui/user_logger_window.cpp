/*
 * A read-only log dialog. `AddLine` appends lines converted from code page 1252, `Text` converts
 * the contents back, and `SaveTo` writes them with CRLF line ends through `WriteFileAtomic`. The
 * buttons copy everything to the clipboard, save through a file dialog, or close the dialog.
 */
#include "presence/ui/user_logger_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/atomic_file.h"
#include "platform/cp1252.h"

namespace zorbit {

UserLoggerWindow::UserLoggerWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm23"));
  setWindowTitle(QStringLiteral("User Logger..."));
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  layout->addWidget(memo_, 1);
  auto* row = new QHBoxLayout;
  auto* copy = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
  auto* save = new QPushButton(QStringLiteral("Save"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  row->addWidget(copy);
  row->addWidget(save);
  row->addStretch(1);
  row->addWidget(close);
  layout->addLayout(row);
  connect(copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(memo_->toPlainText()); });
  connect(save, &QPushButton::clicked, this, [this] {
    // A cancelled dialog gives an empty path, and nothing is written.
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save"));
    if (!path.isEmpty()) SaveTo(path);
  });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void UserLoggerWindow::Clear() { memo_->clear(); }

void UserLoggerWindow::AddLine(const std::string& line) { memo_->appendPlainText(FromCp1252(line)); }

std::string UserLoggerWindow::Text() const { return ToCp1252(memo_->toPlainText()); }

bool UserLoggerWindow::SaveTo(const QString& path) const {
  // `toPlainText` separates lines with a bare `\n`. Each one gets a `\r` before it, so "a\nb"
  // becomes "a\r\nb".
  std::string text = Text();
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The result of the atomic write is returned to the caller.
  return WriteFileAtomic(path.toStdString(), crlf);
}

}  // namespace zorbit

#include "moc_user_logger_window.cpp"
