#pragma once
// The pictures the program carries itself, for the most used codes of the
// default table, drawn at start-up and written into the pictures' folder
// (only where no picture of that name exists, so downloaded or hand-made
// pictures are never overwritten). The rest come from the smiley server.
#include <string>
#include <vector>

namespace zorbit {

// The picture names drawn by WriteBuiltinSmileys.
std::vector<std::string> BuiltinSmileyNames();

// Writes every built-in picture missing from `folder` (ending with "/").
// Returns how many were written.
int WriteBuiltinSmileys(const std::string& folder);

}  // namespace zorbit
