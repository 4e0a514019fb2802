// The main menu commands the shell carries out itself.
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

#include "platform/richedit/tmy_rich_edit.h"
#include "presence/room/room_options_settings.h"
#include "chat_text/composer_ui/input_rich_edit.h"
#include "shell/session/client_session.h"
#include "shell/app/cpu_estimate.h"
#include "shell/app/shell_texts.h"
#include "shell/app/subsystem_hooks.h"
#include "shell/ui/find_window.h"
#include "shell/ui/lock_window.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/save_chat_text.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/small_windows.h"
#include "shell/ui/tform1.h"

namespace zorbit {
namespace {

// "Copy" and "Select All" act on the input box when it has the focus, on
// the chat display otherwise.
QTextEdit* EditMenuTarget(const TForm1& form) {
  if (form.Richedit2 && form.focusWidget() == form.Richedit2) return form.Richedit2;
  return form.Richedit1;
}

// The find window over the display, made on first use.
FindWindow* FindWindowOf(TForm1& form, ChatDisplay& display) {
  if (auto* find = form.findChild<FindWindow*>()) return find;
  return new FindWindow(*form.Richedit1, display, &form);
}

}  // namespace

void ShellApp::OpenUrl(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void ShellApp::ShowLock() {
  if (!lock_ || !form_) return;
  form_->setEnabled(false);
  lock_->setWindowModality(Qt::ApplicationModal);
  lock_->show();
  lock_->raise();
  lock_->activateWindow();
}

void ShellApp::RunMenuCommand(MenuCommand command, int scheme, bool checked) {
  if (!form_) return;
  switch (command) {
    case MenuCommand::kNone:
      break;
    case MenuCommand::kLogin:
      if (session_) session_->Relogin();
      break;
    case MenuCommand::kDisconnect:
      if (session_) session_->connections().Disconnect();
      break;
    case MenuCommand::kClearChatText:
      if (session_) session_->display().ClearChatText();
      break;
    case MenuCommand::kSaveChatText:
      if (session_) OpenSaveChatTextDialog(form_.get(), session_->display(), *form_);
      break;
    case MenuCommand::kCopy:
      EditMenuTarget(*form_)->copy();
      break;
    case MenuCommand::kSelectAll:
      EditMenuTarget(*form_)->selectAll();
      break;
    case MenuCommand::kFind:
      if (session_) {
        FindWindow* find = FindWindowOf(*form_, session_->display());
        find->show();
        find->raise();
        find->activateWindow();
      }
      break;
    case MenuCommand::kScroll:
      if (session_) session_->display().OnScrollMenu();
      break;
    case MenuCommand::kEnterLeaveMessages:
      settings_.enterLeaveMessages = checked;
      if (session_) session_->room().SetOptions(RoomOptionsFromSettings(settings_));
      break;
    case MenuCommand::kHideEnterOfIgnored:
      settings_.hideEnterOfIgnored = checked;
      if (session_) session_->room().SetOptions(RoomOptionsFromSettings(settings_));
      break;
    // The decoder, the game notice and the display's mouse read these per use.
    case MenuCommand::kAutoRemoveSpaces:
      settings_.autoRemoveSpaces = checked;
      break;
    case MenuCommand::kProcessGamesMessages:
      settings_.processGamesMessages = checked;
      break;
    case MenuCommand::kViewPicsInZorbit:
      settings_.quickPic = checked;
      break;
    case MenuCommand::kSmartAutocomplete:
      settings_.smartAutocomplete = checked;
      if (session_) session_->SyncComposer();
      break;
    case MenuCommand::kFollowAnyLeaver:
      if (session_) session_->room().SetFollowAnyLeaver(checked);
      break;
    case MenuCommand::kHackersCode:
      settings_.hackersCode = checked;
      if (session_) session_->SyncComposer();
      break;
    case MenuCommand::kForceLowercase:
      settings_.forceLowercase = checked;
      if (session_) session_->SyncComposer();
      break;
    case MenuCommand::kMirrorText:
      if (session_) session_->composer_settings().mirrorText = checked;
      break;
    case MenuCommand::kCoolRoviText:
      if (session_) session_->composer_settings().coolRoviText = checked;
      break;
    case MenuCommand::kUserReport:
      form_->ShowWindow("TForm31");
      break;
    case MenuCommand::kOptions:
      form_->ShowWindow("TForm10");
      break;
    case MenuCommand::kLockout:
      ShowLock();
      break;
    case MenuCommand::kMailLogin:
      OpenUrl(kMailUrl);
      break;
    case MenuCommand::kEditNick:
      OpenUrl(std::string(kEditNickUrl) +
              QString::fromStdString(settings_.userName).toUtf8().toPercentEncoding().toStdString());
      break;
    case MenuCommand::kExit:
      form_->close();
      break;
    case MenuCommand::kVisibleWindows:
      form_->ShowWindow("TForm50");
      break;
    case MenuCommand::kStayOnTop: {
      const bool visible = form_->isVisible();
      form_->setWindowFlag(Qt::WindowStaysOnTopHint, checked);
      if (visible) form_->show();
      break;
    }
    case MenuCommand::kMessageSounds:
      settings_.messageSounds = checked;
      break;
    case MenuCommand::kColourScheme:
      ChooseScheme(scheme);
      break;
    case MenuCommand::kAdvertiseHome:
      hooks::PostToRoom(AdvertiseHomeLine());
      break;
    case MenuCommand::kAdvertiseHelp:
      hooks::PostToRoom(AdvertiseHelpLine());
      break;
    case MenuCommand::kCodeCatcher:
      settings_.codeCatcher = checked;
      break;
    case MenuCommand::kTimeInChat:
      if (time_keeper_) time_keeper_->setVisible(!time_keeper_->isVisible());
      break;
    case MenuCommand::kReleaseMemory:
      TrimMemory();
      break;
    case MenuCommand::kCpuSpeed:
      form_->ShowMessage(CpuSpeedText(EstimateCpuMhz()));
      break;
    case MenuCommand::kViewTestButton:
      form_->TestButton->setVisible(checked);
      break;
    case MenuCommand::kBossKey:
      settings_.bossKey = checked;
      RegisterBossKey(checked);
      break;
    case MenuCommand::kAbout:
      form_->ShowMessage(AboutText());
      break;
    case MenuCommand::kCredits:
      form_->ShowWindow("TForm6");
      break;
    case MenuCommand::kOnlineHelp:
      OpenUrl(kHelpSiteUrl);
      break;
    case MenuCommand::kDonate:
      form_->ShowWindow("TForm54");
      break;
    case MenuCommand::kTechyStuff:
      form_->ShowWindow("TForm15");
      break;
  }
}

}  // namespace zorbit
