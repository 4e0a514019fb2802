#include "shell/ui/shell_app.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QRandomGenerator>
#include <QPushButton>

#include "platform/app_dir.h"
#include "shell/app/shell_texts.h"
#include "shell/app/subsystem_hooks.h"
#include "shell/list_files.h"
#include "shell/settings_io.h"
#include "shell/ui/colour_fader.h"
#include "shell/ui/lock_window.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/small_windows.h"
#include "shell/ui/tform1.h"

namespace zorbit {

void ShellApp::Start() {
  if (started_) return;
  started_ = true;
  RunProgramStart(*this);
}

void ShellApp::Shutdown() {
  if (shut_down_ || !started_) return;
  shut_down_ = true;
  RunShutdown(*this);
}

QTimer& ShellApp::timer(int n) {
  switch (n) {
    case 1: return timer1_;
    case 2: return timer2_;
    case 3: return timer3_;
    default: return timer4_;
  }
}

// ---------------------------------------------------------------- counters

void ShellApp::CountSent(std::int64_t length) {
  const TrafficTexts t = traffic_.CountSent(length, hooks::RoomUserCount());
  if (techy_) techy_->ShowSent(t);
  if (form_) form_->SetInfoText(t.info_button);
}

void ShellApp::CountReceived(std::int64_t length) {
  const TrafficTexts t = traffic_.CountReceived(length, hooks::RoomUserCount());
  if (techy_) techy_->ShowReceived(t);
  if (form_) form_->SetInfoText(t.info_button);
}

// ------------------------------------------------------------------ timers

void ShellApp::TickerTick() {
  if (!form_) return;
  const std::string text = form_->StatusText();
  const std::string rotated = RotateStatusText(text);
  if (rotated != text) form_->ReplaceStatusText(rotated);
  UpdateVoiceButtons();
}

void ShellApp::HousekeepingTimerTick() {
  if (form_) HousekeepingTick(in_room_, settings_.autoSave, *this, *form_);
}

void ShellApp::OneSecondTimerTick() {
  if (form_) OneSecondTick(clock_, in_room_, settings_.reconnectMinutes, *this, *form_);
}

void ShellApp::SendKeepAlive() { hooks::SendKeepAlive(); }

void ShellApp::SaveEverything() {
  SaveAllSettings();
  SaveLoginLists(lists_, settings_.userName, settings_.lastRoom, AppDir());
  SaveLists(lists_, AppDir());
}

void ShellApp::UpdateVoiceButtons() { hooks::UpdateVoiceButtons(); }
void ShellApp::RunProfilePictureQueue() { hooks::RunProfilePictureQueue(); }
bool ShellApp::ProfilePictureQueueActive() const { return hooks::ProfilePictureQueueActive(); }
void ShellApp::SetInfoButtonText(const std::string& text) {
  if (form_) form_->SetInfoText(text);
}
void ShellApp::ResumeDisplayScroll() { hooks::ResumeDisplayScroll(); }
void ShellApp::ShowRunTime(const std::string& text) {
  if (time_keeper_) time_keeper_->SetRunTime(text);
}
void ShellApp::SyncComposer() { hooks::SyncComposer(); }
bool ShellApp::AnySocketOpen() const { return hooks::AnySocketOpen(); }
bool ShellApp::LoginInProgress() const { return hooks::LoginInProgress(); }
void ShellApp::PressLogin() { hooks::PressLoginButton(); }

// ---------------------------------------------------------- look and keys

void ShellApp::ChooseScheme(int index) {
  ApplyScheme(index, scheme_, [](std::uint32_t bound) {
    return static_cast<std::uint32_t>(QRandomGenerator::global()->bounded(bound));
  });
  // The settings hold the scheme too, so the options window starts from it.
  for (std::size_t i = 0; i < 9; ++i) settings_.colourScheme[i] = static_cast<std::int32_t>(scheme_[i]);
  if (form_) form_->ApplyColourScheme(scheme_);
}

void ShellApp::StartStatusFade() {
  auto* fader = new ColourFader(
      OneWayFade(kStartupFadeFrom, scheme_[0], kStartupFadeSteps),
      [this](std::uint32_t c) {
        if (form_) form_->SetStatusBarBackground(c);
      },
      &closing_, this);
  connect(fader, &ColourFader::done, fader, &QObject::deleteLater);
  fader->Start();
}

void ShellApp::RegisterRoomHotKeys(bool on) {
  for (int i = 0; i < 4; ++i) {
    const int id = kHotKeyRoom1 + i;
    if (!on) {
      hot_keys_->Unregister(id);
      continue;
    }
    hot_keys_->Register(id, QKeySequence(Qt::Key_F6 + i), [this, i] {
      const std::string room = lists_.quickRooms[static_cast<std::size_t>(i)];
      hooks::JoinRoom(room);
      if (form_) form_->SetStatusText(std::string(kAttemptingToJoin) + room, StatusColour::kNormal);
    });
  }
}

void ShellApp::RegisterBossKey(bool on) {
  if (!on) {
    hot_keys_->Unregister(kHotKeyBoss);
    return;
  }
  hot_keys_->Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [this] {
    if (form_) form_->setVisible(!form_->isVisible());
  });
}

void ShellApp::ApplyVisibleBars() {
  if (!form_) return;
  form_->SetBarsVisible(settings_.showProgrammableButtons, settings_.showUsersIgnored,
                        settings_.showDockSiteTop, settings_.showDockSiteBottom,
                        settings_.showAlertBar);
}

void ShellApp::ApplyOptionEffect(OptionEffect what) {
  if (!form_) return;
  switch (what) {
    case OptionEffect::kTransparency:
      SetAlphaBlend(form_.get(), settings_.transparencyOn ? settings_.alphaBlend : 255);
      if (!settings_.transparencyOn) {
        if (QWidget* backdrop = form_->SecondaryWindow("TForm17")) backdrop->hide();
      }
      break;
    case OptionEffect::kGlobalImage:
      // The backdrop's picture belongs to the appearance subsystem; the
      // opacity part acts now.
      if (!settings_.transparencyOn) break;
      if (settings_.globalImageOn) {
        SetAlphaBlend(form_.get(), settings_.alphaBlend);
        form_->raise();
        if (options_) options_->hide();
      } else {
        SetAlphaBlend(form_.get(), 255);
        if (QWidget* backdrop = form_->SecondaryWindow("TForm17")) backdrop->hide();
      }
      break;
    case OptionEffect::kUserListColour:
      scheme_[2] = static_cast<std::uint32_t>(settings_.colourScheme[2]);
      form_->ApplyColourScheme(scheme_);
      break;
    case OptionEffect::kInputColour:
      if (options_) form_->SetInputBackground(options_->picked_colour());
      break;
    case OptionEffect::kChatColour:
      form_->SetChatBackground(static_cast<std::uint32_t>(settings_.chatBackgroundColour));
      break;
    case OptionEffect::kStatusBarColour:
      if (options_) form_->SetStatusBarBackground(options_->picked_colour());
      break;
    case OptionEffect::kStatusTextColour:
      if (options_) form_->SetStatusTextColour(options_->picked_colour());
      break;
    case OptionEffect::kVoiceBarTop: form_->DockVoiceBar(true); break;
    case OptionEffect::kVoiceBarBottom: form_->DockVoiceBar(false); break;
    case OptionEffect::kFontBarTop: form_->DockFontBar(true); break;
    case OptionEffect::kFontBarBottom: form_->DockFontBar(false); break;
  }
}

bool ShellApp::SaveAllSettings() {
  for (std::size_t i = 0; i < 9; ++i) settings_.colourScheme[i] = static_cast<std::int32_t>(scheme_[i]);
  settings_.totalSeconds = clock_.total_seconds;
  if (form_) {
    if (!form_->isMaximized()) {
      settings_.screenWidth = form_->width();
      settings_.screenHeight = form_->height();
      settings_.formTop = form_->y();
      settings_.formLeft = form_->x();
    }
    form_->StoreLayout(settings_);
  }
  if (tips_) settings_.tipsDoNotShow = tips_->do_not_show->isChecked();
  return SaveSettings(settings_, AppDir());
}

void ShellApp::SyncMenuChecks() {
  if (!form_) return;
  const std::pair<const char*, bool> marks[] = {
      {"Format|Zorbit Message Sounds", settings_.messageSounds},
      {"Toys/Fun stuff|Code Catcher", settings_.codeCatcher},
      {"Toys|Enable Boss Key (F10)", settings_.bossKey},
      {"Format|HotKeys Enabled", settings_.hotKeysEnabled},
      {"Format|Ding On ID", settings_.dingOnId},
      {"Format|FlashWindow On ID", settings_.flashWindowOnId},
      {"Format|Messenger Style Emotes", settings_.messengerStyleEmotes},
      {"Format|View pics in zorbit", settings_.quickPic},
      {"View|Room Enter / Leave Messages", settings_.enterLeaveMessages},
      {"Format/Filters|Cosy Chat", settings_.cosyChat},
      {"Format/Filters|Auto Reject Add Buddy", settings_.autoRejectAddBuddy},
      {"Format/Filters|Process Games Messages", settings_.processGamesMessages},
      {"Format/Filters|Swear Word Filter", settings_.swearFilter},
      {"Format/Filters|Auto Remove Spaces", settings_.autoRemoveSpaces},
      {"Format/Filters|Don't show room enter messages if ignored", settings_.hideEnterOfIgnored},
      {"Format/Style|Force text to lowercase", settings_.forceLowercase},
      {"Format/Style|Bright color filter", settings_.stopBrightColour},
      {"Format/AI Options|Smart Autocomplete", settings_.smartAutocomplete},
      {"Format/AI Options|wb Buddy's", settings_.wbBuddies},
      {"Format/AI Options|Auto Reply to wb", settings_.autoReplyWb},
      {"Format/AI Options|Greet buddy when they enter", settings_.greetBuddyOnEnter},
      {"Format/AI Options|Custom Messages Setup", settings_.customMessagesSetup},
      {"Format/Visagio|On", settings_.visagioOn},
      {"Format/Visagio|AutoCheck", settings_.autoVisagioCheck},
      {"Toys/Fun stuff|Hackers Code", settings_.hackersCode},
      {"FileShare|Auto Allow Friends Access", settings_.autoAllowFriendsAccess},
  };
  for (const auto& [key, on] : marks) {
    const std::string k = key;
    const auto bar = k.find('|');
    if (QAction* a = form_->MenuAction(k.substr(0, bar), k.substr(bar + 1))) a->setChecked(on);
  }
}

}  // namespace zorbit
