#pragma once
// The client's life from start-up to exit: runs the start-up, main-window
// creation and shutdown steps in order, owns the main window, the secondary
// windows, the settings and lists, the four timers, the hot keys and the
// fades, and forwards menu commands to the shell's logic.
#include <QObject>
#include <QPointer>
#include <QTimer>

class QMenu;
class QMessageBox;

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "shell/app/colour_schemes.h"
#include "shell/app/counters_text.h"
#include "shell/app/lifecycle.h"
#include "shell/app/menu_table.h"
#include "shell/app/shell_timers.h"
#include "shell/ui/options_window.h"
#include "state/settings_hub.h"

namespace zorbit {

class ProfileWindow;

class ChatDisplayMouse;
class ClientRoot;
class GlobalHotKeys;
class ButtonBarWidget;
class RichEditChatPort;
class LockForm;
class TForm1;
class TForm2;
class TForm4;
class TechyStuffForm;
class TimeKeeperForm;
class TipsForm;
class VisibleWindowsForm;

class ShellApp : public QObject, public LifecycleHooks, public TimerHooks {
  Q_OBJECT
 public:
  ShellApp();
  ~ShellApp() override;

  // Runs once after the main window is first shown (set before Start).
  void SetShownHandler(std::function<void()> handler) { shown_handler_ = std::move(handler); }
  // Start-up steps 1-22; the caller then runs the event loop.
  void Start();
  // Shutdown steps 1-13 (run by closing the main window; runs once).
  void Shutdown();

  TForm1* form() const { return form_.get(); }
  SettingsHub& hub() { return hub_; }
  SettingsModel& settings() { return settings_; }
  ListsModel& lists() { return lists_; }
  ShellClock& clock() { return clock_; }
  const ColourScheme& scheme() const { return scheme_; }
  TrafficCounters& traffic() { return traffic_; }
  bool closing() const { return closing_.load(); }
  const std::atomic<bool>* closing_flag() const { return &closing_; }
  // The running client's subsystems (connections, login, room, display,
  // composer, commands); null before the main window is made.
  ClientRoot* root() const { return root_.get(); }
  bool in_room() const { return in_room_; }
  // The process-wide lock of the packet viewer and the drawing-game server;
  // null after shutdown step 2.
  std::mutex* process_lock() const { return process_lock_.get(); }
  // Copies window state into the settings and writes both settings files.
  bool SaveAllSettings();

  // `CountSent` / `CountReceived`: traffic displays after a send or a read.
  void CountSent(std::int64_t length);
  void CountReceived(std::int64_t length);
  // Runs one menu entry as if chosen: its setting, or its command.
  void RunMenuEntry(const MenuEntry& entry, bool checked);
  // Runs one entry of the command registry ("techy stuff", "options"...).
  void RunCommand(const std::string& command, bool checked = false);
  // A colour scheme from the menu: set, then apply.
  void ChooseScheme(int index);
  // `Timer2` / `Timer1` / `Timer3` bodies (tests call them directly).
  void TickerTick();
  void HousekeepingTimerTick();
  void OneSecondTimerTick();
  GlobalHotKeys* hot_keys() const { return hot_keys_.get(); }
  // The chat display's mouse (menus, "Url Selector", pause); null before
  // the session starts.
  ChatDisplayMouse* display_mouse() const { return display_mouse_; }
  // "Log User": the "User Logger..." window lists the display's lines of
  // `id`.
  void LogUser(const std::string& id);
  // Timer access for tests.
  QTimer& timer(int n);

  // LifecycleHooks.
  void Run(StartStep step) override;
  void Run(CreationStep step) override;
  void Run(ShutdownStep step) override;
  bool Holds(Condition condition) const override;

  // TimerHooks.
  void SendKeepAlive() override;
  void SaveEverything() override;
  void UpdateVoiceButtons() override;
  void RunProfilePictureQueue() override;
  bool ProfilePictureQueueActive() const override;
  void SetInfoButtonText(const std::string& text) override;
  void ResumeDisplayScroll() override;
  void ShowRunTime(const std::string& text) override;
  void SyncComposer() override;
  bool AnySocketOpen() const override;
  bool LoginInProgress() const override;
  void PressLogin() override;

 private:
  void CreateSecondaryWindows();
  void StartSession();
  // The main window's bindings to the subsystems' signals
  // (main_window_binding.cpp).
  void BindMainWindow();
  // The protection filters: their windows, menus and alerts.
  void BindFilters();
  // Private messages: the PM windows, quick IMs, the room broadcast.
  void BindPms();
  // The typed commands of the main window (typed_commands_binding.cpp).
  void BindTypedCommands();
  // The buddy windows, the request prompt and the buddy items of the user
  // menus (buddy_binding.cpp).
  void BindBuddies();
  // The smiley picker, the table editor, "Add New Smiley Face".
  void BindSmileys();
  void ShowSmileyPicker();
  void ShowBuddyRequest();
  // The room directory, recent rooms and custom room windows
  // (room_lists_binding.cpp).
  void BindRoomLists();
  // Automatic replies, buttons, emotes, the chat spy, custom messages, the
  // quick-room keys' window and the ticker (automation_binding.cpp).
  void BindAutomation();
  // Makes the programmable button bar or relabels it for its page.
  void ShowButtonBar();
  void EditButton(int number);
  ButtonBarWidget* ButtonBarOf() const;
  // The CRVN address look-up of the login dialog, the account windows and
  // the packet debug windows (chat_modes_binding.cpp).
  void BindChatModes();
  // The file share and the drawing game: their windows and questions.
  void BindPeer();
  // Web look-ups, profiles and pictures (web_binding.cpp).
  void BindWeb();
  // The update check's window, its question and the updater's close
  // request (update_binding.cpp).
  void BindUpdates();
  // The voice bar, the talker label and "Exp Details".
  void BindVoice();
  // The webcam items and "WebCam Settings & Launcher" (voice_binding.cpp).
  void BindWebcam();
  TForm4* PmWindow(quint32 id);
  // The shell's own entries of the command registry (windows, toys, the
  // edit menu...).
  void RegisterShellCommands();
  // The settings the shell itself reads (boss key, room hot keys).
  void ApplyShellSettings();
  // Fades the status bar from its colour now (or `from`) to `target`.
  void FadeStatusBar(std::uint32_t target, int steps);
  void FadeStatusBar(std::uint32_t from, std::uint32_t target, int steps);
  void ShowLoginDialog(bool show);
  // The login dialog TForm2 bound to the login subsystem.
  QWidget* MakeLoginDialog(QWidget* owner);
  // The login dialog's own cookie window, so there is one "TForm37".
  QWidget* CookieWindowOfLoginDialog();
  // The chat display's mouse and the input box's press on the session.
  void ConnectDisplayMouse();
  // The user menu of the chat display below its first item: the user
  // list's items, acting on `id`.
  void FillDisplayUserMenu(QMenu& menu, const std::string& id);
  void ApplyVisibleBars();
  void RegisterRoomHotKeys(bool on);
  void RegisterBossKey(bool on);
  void ApplyOptionEffect(OptionEffect what);
  void StartStatusFade();
  void OpenUrl(const std::string& url);
  void ShowLock();

  // The one owner of the settings and lists; the references are shorthand.
  SettingsHub hub_;
  SettingsModel& settings_ = hub_.settings();
  ListsModel& lists_ = hub_.lists();
  ShellClock clock_;
  TrafficCounters traffic_;
  ColourScheme scheme_{};
  std::atomic<bool> closing_{false};
  bool in_room_ = false;
  bool shut_down_ = false;
  bool started_ = false;
  std::function<void()> shown_handler_;
  std::string crvn_server_address_;

  std::unique_ptr<std::mutex> process_lock_;
  std::unique_ptr<TForm1> form_;
  OptionsForm* options_ = nullptr;
  QPointer<TForm2> login_dialog_;  // a child of the main window
  // The PM windows by their registry id (windows of the main window).
  std::unordered_map<quint32, QPointer<TForm4>> pm_windows_;
  QPointer<QMessageBox> buddy_prompt_;  // the buddy request being asked
  TechyStuffForm* techy_ = nullptr;
  TimeKeeperForm* time_keeper_ = nullptr;
  LockForm* lock_ = nullptr;
  VisibleWindowsForm* visible_ = nullptr;
  TipsForm* tips_ = nullptr;
  std::unique_ptr<GlobalHotKeys> hot_keys_;
  QTimer timer1_, timer2_, timer3_, timer4_;
  std::unique_ptr<RichEditChatPort> chat_port_;
  std::unique_ptr<ClientRoot> root_;
  ChatDisplayMouse* display_mouse_ = nullptr;  // owned by Richedit1
  QPointer<ProfileWindow> profile_window_;    // the profile viewer, made on first use
};

}  // namespace zorbit
