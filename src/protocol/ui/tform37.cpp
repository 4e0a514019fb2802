/*
 * Builds the cookie window with a read-only username field, a masked read-only password field and
 * a read-only cookie field, and passes "Get Cookie" presses on to a handler set later. The caller
 * fills id and password with Fill, which also empties the cookie field, then puts fetched text in
 * with SetCookie. Every shown text goes through FromCp1252.
 */
#include "protocol/ui/tform37.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "protocol/ui/login_dialog_model.h"

namespace zorbit {

namespace T = login_dialog_text;

TForm37::TForm37(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm37"));
  setWindowTitle(FromCp1252(T::kCookieCaption));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  top->addLayout(form);
  username_ = new QLineEdit(this);
  username_->setReadOnly(true);
  form->addRow(FromCp1252(T::kUsername), username_);
  password_ = new QLineEdit(this);
  password_->setReadOnly(true);
  password_->setEchoMode(QLineEdit::Password);
  form->addRow(FromCp1252(T::kPassword), password_);
  cookie_ = new QPlainTextEdit(this);
  cookie_->setReadOnly(true);
  top->addWidget(cookie_);
  get_cookie_ = new QPushButton(FromCp1252(T::kGetCookie), this);
  top->addWidget(get_cookie_);
  // The cookie field is emptied before the handler runs, so a fetch that sets nothing leaves it
  // blank; with no handler set, a press only clears it.
  connect(get_cookie_, &QPushButton::clicked, this, [this] {
    cookie_->clear();
    if (on_get_cookie_) on_get_cookie_();
  });
}

TForm37::~TForm37() = default;

void TForm37::SetGetCookieHandler(std::function<void()> handler) {
  on_get_cookie_ = std::move(handler);
}

void TForm37::Fill(const std::string& id, const std::string& password) {
  // Both texts pass through CleanLoginText before conversion, so the window shows the cleaned
  // form, not the raw argument.
  username_->setText(FromCp1252(CleanLoginText(id)));
  password_->setText(FromCp1252(CleanLoginText(password)));
  cookie_->clear();
}

void TForm37::SetCookie(const std::string& cookie) {
  cookie_->setPlainText(FromCp1252(cookie));
}

}  // namespace zorbit

#include "moc_tform37.cpp"
