#pragma once
// `TForm29` "Enter Your Yahoo Password To Unlock.": the screen lock. It
// refuses to close while the field differs from the password of the current
// login, and clears the field each time it is activated.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace zorbit {

class LockForm : public QDialog {
  Q_OBJECT
 public:
  LockForm(QWidget* owner, std::function<std::string()> password);
  // "Unlock": true (and the window closes) on a match; else the refusal is shown.
  bool Unlock();
  // Escape and the title-bar close: refused unless the field matches.
  void reject() override;

  QLineEdit* field = nullptr;
  QLabel* message = nullptr;

 signals:
  void unlocked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool Matches() const;
  std::function<std::string()> password_;
  bool unlocking_ = false;
};

}  // namespace zorbit
