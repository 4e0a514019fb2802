// The main window bound to the running client's subsystems: each signal a
// subsystem reports goes straight to the widget that shows it (status bar,
// caption, user lists, "UserStats", the login dialog and cookie window,
// the counters, sounds, pages). Nothing here decides anything.
#include <QAction>
#include <QLabel>
#include <QPalette>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "platform/app_dir.h"
#include "platform/cp1252.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_stats_window.h"
#include "protocol/ui/tform2.h"
#include "protocol/ui/tform37.h"
#include "shell/root/client_root.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/sound_player.h"
#include "shell/ui/tform1.h"

namespace zorbit {

// Starts the fade from the colour the status bar panel shows now, not a stored one, so a fade
// begun mid-fade carries on from the current shade; the palette's RGB is packed into the Windows
// colour layout before the three-argument overload takes over.
void ShellApp::FadeStatusBar(std::uint32_t target, int steps) {
  if (!form_) return;
  const QColor now = form_->Panel3->palette().color(QPalette::Window);
  const Rgb from{static_cast<std::uint8_t>(now.red()), static_cast<std::uint8_t>(now.green()),
                 static_cast<std::uint8_t>(now.blue())};
  FadeStatusBar(WindowsColourFromRgb(from), target, steps);
}

void ShellApp::ShowLoginDialog(bool show) {
  // Both directions are ignored while no login dialog exists; raise() after show() brings an
  // already visible dialog to the front.
  if (!login_dialog_) return;
  if (show) {
    login_dialog_->show();
    login_dialog_->raise();
  } else {
    login_dialog_->hide();
  }
}

void ShellApp::BindMainWindow() {
  TForm1* form = form_.get();
  ConnectionSubsystem& conn = root_->connections();
  LoginSubsystem& login = root_->login();
  RoomSubsystem& room = root_->room();
  DisplaySubsystem& display = root_->display();
  ComposerSubsystem& composer = root_->composer();

  // These helpers are shared by several subsystems below; the ones that capture `form` are
  // connected with the form as context, so Qt drops those connections if the form is destroyed.
  auto status = [form](const std::string& text, StatusTone tone) { form->SetStatusText(text, tone); };
  auto message = [form](const std::string& text) { form->ShowMessage(text); };
  auto caption = [form](const std::string& text) { form->setWindowTitle(FromCp1252(text)); };
  // Sound names are file names relative to the application directory.
  auto sound = [](const std::string& file) { zorbit::PlaySound(AppDir() + file); };
  // scheme_[0] is read when the signal arrives, not when the binding is made, so a changed scheme
  // applies to later fades.
  auto fade_to_scheme = [this](int steps) { FadeStatusBar(scheme_[0], steps); };
  auto in_room = [this](bool on) { in_room_ = on; };

  // Status bar, sounds, counters, the ticker.
  connect(&conn, &ConnectionSubsystem::statusText, form, status);
  connect(&conn, &ConnectionSubsystem::statusBarColour, form,
          [form](Rgb c) { form->SetStatusBarBackground(WindowsColourFromRgb(c)); });
  // Colours arrive as Rgb and are packed into the Windows colour layout the fade works in.
  connect(&conn, &ConnectionSubsystem::statusBarFade, this,
          [this](Rgb c, int steps) { FadeStatusBar(WindowsColourFromRgb(c), steps); });
  connect(&conn, &ConnectionSubsystem::statusBarFadeToScheme, this, fade_to_scheme);
  connect(&conn, &ConnectionSubsystem::soundRequested, this, sound);
  connect(&conn, &ConnectionSubsystem::loginDialogRequested, this, [this] { ShowLoginDialog(true); });
  // The ticker is timer2_; the signal only starts and stops it, leaving its interval as it is.
  connect(&conn, &ConnectionSubsystem::tickerRunning, this, [this](bool on) {
    if (on) {
      timer2_.start();
    } else {
      timer2_.stop();
    }
  });
  connect(&conn, &ConnectionSubsystem::inRoomChanged, this, in_room);
  // Traffic counts go to the shell's own counters rather than straight to a widget.
  connect(&conn, &ConnectionSubsystem::bytesSent, this, &ShellApp::CountSent);
  connect(&conn, &ConnectionSubsystem::bytesReceived, this, &ShellApp::CountReceived);

  // The login conversation: caption, status, the login dialog and the
  // cookie window, the unlock page in the desktop's browser.
  connect(&login, &LoginSubsystem::captionChanged, form, caption);
  connect(&login, &LoginSubsystem::statusText, form, status);
  connect(&login, &LoginSubsystem::statusBarFadeToScheme, this, fade_to_scheme);
  connect(&login, &LoginSubsystem::soundRequested, this, sound);
  connect(&login, &LoginSubsystem::pageRequested, this, [this](const std::string& url) { OpenUrl(url); });
  connect(&login, &LoginSubsystem::loginDialogRequested, this, [this] { ShowLoginDialog(true); });
  connect(&login, &LoginSubsystem::loginDialogClosed, this, [this] { ShowLoginDialog(false); });
  // Cookie status text is dropped while the login dialog is hidden or not yet made.
  connect(&login, &LoginSubsystem::cookieStatus, this, [this](const std::string& text) {
    if (login_dialog_ && login_dialog_->isVisible()) login_dialog_->SetCookieStatus(FromCp1252(text));
  });
  connect(&login, &LoginSubsystem::cookieWindowFilled, this,
          [this](const std::string& id, const std::string& password) {
            if (login_dialog_) login_dialog_->CookieWindow()->Fill(id, password);
          });
  // The cookie reaches the cookie window only while it is visible; a hidden window keeps what it
  // had.
  connect(&login, &LoginSubsystem::cookieWindowCookie, this, [this](const std::string& cookie) {
    if (login_dialog_ && login_dialog_->CookieWindow()->isVisible())
      login_dialog_->CookieWindow()->SetCookie(cookie);
  });
  connect(&login, &LoginSubsystem::cookieWindowClosed, this, [this] {
    if (login_dialog_ && login_dialog_->CookieWindow()->isVisible()) login_dialog_->CookieWindow()->hide();
  });

  // The room: user lists, "UserStats", caption, status, questions.
  UserListPanel* users = form->UserListPanel;
  // "UserStats" is looked up by object name on each signal, so while that window has not been
  // made, or is not a UserStatsWindow, the clear and remove signals do nothing.
  auto stats = [form] { return qobject_cast<UserStatsWindow*>(form->SecondaryWindow("TForm31")); };
  connect(&room, &RoomSubsystem::statusText, form, status);
  connect(&room, &RoomSubsystem::captionChanged, form, caption);
  connect(&room, &RoomSubsystem::message, form, message);
  connect(&room, &RoomSubsystem::inRoomChanged, this, in_room);
  connect(&room, &RoomSubsystem::userListCleared, users, &UserListPanel::Clear);
  connect(&room, &RoomSubsystem::userListAdded, users, &UserListPanel::Add);
  connect(&room, &RoomSubsystem::userListRemoved, users, &UserListPanel::Remove);
  connect(&room, &RoomSubsystem::userListHeader, users, &UserListPanel::SetHeader);
  connect(&room, &RoomSubsystem::userListItemChanged, users, &UserListPanel::UpdateItem);
  // Entering a room empties "UserStats"; a leaving user's row goes.
  connect(&room, &RoomSubsystem::userStatsCleared, form, [stats] {
    if (UserStatsWindow* w = stats()) w->Clear();
  });
  connect(&room, &RoomSubsystem::userStatsRemoved, form, [stats](const std::string& name) {
    if (UserStatsWindow* w = stats()) w->RemoveRow(name);
  });
  // The room subsystem gets its yes/no answers back from this callback; once the form is gone
  // every question is answered no.
  room.SetQuestioner([this](const std::string& question) { return form_ && form_->AskYesNo(question); });

  // The display and the composer.
  connect(&display, &DisplaySubsystem::statusText, form, status);
  connect(&display, &DisplaySubsystem::message, form, message);
  // The "View" / "Scroll" menu item may be absent, and then the state is not shown.
  connect(&display, &DisplaySubsystem::scrollChecked, form, [form](bool on) {
    if (QAction* scroll = form->MenuAction("View", "Scroll")) scroll->setChecked(on);
  });
  // Panel9 shows the sent-line count as a plain number.
  connect(&display, &DisplaySubsystem::sentLinesChanged, form,
          [form](int count) { form->Panel9->setText(QString::number(count)); });
  connect(&display, &DisplaySubsystem::inputFocusWanted, form, [form] {
    if (form->Richedit2) form->Richedit2->setFocus();
  });
  connect(&composer, &ComposerSubsystem::message, form, message);

  // The shell's own settings follow the hub like every subsystem's.
  hub_.Subscribe(this, SettingsGroup::kShell, [this] { ApplyShellSettings(); });
}

}  // namespace zorbit
