/*
 * Compares a typed unlock entry with the stored password byte for byte.
 */
#include "shell/app/screen_lock.h"

namespace zorbit {

bool LockAccepts(const std::string& entered, const std::string& password) {
  return entered == password;
}

}  // namespace zorbit
