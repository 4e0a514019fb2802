#pragma once
// The client names its files with fixed spellings, but this file system tells
// letter case apart while the files may have been made under another case
// (copied from Windows, or by hand). Reading finds a file under any case;
// writing uses one spelling.
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// ASCII letter case folding, as the profile and list code compares names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, ignoring ASCII letter case.
int CompareIgnoreCase(std::string_view a, std::string_view b);

// `folder` (ending with "/") + `relative` ("a/b.txt": one or more names
// separated by "/") as it exists on disk: each part is matched exactly first,
// then without regard to case. Returns an empty text when nothing matches.
// Names "." and ".." and empty parts never match, so the result stays inside
// `folder`.
std::string FindPathAnyCase(const std::string& folder, const std::string& relative);

// Every entry of `folder` whose name equals `name` ignoring case (exact
// spelling first). Used to clear other spellings after a write.
std::vector<std::string> FindAllSpellings(const std::string& folder, const std::string& name);

}  // namespace zorbit

#include "platform/atomic_file.h"

namespace zorbit {

// Writes `folder` + `name` atomically under exactly that spelling, then
// removes the files that spell the same name in another letter case, so that
// a later read cannot find a stale copy. Returns false when the write failed
// (nothing is removed then).
bool WriteFileOneSpelling(const std::string& folder, const std::string& name, std::string_view bytes,
                          FileAccess access = FileAccess::Normal);

}  // namespace zorbit
