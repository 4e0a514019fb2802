#pragma once
// The options the room session reads, copied from the settings model by
// RoomOptionsFromSettings (room_options_settings.h) whenever the options
// window applies its changes.
#include <string>

namespace zorbit {

struct RoomOptions {
  // "Auto popup Knock when room is full."
  bool autoKnock = true;
  // Knocking speed in milliseconds (text box of the options window).
  int knockSpeedMs = 2200;
  // View menu "Room Enter / Leave Messages".
  bool enterLeaveMessages = true;
  // Filters "Don't show room enter messages if ignored".
  bool hideEnterOfIgnored = true;
  // "Block Room Enter/Leave Messages if this is a clone of another ID" and
  // the percentage beside it.
  bool cloneEnterLeaveFilter = true;
  int cloneEnterLeavePercent = 60;
  // "Command On Enter Room Message (EG /budlist)" and its command text.
  bool commandOnEnterOn = false;
  std::string startCommand = "/budlist";
  // "Room Enter Message" and its text.
  bool enterMessageOn = false;
  std::string enterRoomMessage = "default";
};

// The knocking speed option as an interval: its leading number, or the
// default 2200 when it is not a number; at least 1 ms.
int KnockIntervalFromText(const std::string& text);

}  // namespace zorbit
