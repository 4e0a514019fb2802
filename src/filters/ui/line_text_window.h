#pragma once
// A read-only text window showing one line of the filter log in full.
#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace zorbit {

class LineTextWindow : public QWidget {
  Q_OBJECT

 public:
  explicit LineTextWindow(QWidget* parent = nullptr);
  void SetText(const std::string& text);  // code page 1252
  std::string Text() const;

 private:
  QPlainTextEdit* memo_ = nullptr;
};

}  // namespace zorbit
