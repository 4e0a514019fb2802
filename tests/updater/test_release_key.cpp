// The tests' copy of zorbitupdate trusts the throwaway key.
#include "release_key.h"
#include "release_note.h"
#include "test_signing_key.h"

namespace zorbitupdate {

std::string ReleasePublicKey() { return FromHex(zorbit::testing::kTestPublicKeyHex).value_or(std::string()); }

}  // namespace zorbitupdate
