/*
 * Builds a PmOptions value from the settings model, field by field. Each call gives a separate
 * value that the session takes through SetOptions, so later settings changes need a new call.
 */
#include "presence/pm/pm_options_settings.h"

#include "state/settings_model.h"

namespace zorbit {

PmOptions PmOptionsFromSettings(const SettingsModel& s) {
  PmOptions o;
  o.pmsEnabled = s.pmsEnabled;
  o.friendsOnly = s.pmFriendsOnly;
  o.rejectStrangers = s.rejectNonFriendPms;
  o.replyWhenDisabled = s.replyWhenPmsDisabled;
  o.rejectText = s.pmRejectText;
  o.disabledText = s.pmDisabledText;
  o.deflect = s.deflectPm;
  o.typingWarning = s.incomingPmWarning;
  o.messageSounds = s.messageSounds;
  return o;
}

}  // namespace zorbit
