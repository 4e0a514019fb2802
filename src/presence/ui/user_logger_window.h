#pragma once
// TForm23, "User Logger...": the chat-display lines one user wrote, with
// "Copy to Clipboard", "Save" and "Close". The display's log-user action
// clears it, adds the lines and shows it.
#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace zorbit {

class UserLoggerWindow : public QDialog {
  Q_OBJECT

 public:
  explicit UserLoggerWindow(QWidget* parent = nullptr);
  void Clear();
  void AddLine(const std::string& line);  // code page 1252
  std::string Text() const;
  // Writes the text to `path`; false on failure.
  bool SaveTo(const QString& path) const;

 private:
  QPlainTextEdit* memo_ = nullptr;
};

}  // namespace zorbit
