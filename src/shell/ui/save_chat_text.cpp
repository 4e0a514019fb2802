/*
 * Saves the chat display's text to a file in one atomic write, and opens a non-blocking save
 * dialog that passes the chosen path to that writer. Any failure, an empty path included, becomes
 * a message through the shell view.
 */
#include "shell/ui/save_chat_text.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "chat_text/chat_display.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "shell/app/shell_view.h"

namespace zorbit {

// An empty path skips the write and goes straight to the error message. The write uses the
// file-system encoding of the path, while the message shows it with native separators, converted
// to CP1252.
bool WriteChatText(const ChatDisplay& display, const QString& path, ShellView& view) {
  if (!path.isEmpty() &&
      WriteFileAtomic(QFile::encodeName(path).toStdString(), display.TextForSaving())) {
    return true;
  }
  view.ShowMessage("Unable to save the chat text to " + ToCp1252(QDir::toNativeSeparators(path)));
  return false;
}

QFileDialog* OpenSaveChatTextDialog(QWidget* owner, const ChatDisplay& display, ShellView& view,
                                    const char* file_name) {
  auto* dialog = new QFileDialog(owner, QStringLiteral("Save Chat Text"), QString(),
                                 QStringLiteral("Text files (*.txt)"));
  dialog->setObjectName(QStringLiteral("SaveChatTextDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(QStringLiteral("txt"));
  dialog->selectFile(QString::fromLatin1(file_name));
  // The dialog itself is the connection context, so the write cannot run after the dialog has
  // deleted itself.
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [&display, &view](const QString& path) { WriteChatText(display, path, view); });
  dialog->open();
  return dialog;
}

}  // namespace zorbit
