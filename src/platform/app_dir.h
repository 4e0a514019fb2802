#pragma once
// The program folder: every file the client reads or writes lives in it or
// one of its sub-folders.
#include <string>

namespace zorbit {

// The folder named by the environment variable ZORBIT_HOME when that is
// set and not empty; else, for an installed client (<prefix>/bin beside
// <prefix>/share/zorbit), "zorbit" in the user's data folder
// ($XDG_DATA_HOME or ~/.local/share), never the installation; else the
// folder of the executable (a client run from its build folder). Always
// ends with "/".
std::string AppDir();

// The rule above without ZORBIT_HOME, for an executable in `exe_folder`:
// an installed client (`exe_folder` is <prefix>/bin beside
// <prefix>/share/zorbit) gets "zorbit" in the user's data folder, made on
// first use; any other gets `exe_folder`. Ends with "/".
std::string DefaultProgramFolder(const std::string& exe_folder);

// `folder` ending with "/", or AppDir() when `folder` is empty: where the
// files of a caller that may name another program folder (tests) live.
std::string FolderOrAppDir(const std::string& folder);

// Overrides the folder for the rest of the process (tests); an empty text
// goes back to the rule above.
void SetAppDirForTesting(const std::string& dir);

}  // namespace zorbit
