/*
 * Maps the formatting bar onto the settings model: State reads the stored input font, size,
 * styles, effects switch and colour, and each setter writes one value back and then calls the
 * syncComposer hook, if set, so the composer is rebuilt from the model. Sizes pass through the
 * composer's FontSizeOf, so the stored size is the composer's reading of the typed text.
 */
#include "shell/ui/font_bar_binding.h"

#include "chat_text/composer/chat_line_composer.h"
#include "chat_text/composer/composer_settings.h"
#include "state/settings_model.h"

namespace zorbit {
namespace {

// The composer's reading of a typed size: a number in range, else 10.
int SizeOf(const std::string& text) {
  // A scratch settings object lets the typed text be read by the composer's own rule.
  ComposerSettings probe;
  probe.fontSize = text;
  return FontSizeOf(probe);
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

FontBarBinding::FontBarBinding(SettingsModel& settings, FontBarHooks hooks)
    : settings_(settings), hooks_(std::move(hooks)) {}

FontBarState FontBarBinding::State() const {
  FontBarState s;
  s.fontName = settings_.inputFontName;
  s.sizeText = std::to_string(SizeOf(std::to_string(settings_.inputFontSize)));
  s.bold = settings_.inputBold;
  s.italic = settings_.inputItalic;
  s.underline = settings_.inputUnderline;
  s.effectsOn = settings_.fAltOn;
  s.textColour = settings_.inputTextColour;
  return s;
}

void FontBarBinding::SetFontName(const std::string& name) {
  if (Blank(name) || name == settings_.inputFontName) return;
  settings_.inputFontName = name;
  Sync();
}

std::string FontBarBinding::SetSizeText(const std::string& text) {
  const int size = SizeOf(text);
  // Only a changed size re-syncs, but the normalised text is always returned, so a typed "abc"
  // comes back as "10".
  if (size != settings_.inputFontSize) {
    settings_.inputFontSize = size;
    Sync();
  }
  return std::to_string(size);
}

void FontBarBinding::SetBold(bool on) {
  settings_.inputBold = on;
  Sync();
}

void FontBarBinding::SetItalic(bool on) {
  settings_.inputItalic = on;
  Sync();
}

void FontBarBinding::SetUnderline(bool on) {
  settings_.inputUnderline = on;
  Sync();
}

void FontBarBinding::SetEffectsOn(bool on) {
  settings_.fAltOn = on;
  Sync();
}

void FontBarBinding::SetTextColour(int windows_colour) {
  // Keeps the low 24 bits, the 0x00BBGGRR colour.
  settings_.inputTextColour = windows_colour & 0xFFFFFF;
  Sync();
}

void FontBarBinding::OpenFadeSelector() {
  if (hooks_.dropClonedTag) hooks_.dropClonedTag();
  Sync();
  if (hooks_.showFadeSelector) hooks_.showFadeSelector();
}

void FontBarBinding::Sync() {
  if (hooks_.syncComposer) hooks_.syncComposer();
}

}  // namespace zorbit
