#include "shell/ui/find_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "chat_text/chat_display.h"
#include "platform/cp1252.h"
#include "platform/richedit/tmy_rich_edit.h"

namespace zorbit {

FindWindow::FindWindow(TMyRichEdit& edit, ChatDisplay& display, QWidget* parent)
    : QDialog(parent), edit_(edit), display_(display) {
  setObjectName(QStringLiteral("FindWindow"));
  setWindowTitle(QStringLiteral("Find"));
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Find what:"), this));
  FindText = new QLineEdit(this);
  FindText->setObjectName(QStringLiteral("FindText"));
  row->addWidget(FindText, 1);
  FindNext = new QPushButton(QStringLiteral("Find Next"), this);
  FindNext->setObjectName(QStringLiteral("FindNext"));
  FindNext->setDefault(true);
  FindNext->setEnabled(false);
  row->addWidget(FindNext);
  column->addLayout(row);
  auto* bottom = new QHBoxLayout;
  MatchCase = new QCheckBox(QStringLiteral("Match case"), this);
  bottom->addWidget(MatchCase, 1);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  bottom->addWidget(cancel);
  column->addLayout(bottom);

  // An empty text finds nothing, so there is nothing to press.
  connect(FindText, &QLineEdit::textChanged, this,
          [this](const QString& text) { FindNext->setEnabled(!text.isEmpty()); });
  connect(FindNext, &QPushButton::clicked, this, [this] { FindNextMatch(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

bool FindWindow::FindNextMatch() {
  const QString text = FindText->text();
  if (text.isEmpty()) return false;
  // The display's text is one byte per character position, so the cursor's
  // positions index it directly.
  const QTextCursor cursor = edit_.textCursor();
  auto start = static_cast<std::size_t>(cursor.selectionStart());
  const auto length = static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart());
  // The display parks its caret at the end after every line; a search from
  // there could never find anything, so it then starts at the top.
  if (length == 0 && cursor.atEnd()) start = 0;
  return display_.Find(ToCp1252(text), start, length, MatchCase->isChecked());
}

}  // namespace zorbit

#include "moc_find_window.cpp"
