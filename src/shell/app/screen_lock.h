#pragma once
// The screen lock ("Lockout"): the main window stays disabled until the
// Yahoo password of the current login is typed in.
#include <string>

namespace zorbit {

inline constexpr const char* kLockWrongPassword = "Password Incorrect!";

// True when `entered` unlocks: exactly the password (letter case counts).
// An empty field therefore unlocks only when the stored password is empty.
bool LockAccepts(const std::string& entered, const std::string& password);

}  // namespace zorbit
