// The maker's release key: only executables whose note it signed are
// installed.
#include "release_key.h"

#include "release_note.h"

namespace zorbitupdate {

std::string ReleasePublicKey() {
  return FromHex("9c4635e94b1592727b285824e5351c5d87fbdf87380b1a09b423488739957ac1").value_or(std::string());
}

}  // namespace zorbitupdate
