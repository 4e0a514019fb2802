#pragma once
// The public key whose signatures the updater accepts (32 raw Ed25519
// bytes). The program links exactly one definition: release_key.cpp, the
// maker's key; the tests build a copy of the updater with a throwaway key.
#include <string>

namespace zorbitupdate {

std::string ReleasePublicKey();

}  // namespace zorbitupdate
