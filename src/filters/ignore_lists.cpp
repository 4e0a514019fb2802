/*
 * Ignore-list edits, the merge of an imported list and the choice of announcement text, all
 * working on the ListsModel lists held by reference. Ignore, Merge and the never-ignore calls trim
 * their IDs first, and Ignore and Merge both go through Check, so a single ID and an imported one
 * are refused for the same reasons. Merge filters first, removes repeats and then rebuilds the
 * sorted list in one pass.
 */
#include "filters/ignore_lists.h"

#include <algorithm>
#include <iterator>

#include "chat_text/text_helpers.h"
#include "platform/file_case.h"

namespace zorbit {
namespace {

// Case-insensitive order shared by the sort and the merge, so both use the same sort as the ignore
// list.
bool LessIgnoreCase(const std::string& a, const std::string& b) {
  return CompareIgnoreCase(a, b) < 0;
}

}  // namespace

std::string MergeReportText(const MergeResult& result) {
  // Nothing added gives the fixed text, even when the list offered was empty.
  if (result.merged == 0) return kMergeAlreadyCompleteText;
  // The "Already Ignored" figure is listed minus merged, so it also counts empty IDs, the own ID,
  // never-ignored IDs and repeats within the import. For example, 10 offered and 7 merged gives 3.
  return "Import Complete! Merged: " + std::to_string(result.merged) + " Of a total of " +
         std::to_string(result.listed) + " Users Into Zorbit! " +
         std::to_string(result.listed - result.merged) + " Already Ignored!";
}

IgnoreResult IgnoreLists::Check(std::string_view trimmed, std::string_view own_id) const {
  if (trimmed.empty()) return IgnoreResult::kEmpty;
  if (!own_id.empty() && EqualsIgnoreCase(trimmed, own_id)) return IgnoreResult::kOwnId;
  if (lists_.ignored.Contains(trimmed)) return IgnoreResult::kAlreadyIgnored;
  if (lists_.neverIgnore.Contains(trimmed)) return IgnoreResult::kNeverIgnored;
  return IgnoreResult::kAdded;
}

IgnoreResult IgnoreLists::Ignore(std::string_view id, std::string_view own_id) {
  const std::string trimmed = TrimText(id);
  const IgnoreResult r = Check(trimmed, TrimText(own_id));
  // Only a kAdded result changes the list, so every other result leaves it untouched.
  if (r == IgnoreResult::kAdded) lists_.ignored.Add(trimmed);
  return r;
}

bool IgnoreLists::Unignore(std::string_view id) {
  const std::string trimmed = TrimText(id);
  return !trimmed.empty() && lists_.ignored.Remove(trimmed);
}

bool IgnoreLists::IsIgnored(std::string_view id) const { return lists_.ignored.Contains(id); }

bool IgnoreLists::IsNeverIgnored(std::string_view id) const {
  return lists_.neverIgnore.Contains(id);
}

bool IgnoreLists::AddNeverIgnore(std::string_view id) {
  const std::string trimmed = TrimText(id);
  return !trimmed.empty() && lists_.neverIgnore.Add(trimmed);
}

bool IgnoreLists::RemoveNeverIgnore(std::string_view id) {
  const std::string trimmed = TrimText(id);
  return !trimmed.empty() && lists_.neverIgnore.Remove(trimmed);
}

MergeResult IgnoreLists::Merge(const std::vector<std::string>& ids, std::string_view own_id) {
  MergeResult result;
  result.listed = ids.size();
  const std::string own = TrimText(own_id);

  std::vector<std::string> fresh;
  for (const std::string& id : ids) {
    std::string trimmed = TrimText(id);
    // Check reads the list as it was before the merge, so two spellings of one new ID both pass
    // here. The unique step below is what collapses them.
    if (Check(trimmed, own) == IgnoreResult::kAdded) fresh.push_back(std::move(trimmed));
  }
  // Of IDs repeated in the import (in any letter case) the first is kept.
  std::stable_sort(fresh.begin(), fresh.end(), LessIgnoreCase);
  // After the stable sort, case-equal IDs are adjacent and keep their import order, so unique
  // keeps the earliest one.
  fresh.erase(std::unique(fresh.begin(), fresh.end(),
                          [](const std::string& a, const std::string& b) {
                            return EqualsIgnoreCase(a, b);
                          }),
              fresh.end());
  result.merged = fresh.size();
  if (fresh.empty()) return result;

  // None of `fresh` is on the list, so merging the two sorted runs gives the
  // new list in order; SortedList then only appends.
  std::vector<std::string> all;
  all.reserve(lists_.ignored.size() + fresh.size());
  std::merge(lists_.ignored.lines().begin(), lists_.ignored.lines().end(),
             std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
             std::back_inserter(all), LessIgnoreCase);
  // The whole list is replaced at once rather than inserted into entry by entry.
  lists_.ignored = SortedList(all);
  return result;
}

std::optional<std::string> IgnoreAnnouncementTemplate(const FilterOptions& options, bool automatic,
                                                      bool silent, bool present) {
  // Any of these three conditions suppresses both manual and automatic announcements.
  if (!options.ignoreEmoteOn || silent || !present) return std::nullopt;
  if (!automatic) return options.ignoreEmoteText;
  if (!options.autoIgnoreEmote) return std::nullopt;
  return options.ignoreEmoteText + " %AutoIgnore";
}

std::optional<std::string> UnignoreAnnouncementTemplate(const FilterOptions& options) {
  if (!options.unignoreEmoteOn) return std::nullopt;
  return options.unignoreEmoteText;
}

}  // namespace zorbit
