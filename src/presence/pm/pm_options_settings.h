#pragma once
// Copies the private-message options out of the settings model (the
// rejection and disabled texts are the options window's, not stored).
#include "presence/pm/pm_rules.h"

namespace zorbit {

struct SettingsModel;
PmOptions PmOptionsFromSettings(const SettingsModel& settings);

}  // namespace zorbit
