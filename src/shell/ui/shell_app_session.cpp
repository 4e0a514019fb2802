// The client session's side of the shell: made with the main window, given
// the chat display, the user lists, the input box and the login dialog, and
// registered behind the subsystem hooks. Kept apart from the shell's texts,
// which share names with the composer's.
#include <QWidget>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/ui/rich_edit_chat_port.h"
#include "presence/ui/user_list_box.h"
#include "presence/ui/user_list_panel.h"
#include "shell/app/subsystem_hooks.h"
#include "shell/session/client_session.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/session_window.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
#include "protocol/ui/tform2.h"
#include "protocol/ui/tform37.h"
#endif

namespace zorbit {

ShellApp::ShellApp() {
  timer1_.setObjectName(QStringLiteral("Timer1"));
  timer2_.setObjectName(QStringLiteral("Timer2"));
  timer3_.setObjectName(QStringLiteral("Timer3"));
  timer4_.setObjectName(QStringLiteral("Timer4"));
  timer1_.setInterval(kHousekeepingMs);
  timer2_.setInterval(kTickerMs);
  timer3_.setInterval(kOneSecondMs);
  timer4_.setInterval(kTimer4Ms);  // designed in, does nothing
  connect(&timer1_, &QTimer::timeout, this, &ShellApp::HousekeepingTimerTick);
  connect(&timer2_, &QTimer::timeout, this, &ShellApp::TickerTick);
  connect(&timer3_, &QTimer::timeout, this, &ShellApp::OneSecondTimerTick);
}

ShellApp::~ShellApp() {
  // The hooks stop reaching the session, the session stops reporting and
  // sending, then the windows go before the session they show.
  hooks::SetSubsystemTarget(nullptr);
  if (session_) session_->Close();
  // Hot keys hang off the main window; drop them first.
  hot_keys_.reset();
  form_.reset();
  session_.reset();
  chat_port_.reset();
  session_view_.reset();
}

void ShellApp::StartSession() {
  session_view_ = std::make_unique<SessionWindow>(*this);
  chat_port_ = std::make_unique<RichEditChatPort>(*form_->Richedit1);
  session_ = std::make_unique<ClientSession>(settings_, lists_, *session_view_, *chat_port_);
  form_->AttachComposer(session_->composer());
  form_->UserListPanel->AttachSession(&session_->room());
  form_->Richedit2->SetRoomIds([this] {
    std::vector<std::string> ids;
    const UserListModel& model = form_->ListBox1->model();
    for (int row = 0; row < model.size(); ++row) ids.push_back(model.NameAt(row));
    return ids;
  });
  hooks::SetSubsystemTarget(session_.get());
}

QWidget* ShellApp::MakeLoginDialog(QWidget* owner) {
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
  auto* login = new TForm2(settings_, lists_, owner);
  login->SetLoginHandler([this] {
    if (session_) session_->PressLogin();
  });
  login->SetResetCookieHandler([this] {
    if (session_) session_->login().SetCookie({});
  });
  login->SetNameChangedHandler([this] {
    if (session_) session_->login().NameChanged();
  });
  login->CookieWindow()->SetGetCookieHandler([this] {
    if (session_) session_->login().GetCookie();
  });
  if (session_view_) session_view_->SetLoginDialog(login);
  return login;
#else
  (void)owner;
  return nullptr;
#endif
}

QWidget* ShellApp::CookieWindowOfLoginDialog() {
#ifdef ZORBIT_HAVE_LOGIN_DIALOG
  if (auto* login = qobject_cast<TForm2*>(form_->SecondaryWindow("TForm2"))) {
    return login->CookieWindow();
  }
#endif
  return nullptr;
}

}  // namespace zorbit
