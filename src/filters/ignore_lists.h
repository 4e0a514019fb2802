#pragma once
// The ignore list and the never-ignore list: who is silenced, who may never
// be, and the merge of an imported list. Only the lists live here; moving a
// user between the room's lists, the ignore sound and posting the
// announcement belong to the filters subsystem, which asks
// IgnoreAnnouncementTemplate what to post and expands it with ExpandEmote.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/filter_options.h"
#include "state/lists_model.h"

namespace zorbit {

enum class IgnoreResult {
  kAdded,
  kEmpty,           // nothing left after trimming
  kOwnId,           // the own ID (letter case ignored)
  kAlreadyIgnored,
  kNeverIgnored,    // on the never-ignore list
};

struct MergeResult {
  std::size_t merged = 0;  // IDs added to the ignore list
  std::size_t listed = 0;  // IDs offered (the merge window's list)
};

// "Import Complete! Merged: " merged " Of a total of " listed " Users Into
// Zorbit! " (listed - merged) " Already Ignored!", or
// kMergeAlreadyCompleteText when nothing was added.
std::string MergeReportText(const MergeResult& result);
inline constexpr const char* kMergeAlreadyCompleteText =
    "Yahelite/Cheeta To Zorbit Merge Already Complete!";

class IgnoreLists {
 public:
  explicit IgnoreLists(ListsModel& lists) : lists_(lists) {}

  // Adds the trimmed `id` to the ignore list at its sorted place, unless it
  // is empty, the own ID, already ignored or never-ignored (checked in that
  // order). An empty `own_id` (not logged in) matches nothing.
  IgnoreResult Ignore(std::string_view id, std::string_view own_id);
  // Removes the trimmed `id`; false when it is empty or was not ignored.
  bool Unignore(std::string_view id);
  // Membership without regard to letter case.
  bool IsIgnored(std::string_view id) const;
  bool IsNeverIgnored(std::string_view id) const;
  // Adds the trimmed `id`; false when it is empty or already listed.
  bool AddNeverIgnore(std::string_view id);
  bool RemoveNeverIgnore(std::string_view id);

  // Ignores every ID of an imported list under the rules of Ignore (an
  // empty ID, the own ID and never-ignored IDs are not added). `listed` is
  // ids.size(); an ID repeated in the list counts once as merged. Runs in
  // O((n + m) log(n + m)) for n ignored and m imported IDs, so that a large
  // import does not shift the sorted list once per ID.
  MergeResult Merge(const std::vector<std::string>& ids, std::string_view own_id);

  std::size_t ignoredCount() const { return lists_.ignored.size(); }

 private:
  IgnoreResult Check(std::string_view trimmed, std::string_view own_id) const;

  ListsModel& lists_;
};

// The template to post when a user has just been ignored, or nothing:
// "Ignore Emote" must be on, `silent` off and the user in the room or among
// the recent leavers (`present`); an automatic ignore is announced only with
// "Display Auto Ignore Emote When Ignore Emotes Enabled" on, and its
// template gets " %AutoIgnore" appended.
std::optional<std::string> IgnoreAnnouncementTemplate(const FilterOptions& options, bool automatic,
                                                      bool silent, bool present);
// The template to post after an unignore, or nothing ("Unignore Emote" off).
std::optional<std::string> UnignoreAnnouncementTemplate(const FilterOptions& options);

}  // namespace zorbit
