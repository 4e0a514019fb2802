#pragma once
// `TForm1`, the main window "Zorbit": the alert bar (`Panel3` with the
// status bar `Panel10` and the counter panel `Panel9`), the menu bar, the
// programmable button bar, the chat display `Richedit1` beside the user-list
// column, the formatting and voice tool bars and the input box `Richedit2`.
// It implements the logic's view port and forwards menu commands; it makes
// no decisions of its own.
#include <QMainWindow>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/richedit/tmy_rich_edit.h"
#include "presence/ui/user_list_box.h"
#include "presence/ui/user_list_panel.h"
#include "shell/app/colour_schemes.h"
#include "shell/app/menu_table.h"
#include "shell/app/shell_view.h"
#include "shell/ui/font_bar_binding.h"
#include "shell/ui/double_click_label.h"

class QAction;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QSlider;
class QSplitter;
class QToolBar;
class QToolButton;

namespace zorbit {

class InputRichEdit;
class MessageComposer;
struct SettingsModel;

class TForm1 : public QMainWindow, public ShellView {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // ShellView.
  void SetStatusText(const std::string& text, StatusTone colour) override;
  std::string StatusText() const override;
  void AppendChatLine(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  void ShowWindow(const std::string& window_class) override;

  // Secondary windows, by class name, in creation order.
  void AddSecondaryWindow(const std::string& window_class, QWidget* window);
  QWidget* SecondaryWindow(const std::string& window_class) const;
  // Puts `window` in the place of that class's window and returns the one
  // it replaces (nullptr, and nothing replaced, when there is none).
  QWidget* ReplaceSecondaryWindow(const std::string& window_class, QWidget* window);
  const std::vector<std::pair<std::string, QWidget*>>& SecondaryWindows() const {
    return windows_;
  }

  // The colours of `ColourScheme` go to the status bar, user list and input.
  void ApplyColourScheme(const ColourScheme& scheme);
  void SetStatusBarBackground(std::uint32_t windows_colour);
  void SetStatusTextColour(std::uint32_t windows_colour);
  void SetInputBackground(std::uint32_t windows_colour);
  void SetChatBackground(std::uint32_t windows_colour);
  // Changes the status text and keeps its colour (the ticker).
  void ReplaceStatusText(const std::string& text);
  // The menu entry with that caption under `path` (nullptr when absent).
  QAction* MenuAction(const std::string& path, const std::string& caption) const;
  // Enables the entries `runnable` accepts, disables the others.
  void EnableMenuEntries(const std::function<bool(const MenuEntry&)>& runnable);
  // The check marks of the entries bound to a setting, from `settings`.
  void SyncMenuChecks(const SettingsModel& settings);
  // The five bars of "Visible Windows".
  void SetBarsVisible(bool buttons, bool ignored, bool dock_top, bool dock_bottom, bool alert);
  // Docks the voice bar or the font bar at the top or bottom.
  void DockVoiceBar(bool top);
  void DockFontBar(bool top);
  void SetInfoText(const std::string& text);
  // Makes the input box `Richedit2` on the composer; "Send" sends through it.
  void AttachComposer(MessageComposer& composer);
  // Gives the formatting tool bar its work once the input box exists: its
  // controls show `settings` and write it back (FontBarBinding), and the
  // input box takes every change as its typing attributes. Enables the bar.
  void AttachFontBar(SettingsModel& settings, FontBarHooks hooks);
  // The "ABC" box was switched: loads "dictionary.txt" of the program
  // folder into the input box or releases it, and tells the status bar (and
  // the chat display, when the file is missing).
  void SwitchDictionary(bool on);
  // Switches "ABC" off, releasing a loaded dictionary (shutdown).
  void ReleaseDictionary();
  // Shows the settings in the tool bar again (after they were loaded).
  void RefreshFontBar();
  // The stored panel sizes: the user-list column's width ("UserListPanel"),
  // the input panel's height ("Panel5h") and the alert bar's height
  // ("MainPanelHeight"). The splitters take theirs once they are laid out.
  void ApplyLayout(const SettingsModel& settings);
  // Writes the sizes as the user left them back into `settings`.
  void StoreLayout(SettingsModel& settings) const;

  // Runs once when the window closes, before it is gone (the shutdown).
  void SetCloseHandler(std::function<void()> handler) { close_handler_ = std::move(handler); }
  // Runs once after the window is first shown.
  void SetShownHandler(std::function<void()> handler) { shown_handler_ = std::move(handler); }

  // Designer names of the parts (see the class comment).
  QFrame* Panel3 = nullptr;
  QLabel* Panel9 = nullptr;
  QLabel* Panel10 = nullptr;
  QWidget* ButtonBar = nullptr;
  TMyRichEdit* Richedit1 = nullptr;
  // `Splitter1` between the chat display and the user-list column,
  // `Splitter2` between the centre and the input panel `Panel5`.
  QSplitter* Splitter1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QWidget* Panel5 = nullptr;
  zorbit::UserListPanel* UserListPanel = nullptr;
  QToolButton* UserListHeader = nullptr;
  UserListBox* ListBox1 = nullptr;
  UserListBox* ListBox2 = nullptr;
  QPushButton* Panel16 = nullptr;
  QToolBar* FontBar = nullptr;
  // The formatting tool bar's controls.
  QToolButton* FontColourButton = nullptr;
  QAction* SmileyPickerAction = nullptr;  // opens "Click to select image: "
  QComboBox* FontNameBox = nullptr;
  QComboBox* FontSizeBox = nullptr;
  QAction* BoldAction = nullptr;
  QAction* ItalicAction = nullptr;
  QAction* UnderlineAction = nullptr;
  QCheckBox* FAltBox = nullptr;
  QAction* FadeSelectorAction = nullptr;
  // The text colour picker (made on first use).
  QColorDialog* ColourPicker() const { return colour_picker_; }
  QToolBar* VoiceBar = nullptr;
  // "Cmds": command words put into the input box at the caret.
  QComboBox* CmdsBox = nullptr;
  // Its parts: the voice button, the gauges, the talk button, the volume
  // bar, the voice lock, the listeners label, zoom "+"/"-" and the
  // dictionary box "ABC"; the talker's name on a bar of its own.
  QAction* VoiceButtonAction = nullptr;
  QProgressBar* InputGauge = nullptr;
  QAction* TalkAction = nullptr;
  QSlider* VolumeBar = nullptr;
  QAction* LockAction = nullptr;
  QProgressBar* OutputGauge = nullptr;
  QLabel* ListenersLabel = nullptr;
  QToolBar* TalkerBar = nullptr;
  DoubleClickLabel* TalkerLabel = nullptr;
  QAction* ZoomInAction = nullptr;
  QAction* ZoomOutAction = nullptr;
  QCheckBox* SpellBox = nullptr;
  // The input box; made by AttachComposer (null until then).
  InputRichEdit* Richedit2 = nullptr;
  QPushButton* SendButton = nullptr;
  QPushButton* TestButton = nullptr;

 signals:
  // A menu entry was chosen (`checked`: its check mark now).
  void menuChosen(const zorbit::MenuEntry* entry, bool checked);
  void infoClicked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowNextMessage();
  void BuildAlertBar(QWidget* top);
  void BuildCentre(QWidget* central);
  void BuildToolBars();
  void BuildFontBar();
  void ConnectFontBar();
  void ShowColourPicker();
  void FontBarChanged();
  void BuildMenu(QMenuBar* bar);
  void ApplyPanelSizes();
  QMenu* MenuAt(QMenuBar* bar, const std::string& path);

  std::map<std::string, QMenu*> menus_;
  std::map<std::string, QAction*> actions_;  // path + "|" + caption
  std::vector<std::pair<std::string, QWidget*>> windows_;
  void PaintStatusText(std::uint32_t windows_colour);
  QHBoxLayout* input_row_ = nullptr;
  std::unique_ptr<FontBarBinding> font_bar_;
  QColorDialog* colour_picker_ = nullptr;
  std::optional<std::uint32_t> input_background_;
  std::uint32_t status_normal_ = 0x00FFFF;
  std::uint32_t status_alert_ = 0x00FFFF;
  std::function<void()> close_handler_;
  std::function<void()> shown_handler_;
  // The panel sizes wanted (designed, then stored); `layout_pending_` while
  // the splitters still have to take them.
  struct PanelSizes {
    int userListWidth = 125;
    int inputHeight = 60;
    int alertHeight = 40;
  } layout_;
  bool layout_pending_ = true;
  bool closed_ = false;
  bool shown_once_ = false;
  // "ShowMessage": the box on screen and the messages waiting for it.
  QPointer<QMessageBox> open_message_;
  std::deque<std::string> waiting_messages_;
};

}  // namespace zorbit
