/*
 * Keeps the login dialog's field values apart from any widget and moves them between the settings
 * and lists models. Load cleans each text and history on the way in. Store, ResetCookie and Form
 * clean again on the way out, so fields edited in between may hold control bytes or blanks. Store
 * also deduplicates and reorders the name and room histories. SelectMode tracks whether a CRVN
 * lookup runs, which LoginEnabled reads together with the cleaned name.
 */
#include "protocol/ui/login_dialog_model.h"

#include <algorithm>

#include "platform/file_case.h"
#include "state/lists_model.h"
#include "state/settings_model.h"

namespace zorbit {

namespace {

// Control bytes are 0x00 to 0x1F and 0x7F; bytes from 0x80 up pass unchanged.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The history cleaned, without empty entries, at most kMaxLoginHistory long.
std::vector<std::string> CleanHistory(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(std::min(lines.size(), kMaxLoginHistory));
  for (const auto& l : lines) {
    // The cap counts kept entries, so empty entries take no room: the first kMaxLoginHistory
    // non-empty cleaned entries are kept.
    if (out.size() == kMaxLoginHistory) break;
    std::string c = CleanLoginName(l);
    if (!c.empty()) out.push_back(std::move(c));
  }
  return out;
}

// Of entries equal but for letter case the first is kept; `current` goes
// first unless held in exactly that spelling (other spellings of it go).
std::vector<std::string> OrderHistory(const std::vector<std::string>& lines,
                                      const std::string& current) {
  std::vector<std::string> out;
  for (const auto& l : CleanHistory(lines)) {
    // The case-insensitive check keeps the earlier spelling: "Bob" followed by "BOB" keeps only
    // "Bob".
    if (std::none_of(out.begin(), out.end(),
                     [&](const std::string& o) { return EqualsIgnoreCase(o, l); }))
      out.push_back(l);
  }
  // With history {"bob", "Ann"} and current "Bob", the result is {"Bob", "Ann"}, because "bob"
  // goes as another spelling; with current "bob" the history stays as it is.
  if (current.empty() || std::find(out.begin(), out.end(), current) != out.end()) return out;
  std::vector<std::string> first{current};
  for (auto& l : out)
    if (!EqualsIgnoreCase(l, current)) first.push_back(std::move(l));
  // Putting the current entry first can push the count one past the cap, and then the last entry
  // goes.
  if (first.size() > kMaxLoginHistory) first.resize(kMaxLoginHistory);
  return first;
}

}  // namespace

std::string CleanLoginText(std::string_view text, std::size_t max) {
  std::string out;
  out.reserve(std::min(text.size(), max));
  for (char c : text) {
    // The cut counts kept bytes, so removed control bytes do not shorten the result below max.
    if (out.size() == max) break;
    if (!IsControl(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}

std::string CleanLoginName(std::string_view text) {
  std::string s = CleanLoginText(text);
  // Only spaces are trimmed; tabs and other control bytes were already removed.
  const auto first = s.find_first_not_of(' ');
  // A text that is empty or only blanks gives an empty name.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void LoginDialogModel::Load(const SettingsModel& settings, const ListsModel& lists) {
  fields_.name = CleanLoginName(settings.userName);
  fields_.password = CleanLoginText(settings.password);
  fields_.room = CleanLoginName(settings.lastRoom);
  fields_.rememberPassword = settings.rememberPassword;
  fields_.autoLogin = settings.autoLogin;
  fields_.invisible = settings.invisible;
  fields_.autoCookie = settings.autoCookie;
  fields_.names = CleanHistory(lists.loginNames);
  fields_.rooms = CleanHistory(lists.loginRooms);
  // by_user false means loading shows no YMSG warning, starts no lookup and clears any
  // running-lookup flag.
  SelectMode(settings.mode, /*by_user=*/false);
}

void LoginDialogModel::Store(SettingsModel& settings, ListsModel& lists) {
  fields_.name = CleanLoginName(fields_.name);
  fields_.room = CleanLoginName(fields_.room);
  fields_.password = CleanLoginText(fields_.password);
  settings.userName = fields_.name;
  settings.password = fields_.password;
  settings.lastRoom = fields_.room;
  settings.mode = fields_.mode;
  settings.invisible = fields_.invisible;
  settings.rememberPassword = fields_.rememberPassword;
  settings.autoLogin = fields_.autoLogin;
  settings.autoCookie = fields_.autoCookie;
  // Histories are ordered after the name is cleaned, so the first entry matches the stored name.
  fields_.names = OrderHistory(fields_.names, fields_.name);
  fields_.rooms = OrderHistory(fields_.rooms, fields_.room);
  lists.loginNames = fields_.names;
  lists.loginRooms = fields_.rooms;
}

void LoginDialogModel::ResetCookie(SettingsModel& settings) {
  fields_.name = CleanLoginName(fields_.name);
  fields_.room = CleanLoginName(fields_.room);
  fields_.password = CleanLoginText(fields_.password);
  settings.cookie.clear();
  settings.userName = fields_.name;
  settings.lastRoom = fields_.room;
  settings.password = fields_.password;
}

bool LoginDialogModel::NameEdited(std::string_view text, SettingsModel& settings) {
  std::string name = CleanLoginText(text);
  // The name is compared after removing control bytes but before trimming, so adding a blank
  // counts as a change.
  const bool changed = name != fields_.name;
  fields_.name = std::move(name);
  // Returns true only when the name changed and a cookie was there to clear.
  if (!changed || settings.cookie.empty()) return false;
  settings.cookie.clear();
  return true;
}

ModeEffect LoginDialogModel::SelectMode(ConnectionMode mode, bool by_user) {
  fields_.mode = mode;
  ModeEffect effect;
  // Every mode change clears the lookup flag; only a user's CRVN pick sets it again.
  lookup_running_ = false;
  switch (mode) {
    case ConnectionMode::kYmsg: effect.showYmsgWarning = by_user; break;
    case ConnectionMode::kDhtml:
    case ConnectionMode::kYcht: break;
    case ConnectionMode::kCrvn:
      effect.startCrvnLookup = by_user;
      lookup_running_ = by_user;
      break;
  }
  return effect;
}

bool LoginDialogModel::LoginEnabled() const {
  // The cleaned name is checked, so a name of only blanks keeps Login disabled.
  return !lookup_running_ && !CleanLoginName(fields_.name).empty();
}

LoginForm LoginDialogModel::Form() const {
  LoginForm f;
  f.name = CleanLoginName(fields_.name);
  f.room = CleanLoginName(fields_.room);
  f.password = CleanLoginText(fields_.password);
  f.mode = fields_.mode;
  f.invisible = fields_.invisible;
  return f;
}

}  // namespace zorbit
