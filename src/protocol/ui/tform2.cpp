/*
 * Builds the login dialog's widgets over a LoginDialogModel and keeps the two in step. ShowModel
 * copies the model into the widgets, and widget signals or TakeFields copy edits back. Settings
 * and lists are held by reference and reloaded on every show. Check boxes and mode are written to
 * the settings at once, while texts and histories are written only on Login or Reset Cookie. The
 * showing_model_ flag silences the widget handlers while ShowModel fills them. The login, the CRVN
 * lookup and the cookie-window start run through std::function handlers that do nothing until set.
 */
#include "protocol/ui/tform2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "protocol/login/login_session.h"
#include "protocol/ui/tform37.h"
#include "state/lists_model.h"
#include "state/settings_model.h"

namespace zorbit {

namespace {

namespace T = login_dialog_text;

QString Q(const char* s) { return FromCp1252(s); }

// Each radio is stored at the slot of its mode's numeric value, and ModeRadio and ShowModel look
// it up the same way.
int ModeIndex(ConnectionMode mode) { return static_cast<int>(mode); }

void FillCombo(QComboBox* box, const std::vector<std::string>& items, const std::string& text) {
  box->clear();
  for (const auto& i : items) box->addItem(FromCp1252(i));
  // On an editable combo this sets the edit text even when no item matches.
  box->setCurrentText(FromCp1252(text));
}

std::vector<std::string> ComboItems(const QComboBox* box) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(box->count()));
  // Reads the items only; TakeFields reads the edit text separately.
  for (int i = 0; i < box->count(); ++i) out.push_back(ToCp1252(box->itemText(i)));
  return out;
}

}  // namespace

TForm2::TForm2(SettingsModel& settings, ListsModel& lists, QWidget* parent)
    : QDialog(parent), settings_(settings), lists_(lists) {
  setObjectName(QStringLiteral("TForm2"));
  setWindowTitle(Q(T::kCaption));
  Build();
  LoadFromSettings();
}

TForm2::~TForm2() = default;

void TForm2::Build() {
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  top->addLayout(form);

  name_ = new QComboBox(this);
  name_->setEditable(true);
  // NoInsert keeps typed entries out of the item list, so the history changes only through Store.
  name_->setInsertPolicy(QComboBox::NoInsert);
  // Matches the model's byte limit, since each CP1252 character is one byte.
  name_->lineEdit()->setMaxLength(static_cast<int>(kMaxLoginTextBytes));
  form->addRow(Q(T::kUsername), name_);

  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  password_->setMaxLength(static_cast<int>(kMaxLoginTextBytes));
  form->addRow(Q(T::kPassword), password_);

  room_ = new QComboBox(this);
  room_->setEditable(true);
  room_->setInsertPolicy(QComboBox::NoInsert);
  room_->lineEdit()->setMaxLength(static_cast<int>(kMaxLoginTextBytes));
  form->addRow(QStringLiteral("Room"), room_);

  auto* checks = new QGridLayout;
  remember_ = new QCheckBox(Q(T::kRememberPassword), this);
  auto_login_ = new QCheckBox(Q(T::kAutoLogin), this);
  invisible_ = new QCheckBox(Q(T::kInvisible), this);
  auto_cookie_ = new QCheckBox(Q(T::kAutoCookie), this);
  checks->addWidget(remember_, 0, 0);
  checks->addWidget(auto_login_, 0, 1);
  checks->addWidget(invisible_, 1, 0);
  checks->addWidget(auto_cookie_, 1, 1);
  top->addLayout(checks);

  auto* cookie_row = new QHBoxLayout;
  cookie_status_ = new QLabel(Q(T::kCookieStatus), this);
  cookie_status_->setTextFormat(Qt::PlainText);
  reset_cookie_ = new QPushButton(Q(T::kResetCookie), this);
  // Not auto-default, so Enter presses Login rather than Reset Cookie.
  reset_cookie_->setAutoDefault(false);
  cookie_row->addWidget(cookie_status_, 1);
  cookie_row->addWidget(reset_cookie_);
  top->addLayout(cookie_row);

  auto* group = new QGroupBox(this);
  auto* radios = new QGridLayout(group);
  int row = 0;
  for (const auto& m : kModeRadios) {
    auto* radio = new QRadioButton(Q(m.name), group);
    modes_[ModeIndex(m.mode)] = radio;
    radios->addWidget(radio, row, 0);
    radios->addWidget(new QLabel(Q(m.caption), group), row, 1);
    ++row;
    // clicked comes only from the user, not from setChecked, so ShowModel's radio change never
    // starts a lookup or a warning.
    connect(radio, &QRadioButton::clicked, this, [this, mode = m.mode] { OnModeClicked(mode); });
  }
  // Picking CRVN starts the server-address look-up; "Login" comes back
  // when it ends (LookupFinished).
  top->addWidget(group);

  auto* buttons = new QHBoxLayout;
  login_ = new QPushButton(Q(T::kLogin), this);
  login_->setDefault(true);
  cancel_ = new QPushButton(Q(T::kCancel), this);
  cancel_->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(login_);
  buttons->addWidget(cancel_);
  top->addLayout(buttons);

  connect(name_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    // While ShowModel fills the combo, the edit must not clear the cookie or count as typing.
    if (showing_model_) return;
    // Runs on each keystroke, so a new name can clear the stored cookie before Login is pressed,
    // and the Login button follows the typed name.
    if (model_.NameEdited(ToCp1252(text), settings_) && on_name_changed_) on_name_changed_();
    login_->setEnabled(model_.LoginEnabled());
  });
  connect(password_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!showing_model_) model_.fields().password = ToCp1252(text);
  });
  connect(room_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (!showing_model_) model_.fields().room = ToCp1252(text);
  });
  // The check boxes are settings of their own: they count at once, like any
  // other option, whether or not the user logs in.
  auto bind = [this](QCheckBox* box, bool LoginDialogFields::*field, bool SettingsModel::*setting) {
    // Each toggle writes both the model field and the setting through the member pointers given to
    // bind.
    connect(box, &QCheckBox::toggled, this, [this, field, setting](bool on) {
      if (showing_model_) return;
      model_.fields().*field = on;
      settings_.*setting = on;
    });
  };
  bind(remember_, &LoginDialogFields::rememberPassword, &SettingsModel::rememberPassword);
  bind(auto_login_, &LoginDialogFields::autoLogin, &SettingsModel::autoLogin);
  bind(invisible_, &LoginDialogFields::invisible, &SettingsModel::invisible);
  bind(auto_cookie_, &LoginDialogFields::autoCookie, &SettingsModel::autoCookie);

  connect(login_, &QPushButton::clicked, this, &TForm2::OnLogin);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(reset_cookie_, &QPushButton::clicked, this, &TForm2::OnResetCookie);
}

void TForm2::LoadFromSettings() {
  model_.Load(settings_, lists_);
  ShowModel();
}

void TForm2::ShowModel() {
  // Set before filling, because FillCombo's clear and setCurrentText raise editTextChanged, which
  // must not count as an edit.
  showing_model_ = true;
  const auto& f = model_.fields();
  FillCombo(name_, f.names, f.name);
  FillCombo(room_, f.rooms, f.room);
  password_->setText(FromCp1252(f.password));
  remember_->setChecked(f.rememberPassword);
  auto_login_->setChecked(f.autoLogin);
  invisible_->setChecked(f.invisible);
  auto_cookie_->setChecked(f.autoCookie);
  modes_[ModeIndex(f.mode)]->setChecked(true);
  login_->setEnabled(model_.LoginEnabled());
  // Cleared only after every widget is filled, including the radio and the Login state.
  showing_model_ = false;
}

void TForm2::TakeFields() {
  auto& f = model_.fields();
  // Raw widget text; Store or ResetCookie cleans it.
  f.name = ToCp1252(name_->currentText());
  f.room = ToCp1252(room_->currentText());
  f.password = ToCp1252(password_->text());
  f.names = ComboItems(name_);
  f.rooms = ComboItems(room_);
}

void TForm2::OnModeClicked(ConnectionMode mode) {
  const ModeEffect effect = model_.SelectMode(mode, /*by_user=*/true);
  settings_.mode = mode;
  login_->setEnabled(model_.LoginEnabled());
  if (effect.showYmsgWarning) {
    // A warning still open from an earlier click is deleted first, so only one shows.
    delete warning_;
    warning_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zorbit"),
                               Q(login_text::kYmsgWarning), QMessageBox::Ok, this);
    warning_->setAttribute(Qt::WA_DeleteOnClose);
    // WA_DeleteOnClose frees the box when it closes; clearing warning_ on destroyed keeps the
    // delete above from reaching a freed box.
    connect(warning_, &QObject::destroyed, this, [this] { warning_ = nullptr; });
    warning_->open();
  }
  // The handler runs after the model marks the lookup running, so Login stays disabled until
  // LookupFinished.
  if (effect.startCrvnLookup && on_crvn_lookup_) on_crvn_lookup_();
}

void TForm2::LookupFinished() {
  model_.LookupFinished();
  login_->setEnabled(model_.LoginEnabled());
}

void TForm2::OnLogin() {
  TakeFields();
  // Fields are taken first so the check sees the typed name; when Login is not enabled, nothing is
  // stored.
  if (!model_.LoginEnabled()) return;
  model_.Store(settings_, lists_);
  // Shows the cleaned and reordered values, such as the current name moved to the top of its
  // history.
  ShowModel();
  if (on_login_) on_login_();
}

void TForm2::OnResetCookie() {
  TakeFields();
  model_.ResetCookie(settings_);
  ShowModel();
  TForm37* window = CookieWindow();
  const LoginForm form = model_.Form();
  // The cookie window is filled from the just-cleaned fields, before the handler runs and before
  // the window opens.
  window->Fill(LoginId(form.name, form.mode), form.password);
  if (on_reset_cookie_) on_reset_cookie_();
  window->open();
}

TForm37* TForm2::CookieWindow() {
  // Created once on demand and parented to the dialog, which owns it from then on.
  if (!cookie_window_) cookie_window_ = new TForm37(this);
  return cookie_window_;
}

LoginForm TForm2::CurrentForm() const { return model_.Form(); }

void TForm2::SetLoginHandler(std::function<void()> handler) { on_login_ = std::move(handler); }
void TForm2::SetResetCookieHandler(std::function<void()> handler) {
  on_reset_cookie_ = std::move(handler);
}
void TForm2::SetNameChangedHandler(std::function<void()> handler) {
  on_name_changed_ = std::move(handler);
}
void TForm2::SetCrvnLookupHandler(std::function<void()> handler) {
  on_crvn_lookup_ = std::move(handler);
}

void TForm2::SetCookieStatus(const QString& text) { cookie_status_->setText(text); }
QString TForm2::CookieStatus() const { return cookie_status_->text(); }

QRadioButton* TForm2::ModeRadio(ConnectionMode mode) const { return modes_[ModeIndex(mode)]; }
QMessageBox* TForm2::WarningBox() const { return warning_; }

void TForm2::showEvent(QShowEvent* event) {
  // Reloads on every show, so settings changed elsewhere appear, and text typed but never stored
  // is replaced.
  LoadFromSettings();
  QDialog::showEvent(event);
}

}  // namespace zorbit

#include "moc_tform2.cpp"
