#include "filters/anti_boot.h"

#include "chat_text/text_helpers.h"

namespace zorbit {

void ApplyAntiBootPreset(SettingsModel& s) {
  s.smartFilter = true;                          // "Enable Smart Filter!"
  s.smartAiFilter = true;                        // "Enable Room Leave / Enter Filter"
  s.floodLevel = 4;                              // "Flood - Super High"
  s.smartCount = kAntiBootEnterLeaveMemory;      // "Remember the last" M
  s.smartFilterCount = 40;                       // smart filter buffer
  s.repeatPostsScanned = 5;                      // "Scan the users last" N posts
  s.numberFilter = true;                         // "The Number Filter - ..."
  s.blockFirstPostUrl = true;                    // "Block First Post URL"
  s.autoIgnore = true;                           // "Auto Ignore user after"
  s.cloneScan = true;                            // "Enable Clone Scan"
  s.cloneEnterLeaveFilter = true;                // clone enter / leave blocking
  s.cloneEnterLeavePercent = 60;
  s.rejectNonFriendPms = false;                  // "Reject non friends  PM's with message:"
  s.deflectPm = false;                           // "DeflectPM "
  s.replyWhenPmsDisabled = false;                // "When PM's are Disabled, Return a PM saying..."
  s.deflectInvite = false;                       // "Deflect Invite Packet."
  s.incomingPmWarning = false;                   // tell a typing stranger to stop
  s.enterLeaveMessages = false;                  // menu "Room Enter / Leave Messages"
  s.mode = ConnectionMode::kYcht;
}

PmVerdict PmWindowLimiter::Allow(std::string_view sender, std::string_view text,
                                 bool block_first_post_url, int seconds) {
  PmVerdict v;
  if (block_first_post_url && !FindWebAddress(text, false).empty()) {
    v.allowed = false;
    v.report = std::string(sender) + ": Spam Bot(?) Blocked " + std::string(text);
    v.toStatusBar = true;
    return v;
  }
  if (seconds_ < seconds) {
    v.allowed = false;
    v.report = "Blocked PM (PMing To Fast) " + std::string(sender) + ": " + std::string(text);
    return v;
  }
  seconds_ = 0;
  return v;
}

}  // namespace zorbit
