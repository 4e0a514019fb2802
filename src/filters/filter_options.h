#pragma once
// The options the protection filters read, copied from the settings model
// (FilterOptionsFromSettings, filters/subsystem) whenever the settings
// change. Values outside an option's range read as its default, so a
// settings file from an older version (or a record of zeros) cannot turn a
// threshold of 0 into "everything matches".
#include <string>

namespace zorbit {

enum class FloodLevel { kNone = 0, kLow = 1, kMedium = 2, kHigh = 3, kSuperHigh = 4 };

struct FilterOptions {
  // Flood.
  FloodLevel floodLevel = FloodLevel::kHigh;
  bool filterFriends = false;            // "Filter my buddy/friends": friends are checked too
  bool numberFilter = false;             // "The Number Filter - This will ignore long numbers "
  std::string forbiddenWords;            // "Custom Spam/Flood Filter", words separated by ","
  bool ignoreForbidden = false;          // "When checked, ignore the person otherwise just block message"
  bool smileyBlock = false;              // "Block the post if more than " N "Smileys are in a post"
  int smileyBlockLevel = 10;             // 1..20
  int repeatPercent = 85;                // P: 1..100
  int postsRemembered = 3;               // N: 0..10
  bool blockFirstPostUrl = true;         // "Block First Post URL"
  bool autoIgnore = false;               // "Auto Ignore user after" N "blocked posts"
  int autoIgnoreLimit = 3;
  bool clientIgnore = false;             // client-tag ignore
  std::string clientIgnoreList = "yhlt"; // tags separated by ","
  // Smart filter and the enter/leave memories.
  bool smartFilter = false;              // "Enable Smart Filter!"
  int smartCount = 10;                   // M: 1..50
  int smartBufferSize = 20;              // B: 20..100
  // Clones.
  int clonePercent = 85;                 // Q: 1..100 (the smart filter uses it too)
  bool cloneScan = false;                // "Enable Clone Scan"
  bool cloneDisplayToRoom = false;       // " Or when this is ticked display to room"
  bool ignoreBuddyClone = false;         // "If Clone Detected Of A Buddy Instantly Ignore It"
  bool idMatchIgnore = false;            // auto ignore ids matching the list below
  std::string idMatchList;               // separated by ","
  // Alerts and the menu options.
  bool nameAlertPopup = true;            // pop up "Who Said Your Name?" after X mentions
  int nameAlertPopupAfter = 4;           // X: 1..50
  bool cosyChat = false;                 // "Cosy Chat"
  bool swearFilter = false;              // "Enable Swear Word Filter"
  bool dingOnId = false;                 // "Ding On ID"
  bool flashOnId = false;                // "FlashWindow On ID"
  bool messageSounds = false;            // "Zorbit Message Sounds"
  // Ignore announcements.
  bool ignoreEmoteOn = false;            // "Ignore Emote"
  std::string ignoreEmoteText = "Puts %s in the iggy bin along with the other %ignored idiots @ %time";
  bool unignoreEmoteOn = false;          // "Unignore Emote"
  std::string unignoreEmoteText =
      "Removes %s from the clutches of the iggy bin remaining %ignored to be removed :|";
  bool autoIgnoreEmote = false;          // "Display Auto Ignore Emote When Ignore Emotes Enabled"
  // Private messages.
  int pmWindowSeconds = 7;               // "PmWindowtime"
};

// A stored flood level as the enum (out-of-range values are clamped).
FloodLevel FloodLevelFromInt(int level);
// `value` when it lies in lo..hi, otherwise `fallback`.
int OptionInRange(int value, int lo, int hi, int fallback);

}  // namespace zorbit
