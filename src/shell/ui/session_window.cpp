/*
 * Carries the session's view calls to the main form, the shell and the login dialog. Each call
 * fetches the form from the shell at the moment it runs and does nothing, or answers false or
 * null, while there is none. Colours arrive as Rgb and are packed into the 0x00BBGGRR value that
 * the form's setters take. Without ZORBIT_HAVE_LOGIN_DIALOG every login and cookie call does
 * nothing.
 */
#include "shell/ui/session_window.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QToolButton>

#include "chat_text/composer_ui/composer_binding.h"
#include "chat_text/composer_ui/input_rich_edit.h"
#include "platform/app_dir.h"
#include "platform/cp1252.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_stats_window.h"
#include "shell/ui/colour_fader.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/sound_player.h"
#include "shell/ui/tform1.h"
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
#include "protocol/ui/tform2.h"
#include "protocol/ui/tform37.h"
#endif

namespace zorbit {
namespace {

// Red goes in the low byte and blue in bits 16..23, e.g. Rgb{0x12, 0x34, 0x56} becomes 0x563412.
std::uint32_t WindowsColour(Rgb c) {
  return static_cast<std::uint32_t>(c.red) | (static_cast<std::uint32_t>(c.green) << 8) |
         (static_cast<std::uint32_t>(c.blue) << 16);
}

}  // namespace

SessionWindow::SessionWindow(ShellApp& shell) : shell_(shell) {}

TForm1* SessionWindow::form() const { return shell_.form(); }

void SessionWindow::SetLoginDialog(TForm2* dialog) { login_ = dialog; }

void SessionWindow::SetStatusText(const std::string& text, bool alert) {
  if (form()) form()->SetStatusText(text, alert ? StatusColour::kAlert : StatusColour::kNormal);
}

void SessionWindow::SetStatusBarColour(Rgb colour) {
  if (form()) form()->SetStatusBarBackground(WindowsColour(colour));
}

// The fade starts from the colour the status panel shows now, not from the last colour that was
// set, so a new fade picks up from wherever a running one has reached.
void SessionWindow::Fade(std::uint32_t target, int steps) {
  if (!form()) return;
  const std::uint32_t from = WindowsColour(
      Rgb{static_cast<std::uint8_t>(form()->Panel3->palette().color(QPalette::Window).red()),
          static_cast<std::uint8_t>(form()->Panel3->palette().color(QPalette::Window).green()),
          static_cast<std::uint8_t>(form()->Panel3->palette().color(QPalette::Window).blue())});
  // The fader is a child of the shell, gets its closing flag and deletes itself once it reports
  // done. Its step callback checks the form again, because the form can go while the fade runs.
  auto* fader = new ColourFader(
      OneWayFade(from, target, steps),
      [this](std::uint32_t c) {
        if (form()) form()->SetStatusBarBackground(c);
      },
      shell_.closing_flag(), &shell_);
  QObject::connect(fader, &ColourFader::done, fader, &QObject::deleteLater);
  fader->Start();
}

void SessionWindow::FadeStatusBar(Rgb target, int steps) { Fade(WindowsColour(target), steps); }

// The scheme's first entry is the status bar's colour.
void SessionWindow::FadeStatusBarToScheme(int steps) { Fade(shell_.scheme()[0], steps); }

void SessionWindow::SetCaption(const std::string& caption) {
  if (form()) form()->setWindowTitle(FromCp1252(caption));
}

// The ticker is the shell's timer 2.
void SessionWindow::StartTicker() { shell_.timer(2).start(); }
void SessionWindow::StopTicker() { shell_.timer(2).stop(); }

void SessionWindow::ShowMessage(const std::string& text) {
  if (form()) form()->ShowMessage(text);
}

// With no form the answer is always no.
bool SessionWindow::AskYesNo(const std::string& question) {
  return form() && form()->AskYesNo(question);
}

// `file` is taken relative to the application directory.
void SessionWindow::PlaySound(const std::string& file) { zorbit::PlaySound(AppDir() + file); }

void SessionWindow::ShowLoginDialog() {
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
  if (login_) {
    login_->show();
    login_->raise();
  }
#endif
}

void SessionWindow::CloseLoginDialog() {
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
  if (login_) login_->hide();
#endif
}

void SessionWindow::SetCookieStatus(const std::string& text) {
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
  // Only a visible login dialog gets the cookie status; while it is hidden the text is dropped.
  if (login_ && login_->isVisible()) login_->SetCookieStatus(FromCp1252(text));
#else
  (void)text;
#endif
}

void SessionWindow::FillCookieWindow(const std::string& id, const std::string& password) {
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
  // The fill goes to the cookie window even while it is hidden, unlike SetCookieWindowCookie and
  // CloseCookieWindow, which act only while it is visible.
  if (login_) login_->CookieWindow()->Fill(id, password);
#else
  (void)id;
  (void)password;
#endif
}

void SessionWindow::SetCookieWindowCookie(const std::string& cookie) {
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
  if (login_ && login_->CookieWindow()->isVisible()) login_->CookieWindow()->SetCookie(cookie);
#else
  (void)cookie;
#endif
}

void SessionWindow::CloseCookieWindow() {
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
  if (login_ && login_->CookieWindow()->isVisible()) login_->CookieWindow()->hide();
#endif
}

void SessionWindow::SetInRoom(bool in_room) { shell_.set_in_room(in_room); }
void SessionWindow::CountSent(std::int64_t length) { shell_.CountSent(length); }
void SessionWindow::CountReceived(std::int64_t length) { shell_.CountReceived(length); }

void SessionWindow::UserListClear() {
  if (form()) form()->UserListPanel->Clear();
}
void SessionWindow::UserListAdd(UserListId list, const std::string& name) {
  if (form()) form()->UserListPanel->Add(list, name);
}
void SessionWindow::UserListRemove(UserListId list, const std::string& name) {
  if (form()) form()->UserListPanel->Remove(list, name);
}
void SessionWindow::UserListSetHeader(const std::string& text) {
  if (form()) form()->UserListPanel->SetHeader(text);
}
void SessionWindow::UserListUpdateItem(const std::string& name) {
  if (form()) form()->UserListPanel->UpdateItem(name);
}

// Finds the "TForm31" window without making it; null when there is no form, no such window, or it
// is not a UserStatsWindow.
UserStatsWindow* SessionWindow::userStats() const {
  return form() ? qobject_cast<UserStatsWindow*>(form()->SecondaryWindow("TForm31")) : nullptr;
}

// Entering a room empties "UserStats"; a leaving user's row goes.
void SessionWindow::UserStatsClear() {
  if (UserStatsWindow* stats = userStats()) stats->Clear();
}
void SessionWindow::UserStatsRemove(const std::string& name) {
  if (UserStatsWindow* stats = userStats()) stats->RemoveRow(name);
}

void SessionWindow::SetScrollChecked(bool checked) {
  if (!form()) return;
  // If the "View" menu has no "Scroll" action, the call does nothing.
  if (QAction* scroll = form()->MenuAction("View", "Scroll")) scroll->setChecked(checked);
}

void SessionWindow::ShowSentLines(int count) {
  if (form()) form()->Panel9->setText(QString::number(count));
}

bool SessionWindow::DisplayHasFocus() const { return form() && form()->Richedit1->hasFocus(); }

void SessionWindow::FocusInput() {
  if (form() && form()->Richedit2) form()->Richedit2->setFocus();
}

// Rebuilds the composer settings from the shell's settings and lists, with the old values passed
// in as the starting point.
void SessionWindow::SyncComposer(ComposerSettings& settings) {
  settings = ComposerSettingsFrom(shell_.settings(), shell_.lists(), settings);
}

}  // namespace zorbit
