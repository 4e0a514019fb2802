#pragma once
// `TForm2` "Yahoo Chat Login": the login dialog. A thin window over
// LoginDialogModel, which holds what the fields load from and save to, the
// mode radios' effects and the cleaning of the texts. The login itself
// (web cookie login, connect) is the handler's business.
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "protocol/ui/login_dialog_model.h"
#include "state/connection_mode.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QRadioButton;

namespace zorbit {

struct ListsModel;
struct SettingsModel;
class TForm37;

class TForm2 : public QDialog {
  Q_OBJECT
  // The start-up step "ShowCookieStatus" writes the status through this.
  Q_PROPERTY(QString cookieStatus READ CookieStatus WRITE SetCookieStatus)

 public:
  TForm2(SettingsModel& settings, ListsModel& lists, QWidget* parent = nullptr);
  ~TForm2() override;

  // "Login": the dialog first writes its fields into `settings` (userName,
  // password, start room, mode, invisible, remember password, autoLogin,
  // autoCookie) and the name/room histories into `lists`, then calls this
  // handler. The dialog stays open: the handler closes it once it connects.
  void SetLoginHandler(std::function<void()> handler);
  // "Reset Cookie": the dialog empties the stored cookie, writes name, room
  // and password into `settings`, calls this handler, then fills the cookie
  // window and shows it modally.
  void SetResetCookieHandler(std::function<void()> handler);
  // The cookie status label ("Cookie Status" at first).
  void SetCookieStatus(const QString& text);
  QString CookieStatus() const;

  // --- Beyond the fixed interface -------------------------------------------
  // The user changed the name: the stored cookie was emptied (it belongs to
  // the old name); the login session forgets its copy here.
  void SetNameChangedHandler(std::function<void()> handler);
  // The user selected "CRVN": the server-address lookup starts; "Login"
  // stays disabled until LookupFinished().
  void SetCrvnLookupHandler(std::function<void()> handler);
  void LookupFinished();
  // Copies `settings` and `lists` into the fields again (also done each time
  // the dialog is shown).
  void LoadFromSettings();
  // What the fields hold now, as the login takes it.
  LoginForm CurrentForm() const;
  // The cookie window, owned by the dialog (made when first needed).
  TForm37* CookieWindow();

  // Controls, for the main window and tests.
  QComboBox* NameBox() const { return name_; }
  QLineEdit* PasswordEdit() const { return password_; }
  QComboBox* RoomBox() const { return room_; }
  QCheckBox* RememberPasswordBox() const { return remember_; }
  QCheckBox* AutoLoginBox() const { return auto_login_; }
  QCheckBox* InvisibleBox() const { return invisible_; }
  QCheckBox* AutoCookieBox() const { return auto_cookie_; }
  QLabel* CookieStatusLabel() const { return cookie_status_; }
  QPushButton* LoginButton() const { return login_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* ResetCookieButton() const { return reset_cookie_; }
  QRadioButton* ModeRadio(ConnectionMode mode) const;
  // The YMSG warning box while it is showing, else nullptr.
  QMessageBox* WarningBox() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void ShowModel();
  void TakeFields();
  void OnModeClicked(ConnectionMode mode);
  void OnLogin();
  void OnResetCookie();

  SettingsModel& settings_;
  ListsModel& lists_;
  LoginDialogModel model_;
  std::function<void()> on_login_;
  std::function<void()> on_reset_cookie_;
  std::function<void()> on_name_changed_;
  std::function<void()> on_crvn_lookup_;

  QComboBox* name_ = nullptr;
  QLineEdit* password_ = nullptr;
  QComboBox* room_ = nullptr;
  QCheckBox* remember_ = nullptr;
  QCheckBox* auto_login_ = nullptr;
  QCheckBox* invisible_ = nullptr;
  QCheckBox* auto_cookie_ = nullptr;
  QLabel* cookie_status_ = nullptr;
  QPushButton* login_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* reset_cookie_ = nullptr;
  QRadioButton* modes_[4] = {};
  QMessageBox* warning_ = nullptr;
  TForm37* cookie_window_ = nullptr;
  bool showing_model_ = false;
};

}  // namespace zorbit
