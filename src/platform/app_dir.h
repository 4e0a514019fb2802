#pragma once
// The program folder: every file the client reads or writes lives in it or
// one of its sub-folders.
#include <string>

namespace zorbit {

// The folder of the executable, or the folder named by the environment
// variable ZORBIT_HOME when that is set and not empty (tests and installs
// whose program folder is read-only use it). Always ends with "/".
std::string AppDir();

// `folder` ending with "/", or AppDir() when `folder` is empty: where the
// files of a caller that may name another program folder (tests) live.
std::string FolderOrAppDir(const std::string& folder);

// Overrides the folder for the rest of the process (tests); an empty text
// goes back to the rule above.
void SetAppDirForTesting(const std::string& dir);

}  // namespace zorbit
