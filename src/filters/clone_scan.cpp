/*
 * Compares a user who comes into the room with other ids by case-folded similarity, and builds the
 * report texts. FindClone walks the list top first and stops at the first user above clonePercent.
 * The scan and warning texts share one format through CloneText, which cuts both names.
 * CloneFilterBlocks rules out an empty or identical previous id before scoring, and IdMatches
 * collects the list entries found in an id.
 */
#include "filters/clone_scan.h"

#include "filters/filter_text.h"
#include "filters/similarity.h"
#include "platform/text_search.h"

namespace zorbit {

std::optional<CloneMatch> FindClone(std::string_view newcomer,
                                    const std::vector<std::string>& users_in_list_order,
                                    int clonePercent) {
  // The newcomer is folded and counted once; `theirs` is refilled for each user rather than
  // rebuilt.
  const std::string lower = filters::LowerText(newcomer);
  const ByteCounts mine(lower);
  ByteCounts theirs;
  for (const std::string& user : users_in_list_order) {
    // Skipping the newcomer's own id, in any letter case, keeps it from matching itself.
    if (filters::EqualFolded(user, newcomer)) continue;
    theirs.Assign(filters::LowerText(user));
    double exact = 0;
    const int n = Similarity(mine, theirs, &exact);
    // The test is strict: with clonePercent 85, a score of 85 moves on and 86 returns.
    if (n > clonePercent) return CloneMatch{user, n, exact};
  }
  return std::nullopt;
}

namespace {

// substr clamps the count, so a name shorter than kCloneNameMax bytes is kept whole.
std::string Cut(std::string_view name) { return std::string(name.substr(0, kCloneNameMax)); }

std::string CloneText(std::string_view lead, std::string_view newcomer, const CloneMatch& m) {
  return std::string(lead) + Cut(newcomer) + " has an " + std::to_string(m.percent) +
         "% match against " + Cut(m.user);
}

}  // namespace

std::string CloneScanReport(std::string_view newcomer, const CloneMatch& m) {
  return CloneText("Possible Clone: ", newcomer, m);
}

std::string CloneWarningText(std::string_view newcomer, const CloneMatch& m) {
  return CloneText("Clone Warning: ", newcomer, m);
}

std::string CloneFilterReport(std::string_view previous, std::string_view id, int n, bool enter) {
  return " Clone Filter Enabled \"" + std::string(previous) + "\" Matched Against \"" +
         std::string(id) + " " + std::to_string(n) + "% Blocked Room " +
         (enter ? "Enter" : "Leave") + " Message";
}

bool CloneFilterBlocks(std::string_view previous, std::string_view id, int threshold, bool enter,
                       std::string* report) {
  // Both ids are trimmed before comparing, so " Bob" and "bob" count as the same id and never
  // block.
  if (markup::Trim(previous).empty() || filters::EqualFolded(markup::Trim(previous), markup::Trim(id)))
    return false;
  const int n = NameSimilarity(previous, id);
  if (n <= threshold) return false;
  if (report) *report = CloneFilterReport(previous, id, n, enter);
  return true;
}

std::vector<std::string> IdMatches(std::string_view id, std::string_view list) {
  std::vector<std::string> hits;
  const std::string lower = filters::LowerText(id);
  for (const std::string_view entry : filters::ListEntries(list))
    if (filters::ContainsBytes(lower, filters::LowerText(entry))) hits.emplace_back(entry);
  return hits;
}

}  // namespace zorbit
