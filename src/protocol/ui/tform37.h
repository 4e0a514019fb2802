#pragma once
// `TForm37` "Cookie Authentication": shows the id and password the web
// login uses and the cookie text it fetched. "Get Cookie" asks the login
// session to fetch a new cookie; the window's own fields are for display.
#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zorbit {

class TForm37 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm37(QWidget* parent = nullptr);
  ~TForm37() override;

  // "Get Cookie": the cookie field is emptied, then the handler runs.
  void SetGetCookieHandler(std::function<void()> handler);
  // Id and password, with an empty cookie field.
  void Fill(const std::string& id, const std::string& password);
  void SetCookie(const std::string& cookie);

  QLineEdit* UsernameEdit() const { return username_; }
  QLineEdit* PasswordEdit() const { return password_; }
  QPlainTextEdit* CookieEdit() const { return cookie_; }
  QPushButton* GetCookieButton() const { return get_cookie_; }

 private:
  std::function<void()> on_get_cookie_;
  QLineEdit* username_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPlainTextEdit* cookie_ = nullptr;
  QPushButton* get_cookie_ = nullptr;
};

}  // namespace zorbit
