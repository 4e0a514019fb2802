#pragma once
// The login dialog's logic without widgets: which settings and lists its
// fields load from and are written back to, what each mode radio does, and
// the cleaning of the texts a user (or a damaged settings file) puts there.
// TForm2 shows it; tests drive it directly.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/login/login_session.h"
#include "state/connection_mode.h"

namespace zorbit {

struct ListsModel;
struct SettingsModel;

namespace login_dialog_text {
inline constexpr const char* kCaption = "Yahoo Chat Login";
inline constexpr const char* kRememberPassword = "Remember Password";
inline constexpr const char* kAutoLogin = "AutoLogin";
inline constexpr const char* kInvisible = "Invisible";
inline constexpr const char* kAutoCookie = "Auto Cookie";
inline constexpr const char* kCookieStatus = "Cookie Status";
inline constexpr const char* kResetCookie = "Reset Cookie";
inline constexpr const char* kLogin = "Login";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kCookieCaption = "Cookie Authentication";
inline constexpr const char* kUsername = "Username";
inline constexpr const char* kPassword = "Password";
inline constexpr const char* kGetCookie = "Get Cookie";
}  // namespace login_dialog_text

// A mode radio: its name and the caption beside it.
struct ModeRadioText {
  ConnectionMode mode;
  const char* name;
  const char* caption;
};
inline constexpr ModeRadioText kModeRadios[] = {
    {ConnectionMode::kYmsg, "YMSG", "Voice, Cam (but bootable)"},
    {ConnectionMode::kDhtml, "DHTML", "Voice (But bootable)"},
    {ConnectionMode::kYcht, "YCHT", "Voice (But not bootable)"},
    {ConnectionMode::kCrvn, "CRVN", "New non yahoo chat server."},
};

// Longest id, room or password the dialog holds, in bytes.
inline constexpr std::size_t kMaxLoginTextBytes = 255;
// Most entries a name or room history holds (the newest are kept).
inline constexpr std::size_t kMaxLoginHistory = 1000;

// `text` without control bytes (0x00..0x1F, 0x7F), cut to `max` bytes. A
// line break or NUL in an id would split list-file lines and cut the
// zero-terminated texts of the login.
std::string CleanLoginText(std::string_view text, std::size_t max = kMaxLoginTextBytes);
// CleanLoginText without leading and trailing blanks (ids and rooms).
std::string CleanLoginName(std::string_view text);

// The effects of selecting a mode radio.
struct ModeEffect {
  bool showYmsgWarning = false;  // the YMSG boot warning message
  bool startCrvnLookup = false;  // the CRVN server-address lookup
};

// What the dialog's fields hold.
struct LoginDialogFields {
  std::string name;
  std::string password;
  std::string room;
  bool rememberPassword = true;
  bool autoLogin = false;
  bool invisible = true;
  bool autoCookie = false;
  ConnectionMode mode = ConnectionMode::kDhtml;
  std::vector<std::string> names;  // the name combo's history
  std::vector<std::string> rooms;  // the room combo's history
};

class LoginDialogModel {
 public:
  // The fields from `settings` ("UserName", "Password", "LastRoom", the mode,
  // the four check boxes) and `lists` (set1.dat, set3.dat), cleaned.
  void Load(const SettingsModel& settings, const ListsModel& lists);

  // "Login" and "Reset Cookie" write the fields back. The histories lose
  // empty entries and entries equal but for letter case (the first is kept),
  // and the current name (room) becomes the first entry unless the history
  // holds it in exactly that spelling.
  void Store(SettingsModel& settings, ListsModel& lists);
  // Only what "Reset Cookie" takes: empties the cookie and writes name,
  // room and password.
  void ResetCookie(SettingsModel& settings);

  // The user typed or picked a name. A different name empties the stored
  // cookie (it belongs to the old name); true when it did.
  bool NameEdited(std::string_view text, SettingsModel& settings);
  // A mode radio was selected: by the user, or by loading the settings
  // (which starts no lookup: start-up runs its own).
  ModeEffect SelectMode(ConnectionMode mode, bool by_user);
  // The CRVN lookup has ended: "Login" may be pressed again.
  void LookupFinished() { lookup_running_ = false; }

  // "Login" is enabled: a name is there and no CRVN lookup is running.
  bool LoginEnabled() const;
  // The fields as the login takes them.
  LoginForm Form() const;

  LoginDialogFields& fields() { return fields_; }
  const LoginDialogFields& fields() const { return fields_; }

 private:
  LoginDialogFields fields_;
  bool lookup_running_ = false;
};

}  // namespace zorbit
