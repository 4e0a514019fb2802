/*
 * Fills a fresh RoomOptions field by field from the settings model. Only the knocking speed is
 * converted, from its text through KnockIntervalFromText; every other value is copied as it is.
 */
#include "presence/room/room_options_settings.h"

#include "state/settings_model.h"

namespace zorbit {

RoomOptions RoomOptionsFromSettings(const SettingsModel& s) {
  RoomOptions o;
  o.autoKnock = s.autoKnock;
  o.knockSpeedMs = KnockIntervalFromText(s.knockSpeed);
  o.enterLeaveMessages = s.enterLeaveMessages;
  o.hideEnterOfIgnored = s.hideEnterOfIgnored;
  o.cloneEnterLeaveFilter = s.cloneEnterLeaveFilter;
  o.cloneEnterLeavePercent = s.cloneEnterLeavePercent;
  o.commandOnEnterOn = s.commandOnEnterOn;
  o.startCommand = s.startCommand;
  o.enterMessageOn = s.enterMessageOn;
  o.enterRoomMessage = s.enterRoomMessage;
  return o;
}

}  // namespace zorbit
