#pragma once
// Clone detection for users who come into the room: the clone scan against
// the room list, the clone filter of room entry/exit messages, and the ids
// that are ignored on sight.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

struct CloneMatch {
  std::string user;    // the user of the room list the newcomer resembles
  int percent = 0;     // Similarity of the two ids in lower case
  double exact = 0;    // the same as a floating-point percentage
};

// The first user of the list (top first), other than the newcomer itself
// (letter case ignored), whose Similarity with the newcomer, both in lower
// case, is above clonePercent.
std::optional<CloneMatch> FindClone(std::string_view newcomer,
                                    const std::vector<std::string>& users_in_list_order,
                                    int clonePercent);

// Names in the clone messages are cut to this many characters.
inline constexpr std::size_t kCloneNameMax = 50;

// "Possible Clone: <newcomer> has an <n>% match against <user>"
std::string CloneScanReport(std::string_view newcomer, const CloneMatch& m);
// "Clone Warning: <newcomer> has an <n>% match against <user>", for the room.
std::string CloneWarningText(std::string_view newcomer, const CloneMatch& m);

// The clone filter's report for a blocked room entry (enter) or exit:
// " Clone Filter Enabled "<previous>" Matched Against "<id> <n>% Blocked
// Room Enter Message" (no double quote follows the id).
std::string CloneFilterReport(std::string_view previous, std::string_view id, int n, bool enter);

// The clone filter: NameSimilarity(previous, id) above threshold blocks,
// and *report gets the text above. An id is not a clone of itself (the
// option blocks clones "of another ID"), so the same id (letter case
// ignored) and an empty previous id never block.
bool CloneFilterBlocks(std::string_view previous, std::string_view id, int threshold, bool enter,
                       std::string* report);

// The trimmed, non-empty entries of the ","-separated list that occur in
// the id (letter case ignored), in list order.
std::vector<std::string> IdMatches(std::string_view id, std::string_view list);

}  // namespace zorbit
