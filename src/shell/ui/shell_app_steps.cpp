// The start-up, main-window creation and shutdown steps of ShellApp. The
// order and conditions are decided by shell/app/lifecycle.cpp; each case
// below is one step.
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QEventLoop>
#include <QListWidget>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "chat_text/smileys/builtin_smileys.h"
#include "platform/app_dir.h"
#include "platform/cp1252.h"
#include "presence/ui/user_logger_window.h"
#include "presence/ui/user_stats_window.h"
#include "shell/app/cpu_estimate.h"
#include "shell/app/shell_texts.h"
#include "shell/app/voice_library.h"
#include "shell/app/window_table.h"
#include "shell/root/client_root.h"
#include "shell/ui/lock_window.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/small_windows.h"
#include "shell/ui/sound_player.h"
#include "shell/ui/tform1.h"
#include "state/data_folders.h"
#include "state/list_files.h"
#include "state/settings_io.h"

namespace zorbit {
namespace {

// Shutdown step 5 waits this long for the voice conference to end.
constexpr int kVoiceLeaveWaitMs = 800;

// Directories count as absent, and a failing check returns false through the error code instead of
// throwing.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// The voice and session-id conditions are false until StartSession has made root_; the return
// after the switch covers a value outside the enum.
bool ShellApp::Holds(Condition c) const {
  switch (c) {
    case Condition::kMessageSounds: return settings_.messageSounds;
    case Condition::kCrvnAddressEmpty: return crvn_server_address_.empty();
    case Condition::kAutoLogin: return settings_.autoLogin;
    case Condition::kUpdateAutoCheck: return settings_.autoCheckForNewBuild;
    case Condition::kAutoCookie: return settings_.autoCookie;
    case Condition::kTipsSuppressed: return settings_.tipsDoNotShow;
    case Condition::kRoomLeaveMessage: return settings_.leaveMessageOn;
    case Condition::kLocalFriendsNotEmpty: return !lists_.localFriends.empty();
    case Condition::kVoiceActive: return root_ && root_->voice().conference().VoiceActive();
    case Condition::kHaveSessionId:
      return root_ && !root_->connections().manager().session().empty();
  }
  return false;
}

// Each table entry picks a window by its class name, and an unmatched name gets a plain
// SecondaryForm. Every window is registered under that name, where ShowWindow and SecondaryWindow
// find it. "TForm37" is the login dialog's own cookie window only when "TForm2" came earlier in
// the table; otherwise a plain form stands in.
void ShellApp::CreateSecondaryWindows() {
  std::size_t count = 0;
  const WindowEntry* table = SecondaryWindows(&count);
  QWidget* owner = form_.get();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = table[i].window_class;
    QWidget* w = nullptr;
    if (name == "TForm6") {
      w = new CreditsForm(owner);
    } else if (name == "TForm10") {
      options_ = new OptionsForm(owner, settings_);
      // Closing the options window applies everything it edits at once.
      connect(options_, &OptionsForm::closed, this, [this] {
        // Both settings files are written first, then every group is reported so each subsystem
        // applies what the window edited.
        SaveAllSettings();
        hub_.Changed(SettingsGroup::kAll);
      });
      connect(options_, &OptionsForm::effect, this, &ShellApp::ApplyOptionEffect);
      w = options_;
    } else if (name == "TForm15") {
      w = techy_ = new TechyStuffForm(owner);
    } else if (name == "TForm19") {
      w = time_keeper_ = new TimeKeeperForm(owner);
    } else if (name == "TForm2") {
      w = MakeLoginDialog(owner);
      if (!w) w = new SecondaryForm(table[i].window_class, table[i].caption, owner);
    } else if (name == "TForm37") {
      w = CookieWindowOfLoginDialog();
      if (!w) w = new SecondaryForm(table[i].window_class, table[i].caption, owner);
    } else if (name == "TForm29") {
      // The password is read at unlock time, so a later change in the settings applies without
      // remaking the window.
      lock_ = new LockForm(owner, [this] { return settings_.password; });
      connect(lock_, &LockForm::unlocked, this, [this] { form_->setEnabled(true); });
      w = lock_;
    } else if (name == "TForm50") {
      w = visible_ = new VisibleWindowsForm(owner);
      // The five marks are in the order SetMarks receives them at the load-settings start step.
      connect(visible_, &VisibleWindowsForm::marksChanged, this, [this](std::array<bool, 5> m) {
        settings_.showProgrammableButtons = m[0];
        settings_.showUsersIgnored = m[1];
        settings_.showDockSiteTop = m[2];
        settings_.showDockSiteBottom = m[3];
        settings_.showAlertBar = m[4];
        ApplyVisibleBars();
      });
    } else if (name == "TForm54") {
      w = new DonateForm(owner, [this](const std::string& t) { form_->ShowMessage(t); });
    } else if (name == "TForm55") {
      w = tips_ = new TipsForm(owner);
    } else if (name == "TForm5") {
      auto* urls = new UrlListForm(owner);
      // Only the keep count is stored here; the "urls" command passes it back when showing the
      // list.
      connect(urls, &UrlListForm::keepChanged, this, [this](int keep) { settings_.urlCount = keep; });
      w = urls;
    } else if (name == "TForm33") {
      auto* event = new EventForm(owner);
      connect(event, &EventForm::eventEdited, this, [this](const std::string& n, const std::string& t) {
        settings_.eventName = n;
        settings_.eventTime = t;
      });
      w = event;
    } else if (name == "TForm23") {
      w = new UserLoggerWindow(owner);
    } else if (name == "TForm31") {
      w = new UserStatsWindow(owner);
    } else if (name == "TForm17" || name == "TForm49") {
      // These two classes are made without a window frame.
      w = new SecondaryForm(table[i].window_class, table[i].caption, owner,
                            Qt::FramelessWindowHint);
    } else {
      w = new SecondaryForm(table[i].window_class, table[i].caption, owner);
    }
    // Every window starts hidden and is shown only through ShowWindow or its own code.
    w->hide();
    form_->AddSecondaryWindow(name, w);
  }
}

namespace {

// ZORBIT_TRACE_STARTUP=1 prints how long each start step took (stderr).
class StepTimer {
 public:
  // Made at the top of Run(StartStep), so its destructor measures the whole step.
  explicit StepTimer(StartStep step) : step_(step), start_(std::chrono::steady_clock::now()) {}
  ~StepTimer() {
    // The variable is read once per process, at the end of the first step. It is on when set, not
    // empty and not starting with '0': "1" is on, while "" and "0x" are off.
    static const bool on = [] {
      const char* v = std::getenv("ZORBIT_TRACE_STARTUP");
      return v && *v && *v != '0';
    }();
    if (!on) return;
    // Printed as the step's name, padded to 24 columns, then whole microseconds.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count();
    std::fprintf(stderr, "zorbit-step %-24s %8lld us\n", StepName(step_), static_cast<long long>(us));
  }

 private:
  StartStep step_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

void ShellApp::Run(StartStep step) {
  const StepTimer timing(step);
  const std::string dir = AppDir();
  switch (step) {
    case StartStep::kVoiceControl:
      EnsureVoiceLibrary(dir, CarriedVoiceControl(), RegisterVoiceControl);
      break;
    case StartStep::kCreateMainWindow:
      // The hot keys hang off the main window, and closing it runs Shutdown. RunMainWindowCreation
      // runs the creation steps while root_ is still null. StartSession then makes root_, which
      // later steps dereference unchecked, so they must run after this one.
      form_ = std::make_unique<TForm1>();
      hot_keys_ = std::make_unique<GlobalHotKeys>(form_.get());
      form_->SetCloseHandler([this] { Shutdown(); });
      if (shown_handler_) form_->SetShownHandler(shown_handler_);
      connect(form_.get(), &TForm1::menuChosen, this,
              [this](const MenuEntry* entry, bool checked) { RunMenuEntry(*entry, checked); });
      connect(form_.get(), &TForm1::infoClicked, this, [this] { RunCommand("techy stuff"); });
      RunMainWindowCreation(*this);
      StartSession();
      break;
    case StartStep::kCreateSecondaryWindows:
      CreateSecondaryWindows();
      break;
    case StartStep::kLoadSettings: {
      // On a first run the scheme picked at the default-scheme creation step (9 entries) goes into
      // the settings unchanged; otherwise the saved scheme replaces it and is applied to the
      // controls.
      const SettingsLoadResult r = LoadSettings(settings_, dir);
      if (r.firstRun) {
        // The controls keep their designed look: the scheme of creation.
        for (std::size_t i = 0; i < 9; ++i)
          settings_.colourScheme[i] = static_cast<std::int32_t>(scheme_[i]);
        form_->ShowMessage(kCpuCheckNotice);
        form_->ShowMessage(CpuSpeedText(EstimateCpuMhz()));
      } else {
        for (std::size_t i = 0; i < 9; ++i)
          scheme_[i] = static_cast<std::uint32_t>(settings_.colourScheme[i]);
        form_->ApplyColourScheme(scheme_);
      }
      clock_.total_seconds = settings_.totalSeconds;
      form_->resize(settings_.screenWidth, settings_.screenHeight);
      form_->move(settings_.formLeft, settings_.formTop);
      form_->DockVoiceBar(settings_.voiceBarDock == "Top");
      form_->DockFontBar(settings_.fontBarDock == "Top");
      form_->ApplyLayout(settings_);
      form_->SetChatBackground(static_cast<std::uint32_t>(settings_.chatBackgroundColour));
      if (settings_.transparencyOn) SetAlphaBlend(form_.get(), settings_.alphaBlend);
      if (tips_) tips_->do_not_show->setChecked(settings_.tipsDoNotShow);
      if (visible_) {
        visible_->SetMarks({settings_.showProgrammableButtons, settings_.showUsersIgnored,
                            settings_.showDockSiteTop, settings_.showDockSiteBottom,
                            settings_.showAlertBar});
      }
      ApplyVisibleBars();
      // Every subsystem applies the loaded settings.
      hub_.Changed(SettingsGroup::kAll);
      break;
    }
    case StartStep::kLoadLoginLists:
      LoadLoginLists(lists_, dir);
      break;
    case StartStep::kResetPmWindowCounter:
      clock_.seconds_since_new_pm_window = 0;
      break;
    case StartStep::kApplyUserListFont: {
      QFont f = form_->ListBox1->font();
      // Font sizes outside 8 to 20 points are pulled in; 30 becomes 20.
      f.setPointSize(std::clamp(settings_.userListFontSize, 8, 20));
      form_->ListBox1->setFont(f);
      break;
    }
    case StartStep::kLoadSmileyTable:
      root_->smileys().LoadOrCreateTable();
      break;
    case StartStep::kLoadStartupLists:
      LoadStartupLists(lists_, dir);
      break;
    case StartStep::kSizeSendButton:
      // "Send" fills its panel through its layout.
      break;
    case StartStep::kPlayLoginSound:
      PlaySound(FolderPath(DataFolder::Sounds, dir) + "please_login.wav");
      break;
    case StartStep::kStartTimers:
      // Timer3 runs at the interval set in the constructor, and Timer1 is given kHousekeepingMs
      // again. Timer2 and Timer4 are not started here.
      timer3_.start();
      timer1_.start(kHousekeepingMs);
      break;
    case StartStep::kShowMainWindow:
      if (settings_.screenMaximized) {
        form_->showMaximized();
      } else {
        form_->show();
      }
      break;
    case StartStep::kApplyChatZoom: {
      QFont f = form_->Richedit1->font();
      // Zoom is in 64ths: 64 gives 13 px, the lowest zoom 16 gives 13*16/64 = 3 px, and the
      // highest 512 gives 104 px. max keeps at least 1 px.
      const int zoom = std::clamp(settings_.chatZoom, 16, 64 * 8);
      f.setPixelSize(std::max(1, 13 * zoom / 64));
      form_->Richedit1->setFont(f);
      break;
    }
    case StartStep::kCrvnAddressLookup:
      break;  // the CRVN address look-up comes with CRVN mode
    case StartStep::kShowCookieStatus:
      // Without a window registered as "TForm2" the cookie status is not shown.
      if (QWidget* login = form_->SecondaryWindow("TForm2")) {
        login->setProperty("cookieStatus", QString::fromLatin1(settings_.cookie.empty()
                                                                   ? kCookieMissing
                                                                   : kCookiePresent));
      }
      break;
    // These steps dereference root_ unchecked; they depend on the main-window step having run
    // first.
    case StartStep::kShowLoginDialog: root_->login().ShowLoginDialog(); break;
    case StartStep::kUpdateCheck: root_->update().CheckLatestVersion(); break;
    case StartStep::kAutoConnect: root_->login().AutoConnect(); break;
    case StartStep::kLoadEncryptionLibrary: root_->login().LoadEncryptionLibrary(); break;
    case StartStep::kCookieLogin: root_->login().StartCookieLogin(); break;
    case StartStep::kLoadButtons:
      root_->automation().LoadButtons();
      ShowButtonBar();
      break;
    case StartStep::kShowTips:
      if (tips_) {
        tips_->show();
        tips_->PickRandomTip();
      }
      break;
    case StartStep::kStatusBarFade:
      StartStatusFade();
      break;
  }
}

// Reached from RunMainWindowCreation inside the main-window start step, so form_ and hot_keys_
// exist but root_ does not.
void ShellApp::Run(CreationStep step) {
  const std::string dir = AppDir();
  switch (step) {
    case CreationStep::kCreateLock:
      // Lives until shutdown step kDeleteLockAndClose, after which process_lock() returns null.
      process_lock_ = std::make_unique<std::mutex>();
      break;
    case CreationStep::kInitialState:
      closing_ = false;
      // From here on kCrvnAddressEmpty does not hold, since the address is no longer empty.
      crvn_server_address_ = "127.0.0.1";
      clock_.open_threads = -1;
      break;
    case CreationStep::kCreateLists:
      lists_ = ListsModel{};
      break;
    case CreationStep::kSmileysAndPing:
      // The ping text is the PM subsystem's (made with it). The built-in
      // pictures go where the smiley table will look for them.
      if (const std::string images = EnsureFolder(DataFolder::RtfImages, dir); !images.empty()) {
        WriteBuiltinSmileys(images);
      }
      break;
    case CreationStep::kLogsAndHackersDict:
      EnsureFolder(DataFolder::Logs, dir);
      break;
    case CreationStep::kDefaultScheme:
      // This sets scheme_, which a first run's load-settings step copies into the settings.
      ChooseScheme(kSchemeTouchOfBlue);
      break;
    case CreationStep::kDisplaySetup:
      // Picture storage and link detection come with the display renderer.
      break;
    case CreationStep::kFadeList:
      // One pass reads the fade colours, the never-ignore, alias, ignore and
      // local-friends lists and the hackers dictionary, each as its own
      // file; the order between them does not matter.
      LoadMainWindowLists(lists_, dir);
      break;
    case CreationStep::kUserLists:
      // The lists show the room's users, which the room session puts in.
      form_->UserListPanel->Clear();
      break;
    case CreationStep::kSortAndHotKeys:
      // The user lists keep themselves sorted.
      RegisterBossKey(true);
      // F11 accepts the last invitation (a command the invitations register).
      hot_keys_->Register(kHotKeyInvite, QKeySequence(Qt::Key_F11), [this] { RunCommand("accept invitation"); });
      break;
    case CreationStep::kWelcomeBlock: {
      QTextEdit* d = form_->Richedit1;
      // The date in the system's short format, as the system shows it.
      d->append(QStringLiteral("<div align=\"center\">") +
                WelcomeLine(QDateTime::currentDateTime()).toHtmlEscaped() + QStringLiteral("</div>"));
      // A Zorbit.jpg beside the program moves into the picture folder under a lower-case name; a
      // failed move is ignored through the error code.
      if (FileExists(dir + "Zorbit.jpg")) {
        const std::string images = EnsureFolder(DataFolder::RtfImages, dir);
        std::error_code ec;
        if (!images.empty()) std::filesystem::rename(dir + "Zorbit.jpg", images + "zorbit.jpg", ec);
      }
      d->append(QStringLiteral("<div align=\"center\"><span style=\"color:#0000ff\">") +
                QString::fromStdString(HelpInviteLine()).toHtmlEscaped() +
                QStringLiteral("</span></div>"));
      // Two empty left-aligned paragraphs end the block, so the caret moved to the end sits on a
      // left-aligned line after the centred texts.
      d->append(QStringLiteral("<div align=\"left\"><span style=\"color:#000000\"></span></div>"));
      d->append(QStringLiteral("<div align=\"left\"></div>"));
      d->moveCursor(QTextCursor::End);
      break;
    }
    case CreationStep::kLocalFriends:
      // Read with the other main-window lists at the fade-list step.
      break;
    case CreationStep::kTrimMemory:
      TrimMemory();
      break;
    case CreationStep::kFolders:
      EnsureFolder(DataFolder::Skins, dir);
      EnsureFolder(DataFolder::Visagio, dir);
      break;
  }
}

void ShellApp::Run(ShutdownStep step) {
  const std::string dir = AppDir();
  switch (step) {
    case ShutdownStep::kReleaseDictionary:
      if (form_) form_->ReleaseDictionary();
      break;
    case ShutdownStep::kDeleteLockAndClose:
      process_lock_.reset();
      // closing_ is atomic, so code reading it through closing_flag() sees the change.
      closing_ = true;
      break;
    case ShutdownStep::kPostLeaveMessage:
      if (root_) root_->composer().Post(settings_.leaveRoomMessage);
      break;
    case ShutdownStep::kSaveLocalFriends:
      SaveLocalFriends(lists_, dir);
      break;
    case ShutdownStep::kLeaveVoice: {
      if (root_) root_->voice().conference().Leave();
      if (form_) form_->AppendChatLine(kShuttingDownVoice);
      // A local event loop quits after kVoiceLeaveWaitMs, so events keep being handled while the
      // conference ends; the step always waits the full time.
      QEventLoop wait;
      QTimer::singleShot(kVoiceLeaveWaitMs, &wait, &QEventLoop::quit);
      wait.exec();
      break;
    }
    case ShutdownStep::kStopSoundsAndTimers:
      StopAllSounds();
      // Timer4 is never started, so it is not stopped here.
      timer1_.stop();
      timer2_.stop();
      timer3_.stop();
      break;
    case ShutdownStep::kSaveSettings:
      SaveAllSettings();
      break;
    case ShutdownStep::kSendLogoff:
      if (root_) root_->connections().manager().SendLogoff();
      break;
    case ShutdownStep::kSaveLists:
      SaveLoginLists(lists_, settings_.userName, settings_.lastRoom, dir);
      SaveLists(lists_, dir);
      SaveRecentRooms(lists_, dir);  // also when its window was never closed
      break;
    case ShutdownStep::kFreeLists:
      // This runs after the list-saving step; freeing the lists first would have saved empty
      // lists.
      lists_ = ListsModel{};
      break;
    case ShutdownStep::kDeletePartials:
      DeletePartialDownloads(dir);
      break;
    case ShutdownStep::kUnregisterBossKey:
      // Only the boss key is unregistered here.
      if (hot_keys_) hot_keys_->Unregister(kHotKeyBoss);
      break;
    case ShutdownStep::kCloseSockets:
      if (root_) root_->connections().Close();
      break;
  }
}

}  // namespace zorbit
