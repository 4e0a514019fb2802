#pragma once
// Copies the room session's options out of the settings model. Kept apart so
// that the session's own files need not see the settings header.
#include "presence/room/room_options.h"

namespace zorbit {

struct SettingsModel;
RoomOptions RoomOptionsFromSettings(const SettingsModel& settings);

}  // namespace zorbit
