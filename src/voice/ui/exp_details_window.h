#pragma once
// "Exp Details" (TForm22): the session values the voice conference and the
// helper launchers read, in editable boxes, and "Close". What the user
// types is reported box by box.
#include <QDialog>

#include <map>
#include <string>

class QLineEdit;

namespace zorbit {

class ExpDetailsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ExpDetailsWindow(QWidget* parent = nullptr);

  // The boxes in their order on the window.
  static const char* const kBoxes[8];
  void SetBox(const std::string& box, const std::string& value);
  std::string Box(const std::string& box) const;
  QLineEdit* Edit(const std::string& box) const;

 signals:
  void boxEdited(const std::string& box, const std::string& value);
  // The window was shown or activated (its session boxes are refreshed).
  void activated();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::map<std::string, QLineEdit*> edits_;
};

}  // namespace zorbit
