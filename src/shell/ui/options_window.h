#pragma once
// `TForm10` "Zorbit Options": one control per setting, on the tabs Layout,
// PM Settings, Alerts, Clones, Flood, Colors, Misc and Proxy, bound to the
// settings model. Controls are filled from the model when the window is
// shown and written back as they change; closing the window saves.
#include <QWidget>

#include <functional>
#include <vector>

#include "state/settings_model.h"

class QTabWidget;

namespace zorbit {

// What the main window does when an option acts at once.
enum class OptionEffect {
  kTransparency,     // transparency on/off or opacity changed
  kGlobalImage,      // "Enable Global Image"
  kUserListColour,   // "Background Col" of the chatters list
  kInputColour,      // "Main Input Box Color"
  kChatColour,       // "Main Chat Screen Colour"
  kStatusBarColour,  // "Spam / Filter Bar Color"
  kStatusTextColour, // "Spam Filter Font Color"
  kVoiceBarTop, kVoiceBarBottom, kFontBarTop, kFontBarBottom,
  kAntiBoot,         // "Load BOT Catcher Settings!"
};

class OptionsForm : public QWidget {
  Q_OBJECT
 public:
  OptionsForm(QWidget* owner, SettingsModel& model);
  ~OptionsForm() override;

  // The controls are made the first time the window is shown (or asked
  // for), which keeps start-up light.
  void EnsureBuilt();
  // Copies the model into the controls.
  void LoadFromModel();
  // The control bound to the option with that label (tests), or nullptr.
  QWidget* Control(const QString& label);
  QTabWidget* tabs() {
    EnsureBuilt();
    return tabs_;
  }
  // Colours picked for controls that keep no setting of their own.
  std::uint32_t picked_colour() const { return picked_colour_; }

 signals:
  void effect(zorbit::OptionEffect what);
  // Emitted when the window closes, after the controls were written back.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Binding;
  void Build();
  QWidget* Page(const QString& tab);
  void PickColour(std::uint32_t* target, OptionEffect what);

  SettingsModel& model_;
  QTabWidget* tabs_ = nullptr;
  std::vector<Binding*> bindings_;
  std::uint32_t picked_colour_ = 0;
  bool loading_ = false;
  bool built_ = false;
};

}  // namespace zorbit
