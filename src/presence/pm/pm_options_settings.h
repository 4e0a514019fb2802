#pragma once
// Copies the private-message options out of the settings model. The
// rejection and disabled texts are not stored settings: they keep their
// defaults here, and the owner sets what the options window holds.
#include "presence/pm/pm_rules.h"

namespace zorbit {

struct SettingsModel;
PmOptions PmOptionsFromSettings(const SettingsModel& settings);

}  // namespace zorbit
