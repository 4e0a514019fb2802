/*
 * Builds the screen-lock dialog and ties each way of closing it to the password: Unlock,
 * closeEvent and reject compare the field with the callback's current password through LockAccepts
 * and emit unlocked only on a match, while a mismatch leaves the dialog open.
 */
#include "shell/ui/lock_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "shell/app/screen_lock.h"

namespace zorbit {

LockForm::LockForm(QWidget* owner, std::function<std::string()> password)
    : QDialog(owner), password_(std::move(password)) {
  setObjectName(QStringLiteral("TForm29"));
  setWindowTitle(QStringLiteral("Enter Your Yahoo Password To Unlock."));
  auto* layout = new QVBoxLayout(this);
  field = new QLineEdit(this);
  field->setEchoMode(QLineEdit::Password);
  message = new QLabel(this);
  auto* unlock = new QPushButton(QStringLiteral("Unlock"), this);
  unlock->setDefault(true);
  layout->addWidget(field);
  layout->addWidget(unlock);
  layout->addWidget(message);
  connect(unlock, &QPushButton::clicked, this, &LockForm::Unlock);
}

bool LockForm::Matches() const {
  // With no callback the field is compared with an empty string.
  return LockAccepts(ToCp1252(field->text()), password_ ? password_() : std::string());
}

bool LockForm::Unlock() {
  if (!Matches()) {
    message->setText(QString::fromLatin1(kLockWrongPassword));
    return false;
  }
  message->clear();
  emit unlocked();
  // The flag is raised only around accept(), so a close event arriving during it passes without
  // checking the field again.
  unlocking_ = true;
  accept();
  unlocking_ = false;
  return true;
}

void LockForm::closeEvent(QCloseEvent* event) {
  if (unlocking_) {
    event->accept();
  } else if (Matches()) {
    emit unlocked();
    event->accept();
  } else {
    event->ignore();
  }
}

void LockForm::reject() {
  // Escape and the title-bar close both come here: only the password opens.
  if (Matches()) {
    emit unlocked();
    QDialog::reject();
  }
}

void LockForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Runs after the base handler; each time the dialog becomes active the field is emptied.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) field->clear();
}

}  // namespace zorbit

#include "moc_lock_window.cpp"
