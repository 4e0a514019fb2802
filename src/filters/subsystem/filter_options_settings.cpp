/*
 * Builds the filter options from the current settings model, one field at a time. Flags, lists and
 * texts are copied as they stand. Each numeric option goes through OptionInRange with its bounds
 * and the default taken from a default-constructed FilterOptions, so a setting outside its range
 * gives that default.
 */
#include "filters/subsystem/filter_options_settings.h"

#include <charconv>

#include "state/settings_model.h"

namespace zorbit {

FilterOptions FilterOptionsFromSettings(const SettingsModel& s) {
  const FilterOptions d;
  FilterOptions o;
  o.floodLevel = FloodLevelFromInt(s.floodLevel);
  o.filterFriends = s.allEqual;
  o.numberFilter = s.numberFilter;
  o.forbiddenWords = s.filterString;
  o.ignoreForbidden = s.spamIgnore;
  o.smileyBlock = s.smileyBlock;
  o.smileyBlockLevel = OptionInRange(s.smileyBlockLevel, 1, 20, d.smileyBlockLevel);
  o.repeatPercent = OptionInRange(s.repeatMatchPercent, 1, 100, d.repeatPercent);
  o.postsRemembered = OptionInRange(s.repeatPostsScanned, 0, 10, d.postsRemembered);
  o.blockFirstPostUrl = s.blockFirstPostUrl;
  o.autoIgnore = s.autoIgnore;
  o.autoIgnoreLimit = OptionInRange(s.autoIgnoreLimit, 1, 100, d.autoIgnoreLimit);
  o.clientIgnore = s.clientIgnore;
  o.clientIgnoreList = s.clientIgnoreList;
  o.smartFilter = s.smartFilter;
  o.smartCount = OptionInRange(s.smartCount, 1, 50, d.smartCount);
  o.smartBufferSize = OptionInRange(s.smartFilterCount, 20, 100, d.smartBufferSize);
  o.clonePercent = OptionInRange(s.cloneMatchPercent, 1, 100, d.clonePercent);
  o.cloneScan = s.cloneScan;
  o.cloneDisplayToRoom = s.cloneDisplayToRoom;
  o.ignoreBuddyClone = s.ignoreBuddyClone;
  o.idMatchIgnore = s.userIdIgnore;
  o.idMatchList = s.filterIdString;
  o.nameAlertPopup = s.idPopupOn;
  o.nameAlertPopupAfter = OptionInRange(s.idPopupPosts, 1, 50, d.nameAlertPopupAfter);
  o.cosyChat = s.cosyChat;
  o.swearFilter = s.swearFilter;
  o.dingOnId = s.dingOnId;
  o.flashOnId = s.flashWindowOnId;
  o.messageSounds = s.messageSounds;
  o.ignoreEmoteOn = s.ignoreEmoteOn;
  // An empty emote text in the settings keeps the default text instead of blanking it; the
  // unignore text below follows the same rule.
  if (!s.ignoreEmoteText.empty()) o.ignoreEmoteText = s.ignoreEmoteText;
  o.unignoreEmoteOn = s.unignoreEmoteOn;
  if (!s.unignoreEmoteText.empty()) o.unignoreEmoteText = s.unignoreEmoteText;
  o.autoIgnoreEmote = s.autoIgnoreEmote;
  // A text box: its leading number, else the default.
  int seconds = -1;
  const std::string& t = s.pmWindowTime;
  // from_chars reads only a leading number and leaves seconds alone when there are no digits or on
  // overflow: "90s" gives 90, while "abc" or " 90" keeps -1, which lies outside 0..3600 and so
  // gives the default.
  std::from_chars(t.data(), t.data() + t.size(), seconds);
  o.pmWindowSeconds = OptionInRange(seconds, 0, 3600, d.pmWindowSeconds);
  return o;
}

}  // namespace zorbit
