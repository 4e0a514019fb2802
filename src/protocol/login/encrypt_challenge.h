#pragma once
// `EncryptChallenge`: the call into the login-encryption library
// "ymsgv12.dll" of the program folder. The library travels inside the
// client as the resource "ymsgv12" and is written out when the folder has
// no loadable copy. A loaded library is never unloaded.
#include <string>

namespace zorbit {

inline constexpr const char* kEncryptionLibraryFile = "ymsgv12.dll";
inline constexpr const char* kEncryptionExport = "YMSG12_Thornfield_Encrypt";

struct ChallengeResults {
  std::string result1;  // key 6 of the login response
  std::string result2;  // key 96
};

// Loads "ymsgv12.dll" from `folder` (ending with "/"; empty: AppDir()); when
// that fails, writes the built-in copy to that path and loads it again.
// Returns false when no library could be loaded.
bool LoadEncryptionLibrary(const std::string& folder = {});

// Loads the library as above and calls its export with id, password,
// challenge, two 80-byte result buffers and 1. Both results are empty when
// the library cannot be loaded or lacks the export.
ChallengeResults EncryptChallenge(const std::string& id, const std::string& password,
                                  const std::string& challenge, const std::string& folder = {});

// The bytes of the built-in library (empty if the resource is missing).
std::string BuiltInEncryptionLibrary();

}  // namespace zorbit
