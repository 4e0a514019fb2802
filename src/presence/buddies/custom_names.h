#pragma once
// `AssignCustomName` on the friends alias list (lines id "," alias, the
// first line of an id counts): the alias is lowered; the first line of the
// id (letter case ignored) is replaced, or a line is appended. Returns the
// lowered alias, or nothing when the id or the alias is empty (then the
// list is left as it was). A line break or comma in either would corrupt
// "FriendsAlias.txt", so ids with control bytes or commas are refused and
// control bytes are dropped from the alias.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

std::optional<std::string> AssignCustomName(std::vector<std::string>& alias_lines, std::string_view id,
                                            std::string_view alias);

}  // namespace zorbit
