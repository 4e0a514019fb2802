/*
 * Runs the shell's life cycle, timers, counters, colours and hot keys. Start runs once, and
 * Shutdown runs once and only after Start. The other members push values from settings_, scheme_
 * and the client root into the main form and side windows, checking each pointer first, so they do
 * nothing before those exist or after they go. The scheme is copied back into settings_ each time
 * one is chosen or the settings are saved, and ApplyShellSettings re-registers the hot keys from
 * the settings.
 */
#include "shell/ui/shell_app.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QRandomGenerator>
#include <QPushButton>

#include "platform/app_dir.h"
#include "shell/app/shell_texts.h"
#include "shell/root/client_root.h"
#include "shell/ui/colour_fader.h"
#include "shell/ui/lock_window.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/small_windows.h"
#include "shell/ui/tform1.h"
#include "state/list_files.h"
#include "state/settings_io.h"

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

// 1, 2 and 3 pick their own timers; any other number, 0 or 5 for example, gives timer4_.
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
  // The traffic texts take the room's user count, or 0 when there is no root. The info button's
  // text is replaced on every count.
  const TrafficTexts t = traffic_.CountSent(length, root_ ? root_->room().UserCount() : 0);
  if (techy_) techy_->ShowSent(t);
  if (form_) form_->SetInfoText(t.info_button);
}

void ShellApp::CountReceived(std::int64_t length) {
  const TrafficTexts t = traffic_.CountReceived(length, root_ ? root_->room().UserCount() : 0);
  if (techy_) techy_->ShowReceived(t);
  if (form_) form_->SetInfoText(t.info_button);
}

// ------------------------------------------------------------------ timers

void ShellApp::TickerTick() {
  if (!form_) return;
  const std::string text = form_->StatusText();
  // The status text is written back only when rotating it changed it.
  const std::string rotated = RotateStatusText(text);
  if (rotated != text) form_->ReplaceStatusText(rotated);
  UpdateVoiceButtons();
}

void ShellApp::HousekeepingTimerTick() {
  if (form_) HousekeepingTick(in_room_, settings_.autoSave, *this, *form_);
}

void ShellApp::OneSecondTimerTick() {
  if (form_) OneSecondTick(clock_, in_room_, settings_.reconnectMinutes, *this, *form_);
  // The filters get their one-second tick even when there is no form.
  if (root_) root_->filters().TickSecond();
}

void ShellApp::SendKeepAlive() {
  if (root_) root_->connections().manager().SendKeepAlive();
}

void ShellApp::SaveEverything() {
  // Settings are saved first, then the login lists with the current user name and last room, then
  // the other lists, all into the application directory.
  SaveAllSettings();
  SaveLoginLists(lists_, settings_.userName, settings_.lastRoom, AppDir());
  SaveLists(lists_, AppDir());
}

void ShellApp::RunProfilePictureQueue() {
  if (!root_) return;
  root_->web().TickPictureRun();
  const int open = root_->web().TakeRunCount();
  // A negative run count leaves the open-thread count as it was.
  if (open >= 0) clock_.open_threads = open;
}
bool ShellApp::ProfilePictureQueueActive() const { return root_ && root_->web().PictureRunWaiting(); }
void ShellApp::SetInfoButtonText(const std::string& text) {
  if (form_) form_->SetInfoText(text);
}
void ShellApp::ResumeDisplayScroll() {
  if (root_ && form_) root_->display().Tick(form_->Richedit1->hasFocus());
}
void ShellApp::ShowRunTime(const std::string& text) {
  if (time_keeper_) time_keeper_->SetRunTime(text);
}
void ShellApp::SyncComposer() {
  if (root_) root_->composer().Sync();
}
bool ShellApp::AnySocketOpen() const { return root_ && root_->connections().manager().AnySocketOpen(); }
bool ShellApp::LoginInProgress() const {
  return root_ && root_->connections().manager().LoginInProgress();
}
void ShellApp::PressLogin() {
  if (root_) root_->login().PressLogin();
}

// ---------------------------------------------------------- look and keys

void ShellApp::ChooseScheme(int index) {
  // ApplyScheme gets a random source that returns a value in [0, bound) from Qt's global
  // generator.
  ApplyScheme(index, scheme_, [](std::uint32_t bound) {
    return static_cast<std::uint32_t>(QRandomGenerator::global()->bounded(bound));
  });
  // The settings hold the scheme too, so the options window starts from it.
  for (std::size_t i = 0; i < 9; ++i) settings_.colourScheme[i] = static_cast<std::int32_t>(scheme_[i]);
  if (form_) form_->ApplyColourScheme(scheme_);
}

void ShellApp::StartStatusFade() { FadeStatusBar(kStartupFadeFrom, scheme_[0], kStartupFadeSteps); }

void ShellApp::FadeStatusBar(std::uint32_t from, std::uint32_t target, int steps) {
  auto* fader = new ColourFader(
      OneWayFade(from, target, steps),
      [this](std::uint32_t c) {
        if (form_) form_->SetStatusBarBackground(c);
      },
      &closing_, this);
  connect(fader, &ColourFader::done, fader, &QObject::deleteLater);
  fader->Start();
}

void ShellApp::RegisterRoomHotKeys(bool on) {
  // Four keys, F6..F9, on ids kHotKeyRoom1..kHotKeyRoom1+3. Key i runs "quick room" with argument
  // i+1, so F8 (i = 2) passes "3".
  for (int i = 0; i < 4; ++i) {
    const int id = kHotKeyRoom1 + i;
    if (!on) {
      // Unregistering an id that was never registered does nothing, so switching off twice is
      // harmless.
      hot_keys_->Unregister(id);
      continue;
    }
    // The registry's "quick room" joins the configured room (an empty one
    // does nothing) and says so in the status bar.
    hot_keys_->Register(id, QKeySequence(Qt::Key_F6 + i), [this, i] {
      if (root_) root_->commands().Run("quick room", CommandCall{std::to_string(i + 1)});
    });
  }
}

void ShellApp::RegisterBossKey(bool on) {
  if (!on) {
    hot_keys_->Unregister(kHotKeyBoss);
    return;
  }
  hot_keys_->Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [this] {
    // Each press flips the main form between shown and hidden.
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
      // With transparency off, 255 gives full opacity. With it on, an alphaBlend outside 0..255
      // (other than -1) leaves the opacity as it was.
      SetAlphaBlend(form_.get(), settings_.transparencyOn ? settings_.alphaBlend : 255);
      if (!settings_.transparencyOn) {
        if (QWidget* backdrop = form_->SecondaryWindow("TForm17")) backdrop->hide();
      }
      break;
    case OptionEffect::kGlobalImage:
      // The backdrop's picture belongs to the appearance subsystem; the
      // opacity part acts now.
      if (!settings_.transparencyOn) break;
      // With transparency off a change of the global image does nothing here.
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
      // Only entry 2 of the scheme is taken from the settings; the others stay as they are.
      scheme_[2] = static_cast<std::uint32_t>(settings_.colourScheme[2]);
      form_->ApplyColourScheme(scheme_);
      break;
    case OptionEffect::kInputColour:
      // The colour effects that use the options window's picked colour do nothing while there is
      // no options window.
      if (options_) form_->SetInputBackground(options_->picked_colour());
      break;
    case OptionEffect::kChatColour:
      form_->SetChatBackground(static_cast<std::uint32_t>(settings_.chatBackgroundColour));
      break;
    case OptionEffect::kStatusBarColour:
      if (options_) form_->SetStatusBarBackground(options_->picked_colour());
      break;
    case OptionEffect::kAntiBoot:
      RunCommand("antiboot mode");
      break;
    case OptionEffect::kStatusTextColour:
      if (options_) form_->SetStatusTextColour(options_->picked_colour());
      break;
    // The flag is true for the top dock and false for the bottom one.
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
    // Size and position are stored only while the form is not maximized, so the saved values keep
    // its last normal geometry.
    if (!form_->isMaximized()) {
      settings_.screenWidth = form_->width();
      settings_.screenHeight = form_->height();
      settings_.formTop = form_->y();
      settings_.formLeft = form_->x();
    }
    form_->StoreLayout(settings_);
  }
  // The tips window's check box is read only when that window exists; otherwise the stored value
  // stays.
  if (tips_) settings_.tipsDoNotShow = tips_->do_not_show->isChecked();
  // The result is whether SaveSettings succeeded.
  return SaveSettings(settings_, AppDir());
}

void ShellApp::ApplyShellSettings() {
  // Without the hot-key object nothing is applied, not even the menu checks.
  if (!hot_keys_) return;
  RegisterBossKey(settings_.bossKey);
  RegisterRoomHotKeys(settings_.hotKeysEnabled);
  if (form_) form_->SyncMenuChecks(settings_);
}

}  // namespace zorbit

#include "moc_shell_app.cpp"
