#pragma once
#include "filters/filter_options.h"

namespace zorbit {

struct SettingsModel;

// The filter options as the settings give them now; a value outside its
// option's range reads as the option's default.
FilterOptions FilterOptionsFromSettings(const SettingsModel& s);

}  // namespace zorbit
