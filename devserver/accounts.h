#pragma once
// The accounts the bundled server accepts: "id:password" lines from a small
// text file, and optionally any id with one shared password given at start.
// Ids match without regard to letter case (the client lower-cases them).
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zorbit::devserver {

// The accounts a server without an accounts file has: the same three as
// the accounts.txt that sits beside the program.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kDefaultAccounts = {{
    {"zorbit_user", "zorbit"},
    {"demo", "demo"},
    {"tester", "secret"},
}};

class Accounts {
 public:
  // Reads "id:password" lines (CR LF or LF). Blank lines and lines starting
  // with "#" are skipped, as are lines without ":" or with an empty id. At
  // most kMaxFileBytes are read. False when the file cannot be read.
  bool LoadFile(const std::string& path);
  // Adds or replaces one account.
  void Add(std::string_view id, std::string_view password);
  // Adds kDefaultAccounts.
  void AddDefaults();
  // Any id logs in with this password (in addition to the listed accounts).
  void SetAnyIdPassword(std::optional<std::string> password) { any_password_ = std::move(password); }

  // The password of `id`, when the id may log in.
  std::optional<std::string> PasswordOf(std::string_view id) const;
  // A locked account: its login is refused with the page where it is
  // unlocked.
  void Lock(std::string_view id, std::string unlock_url);
  std::optional<std::string> UnlockPageOf(std::string_view id) const;
  std::size_t size() const { return accounts_.size(); }

  static constexpr std::size_t kMaxFileBytes = 1u << 20;
  static constexpr std::size_t kMaxFieldBytes = 255;

 private:
  std::map<std::string, std::string> accounts_;  // lower-case id -> password
  std::optional<std::string> any_password_;
  std::map<std::string, std::string> locked_;  // lower-case id -> unlock page
};

std::string LowerAscii(std::string_view text);

}  // namespace zorbit::devserver
