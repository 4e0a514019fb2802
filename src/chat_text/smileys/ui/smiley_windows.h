#pragma once
// The smiley windows: the picker (TForm14, "Click to select image: ") that
// shows every picture of the table with its code, and the table editor
// (TForm36, "Smileys"). Thin: they show what they are given and pass the
// user's choices on by signals.
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace zorbit {

class TMyRichEdit;

// The code around `pos` in the picker's text: the run of characters that
// are neither blanks nor pictures. Empty when `pos` is on neither.
QString PickerWordAt(const QString& text, int pos);

class SmileyPickerWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Click to select image: ";
  static constexpr const char* kForceLoadCaption = "Force Load Of All Smiley Faces - P.S may take a few seconds";

  struct Item {
    std::string pictureGroup;  // "{\pict ...}", or empty when missing
    std::string code;
  };

  explicit SmileyPickerWindow(QWidget* parent = nullptr);

  // Each picture, then its code and five spaces.
  void Fill(const std::vector<Item>& items);
  // The code under a viewport point ("" when none); shown in the title.
  QString HoverAt(const QPoint& viewport_pos);

  TMyRichEdit* Pictures = nullptr;
  QPushButton* ForceLoadButton = nullptr;

 signals:
  // A code was clicked; the window has closed.
  void codeChosen(const QString& code);
  void forceLoadRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString hovered_;
};

class SmileyEditorWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SmileyEditorWindow(QWidget* parent = nullptr);

  void SetText(const std::string& text);
  std::string Text() const;

  QPlainTextEdit* Editor = nullptr;
  QPushButton* SaveButton = nullptr;

 signals:
  void saveRequested(const std::string& text);
  // The window was closed with this text.
  void closedWithText(const std::string& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace zorbit
