/*
 * Converts the settings model and lists into composer settings, starting from the current settings
 * so that fields it does not set keep their values. The three fade flags are read and written as
 * one effect kind.
 */
#include "chat_text/subsystem/composer_binding.h"

#include <algorithm>
#include <charconv>

#include "state/lists_model.h"
#include "state/settings_model.h"

namespace zorbit {
namespace {

// The whole text must be a number: "300" gives 300, "300ms" and "" give 450, "-5" gives 0 and
// "90000" gives 60000.
int SendSpeedOf(const std::string& text) {
  int ms = 450;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (ec != std::errc() || ptr != text.data() + text.size()) return 450;
  return std::clamp(ms, 0, 60000);
}

}  // namespace

EffectKind EffectKindOf(const SettingsModel& s) {
  // Fade2 wins over Fade3, and any other state, including no flag set, reads as a plain fade.
  if (s.fade2) return EffectKind::kAlternateEl;
  if (s.fade3) return EffectKind::kAlternateEw;
  return EffectKind::kFade;
}

// Exactly one flag ends up set, so EffectKindOf reads back the kind stored here.
void StoreEffectKind(SettingsModel& s, EffectKind kind) {
  s.fade1 = kind == EffectKind::kFade;
  s.fade2 = kind == EffectKind::kAlternateEl;
  s.fade3 = kind == EffectKind::kAlternateEw;
}

ComposerSettings ComposerSettingsFrom(const SettingsModel& s, const ListsModel& lists,
                                      const ComposerSettings& current) {
  ComposerSettings c = current;
  c.fontName = s.inputFontName;
  c.fontSize = std::to_string(s.inputFontSize);
  c.bold = s.inputBold;
  c.italic = s.inputItalic;
  c.underline = s.inputUnderline;
  c.textColour = RgbFromWindowsColour(s.inputTextColour);
  c.effectsOn = s.fAltOn;
  c.effectKind = EffectKindOf(s);
  c.fadeColours = lists.fadeColours;
  c.avatarName = s.visagioPicture;
  c.sendSpeedMs = SendSpeedOf(s.sendSpeed);
  c.sendOnEnter = s.sendOnEnter;
  c.autoCompleteParens = s.autoCompleteParens;
  c.smartAutocomplete = s.smartAutocomplete;
  c.autoLogging = s.paranoidLogging;
  c.hackersCode = s.hackersCode;
  c.clientIdTag = s.clientIdTag;
  c.forceLowercase = s.forceLowercase;
  return c;
}

}  // namespace zorbit
