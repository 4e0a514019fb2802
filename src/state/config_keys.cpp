/*
 * Holds the config.ini keys as one static table that saving and loading walk, and hands it out as
 * a span. Each row gives the section, the spelling to write and the spelling to read, a value
 * type, a default written as file text, save and load flags, and the model field. The field is
 * either a pointer to a SettingsModel member or an accessor pair for keys that convert on the way
 * in or out. Rows are applied in table order, and the three connection-mode rows depend on that
 * order.
 */
#include "state/config_keys.h"

#include <cstdint>

#include "platform/profile_file.h"
#include "state/password_scramble.h"

namespace zorbit {
namespace {

using M = SettingsModel;
constexpr auto B = ConfigType::Bool;
constexpr auto I = ConfigType::Integer;
constexpr auto F = ConfigType::Float;
constexpr auto S = ConfigType::String;

// The mode radios: "protocol" chooses between YMSG (1) and DHTML (0); a later
// "YCHTMODE" or "CRVNMODE" of 1 overrides it, so CRVN wins over YCHT over
// YMSG over DHTML.
const BoolAccessor kProtocol{[](const M& m) { return m.mode == ConnectionMode::kYmsg; },
                             [](M& m, bool v) { m.mode = v ? ConnectionMode::kYmsg : ConnectionMode::kDhtml; }};
// The setter acts only on true, so a 0 leaves the mode that "protocol" set. Example: in YCHT mode
// the save writes protocol=0 and YCHTMODE=1. The load then sets DHTML, then YCHT, so the mode
// round-trips.
const BoolAccessor kYchtMode{[](const M& m) { return m.mode == ConnectionMode::kYcht; },
                             [](M& m, bool v) { if (v) m.mode = ConnectionMode::kYcht; }};
// This row comes after "YCHTMODE", so when both are 1 the mode ends as CRVN. A CRVN save writes
// protocol=0, YCHTMODE=0, CRVNMODE=1.
const BoolAccessor kCrvnMode{[](const M& m) { return m.mode == ConnectionMode::kCrvn; },
                             [](M& m, bool v) { if (v) m.mode = ConnectionMode::kCrvn; }};

// The run-time counter is 64 bits; the file holds its low 32 bits as a
// signed number. A negative stored value is read back as the unsigned count.
const IntAccessor kTotalTime{
    [](const M& m) { return static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(m.totalSeconds))); },
    [](M& m, int v) { m.totalSeconds = static_cast<std::int64_t>(static_cast<std::uint32_t>(v)); }};

// A user-list column narrower than 5 pixels could not be found again to drag
// it wider: it becomes 8.
const IntAccessor kUserListPanel{[](const M& m) { return static_cast<long long>(m.userListPanelWidth); },
                                 [](M& m, int v) { m.userListPanelWidth = v < 5 ? 8 : v; }};

// Written empty when "Remember Password" is off. A scrambled form that a
// profile line cannot hold (a byte turned into a line break or an edge blank)
// is not written either: a wrong remembered password is worse than none.
const StringAccessor kPassword{
    [](const M& m) {
      // Returns before scrambling, so nothing derived from the password reaches the file.
      if (!m.rememberPassword) return std::string();
      // The scrambled text is tested as a whole below, not byte by byte.
      std::string scrambled = ScramblePassword(m.password);
      // A form that fails the check is saved as an empty value, the same as when remembering is
      // off. The setter then reads back whatever text is stored.
      return ProfileValueRoundTrips(scrambled) ? scrambled : std::string();
    },
    [](M& m, const std::string& v) { m.password = UnscramblePassword(v); }};

// N is a template argument rather than a capture, so each lambda stays captureless and converts to
// the plain function pointers that StringAccessor holds. Part1 to Part5 use N = 0 to 4, so
// greetParts must have at least five entries.
template <int N>
constexpr StringAccessor GreetPart() {
  // The getter returns a copy of the slot's text; the setter overwrites that one slot only.
  return {[](const M& m) { return m.greetParts[N]; }, [](M& m, const std::string& v) { m.greetParts[N] = v; }};
}

// Write and read spellings differ only in letter case, e.g. "PmWindowtime" is written and
// "PmWindowTime" is asked for, which matches because names ignore case. "ScreenMaximized" and
// "CustomMessagesSetup" have save false: they are loaded but never written. A member pointer picks
// the variant alternative from the member's type. A key with special handling instead passes one
// of the accessor constants above. Defaults are text that is parsed by type, e.g. "1" for a Bool.
const ConfigKey kKeys[] = {
    {"Settings", "protocol", "protocol", B, "1", true, true, kProtocol},
    {"Settings", "Programmable Buttons", "Programmable Buttons", B, "1", true, true, &M::showProgrammableButtons},
    {"Settings", "Users Ignored", "Users Ignored", B, "1", true, true, &M::showUsersIgnored},
    {"Settings", "Dock Site (Top)", "Dock Site (Top)", B, "1", true, true, &M::showDockSiteTop},
    {"Settings", "Dock Site (Bottom)", "Dock Site (Bottom)", B, "1", true, true, &M::showDockSiteBottom},
    {"Settings", "Alert Bar", "Alert Bar", B, "1", true, true, &M::showAlertBar},
    {"Settings", "skinname", "skinname", S, "", true, true, &M::skinName},
    {"Settings", "ScreenWidth", "ScreenWidth", I, "770", true, true, &M::screenWidth},
    {"Settings", "ScreenHeight", "ScreenHeight", I, "362", true, true, &M::screenHeight},
    {"Settings", "ScreenMaximized", "ScreenMaximized", B, "1", false, true, &M::screenMaximized},
    {"Settings", "formtop", "formtop", I, "1", true, true, &M::formTop},
    {"Settings", "formleft", "formleft", I, "1", true, true, &M::formLeft},
    {"Settings", "ControlBar1", "ControlBar1", S, "Bottom", true, true, &M::voiceBarDock},
    {"Settings", "ControlBar2", "ControlBar2", S, "Bottom", true, true, &M::fontBarDock},
    {"Settings", "PmGender", "PmGender", S, "everyone", true, true, &M::pmGender},
    {"Settings", "CheckBox31", "CheckBox31", B, "0", true, true, &M::transparencyOn},
    {"Settings", "CheckBox32", "CheckBox32", B, "0", true, true, &M::globalImageOn},
    {"Settings", "AlphaImage", "AlphaImage", S, "", true, true, &M::globalImagePath},
    {"Settings", "AlphaBlend", "AlphaBlend", I, "220", true, true, &M::alphaBlend},
    {"Settings", "CheckBox18", "CheckBox18", B, "0", true, true, &M::rejectNonFriendPms},
    {"Settings", "CheckBox19", "CheckBox19", B, "0", true, true, &M::replyWhenPmsDisabled},
    {"Settings", "CheckBox30", "CheckBox30", B, "0", true, true, &M::postBootAttempts},
    {"Settings", "TotalTime", "TotalTime", I, "0", true, true, kTotalTime},
    {"Settings", "RandomTips", "RandomTips", B, "0", true, true, &M::tipsDoNotShow},
    {"Settings", "CloneEnterLeaveFilter", "CloneEnterLeaveFilter", B, "1", true, true, &M::cloneEnterLeaveFilter},
    {"Settings", "AutoAllowFriendsAccess", "AutoAllowFriendsAccess", B, "1", true, true, &M::autoAllowFriendsAccess},
    {"Settings", "AutoCookie", "AutoCookie", B, "1", true, true, &M::autoCookie},
    {"Settings", "ClientIgnore", "ClientIgnore", B, "0", true, true, &M::clientIgnore},
    {"Settings", "ClientIgnoreList", "ClientIgnoreList", S, "", true, true, &M::clientIgnoreList},
    {"Settings", "BuddyColour", "BuddyColour", I, "8388608", true, true, &M::buddyColour},
    {"Settings", "ButtonColor", "ButtonColor", I, "15793151", true, true, &M::buttonColour},
    {"Settings", "ButtonFontColor", "ButtonFontColor", I, "0", true, true, &M::buttonFontColour},
    {"Settings", "CrashBurnLevel", "CrashBurnLevel", F, "0", true, true, &M::crashBurnLevel},
    {"Settings", "PmWindowtime", "PmWindowTime", S, "7", true, true, &M::pmWindowTime},
    {"Settings", "FlashWindow", "FlashWindow", B, "0", true, true, &M::flashWindowOnId},
    {"Settings", "ParanoidLogging", "ParanoidLogging", B, "0", true, true, &M::paranoidLogging},
    {"Settings", "UserListPanel", "UserListPanel", I, "125", true, true, kUserListPanel},
    {"Settings", "Panel5h", "Panel5h", I, "60", true, true, &M::inputPanelHeight},
    {"Settings", "YCHTMODE", "YCHTMODE", B, "0", true, true, kYchtMode},
    {"Settings", "CRVNMODE", "CRVNMODE", B, "0", true, true, kCrvnMode},
    {"Settings", "LastServer", "LastServer", S, kDefaultRoomListHost, true, true, &M::lastServer},
    {"Settings", "AutoCheckForNewBuild", "AutoCheckForNewBuild", B, "1", true, true, &M::autoCheckForNewBuild},
    {"Settings", "AutoCheckSmileys", "AutoCheckSmileys", B, "1", true, true, &M::autoCheckSmileys},
    {"Settings", "SendSpeed", "SendSpeed", S, "450", true, true, &M::sendSpeed},
    {"Settings", "KnockSpeed", "KnockSpeed", S, "2200", true, true, &M::knockSpeed},
    {"Settings", "ProcessGamesMessages1", "ProcessGamesMessages1", B, "1", true, true, &M::processGamesMessages},
    {"Settings", "PictureF", "PictureF", S, "", true, true, &M::wallpaperPath},
    {"Settings", "CustomAway", "CustomAway", S, "I am away so please don't bother me!", true, true, &M::customAway},
    {"Settings", "ReconnectT", "ReconnectT", I, "3", true, true, &M::reconnectMinutes},
    {"Settings", "EmSettings", "EmSettings", I, "64", true, true, &M::chatZoom},
    {"Settings", "MainPanelHeight", "MainPanelHeight", I, "40", true, true, &M::mainPanelHeight},
    {"Settings", "SmartFilter", "SmartFilter", B, "1", true, true, &M::smartFilter},
    {"Settings", "CloneScan", "CloneScan", B, "1", true, true, &M::cloneScan},
    {"Settings", "quickpic", "QuickPic", B, "0", true, true, &M::quickPic},
    {"Settings", "AutoSave", "AutoSave", B, "0", true, true, &M::autoSave},
    {"Settings", "SpamIgnore", "SpamIgnore", B, "0", true, true, &M::spamIgnore},
    {"Settings", "UserIDIgnore", "UserIDIgnore", B, "0", true, true, &M::userIdIgnore},
    {"Settings", "SmartAIFilter", "SmartAIFilter", B, "1", true, true, &M::smartAiFilter},
    {"Settings", "FilterString", "FilterString", S, "", true, true, &M::filterString},
    {"Settings", "FilterIDString", "FilterIDString", S, "", true, true, &M::filterIdString},
    {"Settings", "CodeCatcher", "CodeCatcher", B, "0", true, true, &M::codeCatcher},
    {"Settings", "UserName", "UserName", S, "Username", true, true, &M::userName},
    {"Settings", "Cookie", "Cookie", S, "", true, true, &M::cookie},
    {"Settings", "LastRoom", "LastRoom", S, "Chat Central:1", true, true, &M::lastRoom},
    {"Sounds", "ZorbitMessageSounds", "ZorbitMessageSounds", B, "0", true, true, &M::messageSounds},
    {"Settings", "IgnoreBuddyClone", "IgnoreBuddyClone", B, "0", true, true, &M::ignoreBuddyClone},
    {"Settings", "SmileyBlock", "SmileyBlock", B, "1", true, true, &M::smileyBlock},
    {"Settings", "NewSpamBotFilter", "NewSpamBotFilter", B, "1", true, true, &M::newSpamBotFilter},
    {"Settings", "AutoKnock", "AutoKnock", B, "1", true, true, &M::autoKnock},
    {"Settings", "AllEqual", "AllEqual", B, "1", true, true, &M::allEqual},
    {"Settings", "SmileyBlockLevel", "SmileyBlockLevel", I, "5", true, true, &M::smileyBlockLevel},
    {"Settings", "ListBoxSettings", "ListBoxSettings", I, "8", true, true, &M::userListFontSize},
    {"Settings", "SpinEdit14", "SpinEdit14", I, "60", true, true, &M::cloneEnterLeavePercent},
    {"Event", "Ename", "Ename", S, "Some Event", true, true, &M::eventName},
    {"Event", "Time", "time", S, "17:00", true, true, &M::eventTime},
    {"Settings", "IncomingPM", "IncomingPM", B, "1", true, true, &M::incomingPmWarning},
    {"Settings", "AutoReject", "AutoReject", B, "0", true, true, &M::autoRejectAddBuddy},
    {"Settings", "CosyChat", "CosyChat", B, "0", true, true, &M::cosyChat},
    {"Settings", "Invisible", "Invisible", B, "0", true, true, &M::invisible},
    {"Settings", "Dontshowroomentermessagesifignored1", "Dontshowroomentermessagesifignored1", B, "1", true, true,
     &M::hideEnterOfIgnored},
    {"Settings", "RememberPassword", "RememberPassword", B, "1", true, true, &M::rememberPassword},
    {"Settings", "AutoIgnore", "AutoIgnore", B, "1", true, true, &M::autoIgnore},
    {"Settings", "DisplayTattoos", "DisplayTattoos", B, "0", true, true, &M::displayTattoos},
    {"Settings", "AutoIgnoreEmote", "AutoIgnoreEmote", B, "0", true, true, &M::autoIgnoreEmote},
    {"Settings", "AutoIgnoreLimit", "AutoIgnoreLimit", I, "3", true, true, &M::autoIgnoreLimit},
    {"Settings", "UrlCount", "UrlCount", I, "200", true, true, &M::urlCount},
    {"Settings", "SmartCount", "SmartCount", I, "10", true, true, &M::smartCount},
    {"Settings", "SmartFilterCount", "SmartFilterCount", I, "20", true, true, &M::smartFilterCount},
    {"Settings", "EnterLeaveMessages", "EnterLeaveMessages", B, "1", true, true, &M::enterLeaveMessages},
    {"Settings", "AutoLogin", "AutoLogin", B, "0", true, true, &M::autoLogin},
    {"Settings", "RicheditColor", "RicheditColor", I, "16777215", true, true, &M::chatBackgroundColour},
    {"Settings", "Boss Key", "Boss Key", B, "1", true, true, &M::bossKey},
    {"Settings", "RadioButton10", "RadioButton10", B, "0", true, true, &M::fontDisplayAll},
    {"Settings", "RadioButton9", "RadioButton9", B, "0", true, true, &M::fontDisplayUserSize},
    {"Settings", "RadioButton11", "RadioButton11", B, "0", true, true, &M::fontDisplayPlain},
    {"Colors", "Alert ID", "Alert ID", I, "8421376", true, true, &M::alertIdColour},
    {"Emotes", "LeaveRoom", "LeaveRoom", S, "default", true, true, &M::enterRoomMessage},
    {"Emotes", "EnterRoom", "EnterRoom", S, "default", true, true, &M::leaveRoomMessage},
    {"Emotes", "CheckBox3", "CheckBox3", B, "0", true, true, &M::enterMessageOn},
    {"Emotes", "CheckBox4", "CheckBox4", B, "0", true, true, &M::leaveMessageOn},
    {"Emotes", "CheckBox7", "CheckBox7", B, "0", true, true, &M::commandOnEnterOn},
    {"Settings", "StartCommand", "StartCommand", S, "/budlist", true, true, &M::startCommand},
    {"Interface", "PMSEnabled", "PMSEnabled", B, "1", true, true, &M::pmsEnabled},
    {"Interface", "AutoWB", "AutoWB", B, "0", true, true, &M::autoReplyWb},
    {"Interface", "AutoHi", "AutoHi", B, "0", true, true, &M::autoReplyHi},
    {"Interface", "DeflectInvite", "DeflectInvite", B, "0", true, true, &M::deflectInvite},
    {"Interface", "DeflectPM", "DeflectPM", B, "0", true, true, &M::deflectPm},
    {"Interface", "MessengerStyleEmotes", "MessengerStyleEmotes", B, "1", true, true, &M::messengerStyleEmotes},
    {"Interface", "Auto Visagio Check", "Auto Visagio Check", B, "0", true, true, &M::autoVisagioCheck},
    {"Interface", "Custom Idiot Filter", "Custom Idiot Filter", B, "1", true, true, &M::numberFilter},
    {"Interface", "Force To Lowercase Text", "Force To Lowercase Text", B, "0", true, true, &M::forceLowercase},
    {"Interface", "Stop Bright Color", "Stop Bright Color", B, "0", true, true, &M::stopBrightColour},
    {"Settings", "Greetbuddywhentheyenter", "Greetbuddywhentheyenter", B, "0", true, true, &M::greetBuddyOnEnter},
    {"Settings", "CustomMessagesSetup", "CustomMessagesSetup", B, "0", false, true, &M::customMessagesSetup},
    {"Settings", "Part1", "Part1", S, "Hey there", true, true, GreetPart<0>()},
    {"Settings", "Part2", "Part2", S, "how you all doing?", true, true, GreetPart<1>()},
    {"Settings", "Part3", "Part3", S, "bye", true, true, GreetPart<2>()},
    {"Settings", "Part4", "Part4", S, "", true, true, GreetPart<3>()},
    {"Settings", "Part5", "Part5", S, "How's it going", true, true, GreetPart<4>()},
    {"Settings", "Fade1", "Fade1", B, "1", true, true, &M::fade1},
    {"Settings", "Fade2", "Fade2", B, "0", true, true, &M::fade2},
    {"Settings", "Fade3", "Fade3", B, "0", true, true, &M::fade3},
    {"Interface", "FTP Server Path", "FTP Server Path", S, "C:\\FileShare", true, true, &M::ftpServerPath},
    {"Settings", "Password", "Password", S, "", true, true, kPassword},
};

}  // namespace

// The span covers the whole static array, with its length deduced from it, and stays valid for the
// life of the program.
std::span<const ConfigKey> ConfigKeys() { return kKeys; }

}  // namespace zorbit
