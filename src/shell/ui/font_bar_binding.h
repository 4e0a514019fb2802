#pragma once
// The formatting tool bar's logic: what its controls show, taken from the
// settings model, and what a change of one of them writes back. Every
// change re-syncs the composer so that the next line sent carries it. No
// widgets: the main window moves values between its controls and this.
#include <functional>
#include <string>

namespace zorbit {

struct SettingsModel;

// What the tool bar shows.
struct FontBarState {
  std::string fontName;
  std::string sizeText;  // always a number the composer accepts
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool effectsOn = false;  // "F/Alt"
  int textColour = 0;      // Windows colour, 0x00BBGGRR
};

struct FontBarHooks {
  // Rebuilds the composer's settings from the settings model.
  std::function<void()> syncComposer;
  // Drops the composer's cloned effect tag ("Clone Users Fade").
  std::function<void()> dropClonedTag;
  // Shows the "Fade Selector..." window.
  std::function<void()> showFadeSelector;
};

class FontBarBinding {
 public:
  // The size shown when the box holds no usable number.
  static constexpr const char* kDefaultSizeText = "10";

  FontBarBinding(SettingsModel& settings, FontBarHooks hooks);

  FontBarState State() const;
  // Brings the composer up to the settings (after they were loaded).
  void SyncComposer() { Sync(); }

  // An empty or blank name keeps the current font.
  void SetFontName(const std::string& name);
  // Stores the size; a text that is not a size becomes "10". Returns the
  // text the size box is to show.
  std::string SetSizeText(const std::string& text);
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetEffectsOn(bool on);
  void SetTextColour(int windows_colour);
  // The tool bar's fade button: the cloned effect tag is dropped, so the
  // selector's own effect applies again, and the selector is shown.
  void OpenFadeSelector();

 private:
  void Sync();

  SettingsModel& settings_;
  FontBarHooks hooks_;
};

}  // namespace zorbit
