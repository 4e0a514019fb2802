#pragma once
// The composer's settings as the main window keeps them: read from the
// settings model and the lists, and the Fade Selector's choice written back.
#include "chat_text/composer/composer_settings.h"

namespace zorbit {

struct SettingsModel;
struct ListsModel;

// Fills the fields the settings model and the lists hold (the client ID
// tag included); the menu toggles that no file keeps ("Mirror your text",
// "Cool Rovi Text", "Request Echo Chat", the cloned effect tag) are kept
// from `current`.
ComposerSettings ComposerSettingsFrom(const SettingsModel& settings, const ListsModel& lists,
                                      const ComposerSettings& current);

// "Fade1".."Fade3" from an effect kind, and back.
void StoreEffectKind(SettingsModel& settings, EffectKind kind);
EffectKind EffectKindOf(const SettingsModel& settings);

}  // namespace zorbit
