/*
 * Asks the user for one line through a Qt input dialog, converting caption, prompt and answer
 * between code page 1252 and QString.
 */
#include "shell/ui/binding_helpers.h"

#include <QInputDialog>

#include "platform/cp1252.h"

namespace zorbit {

std::optional<std::string> AskLine(QWidget* owner, const std::string& caption, const std::string& prompt) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(owner, FromCp1252(caption), FromCp1252(prompt), QLineEdit::Normal, QString(), &ok);
  if (!ok) return std::nullopt;
  return ToCp1252(answer);
}

}  // namespace zorbit
