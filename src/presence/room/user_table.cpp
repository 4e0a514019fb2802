/*
 * Keeps user records in fixed slots and a case-ignoring map from name to slot, and every change
 * updates both together. UserIndex finds or creates a record: a free slot first, then one freed by
 * evicting an absent user, else the untracked slot 0. The presence test, alias lines and clock are
 * set from outside. The table only points at the alias lines, so they must outlive their use.
 */
#include "presence/room/user_table.h"

#include "platform/file_case.h"

namespace zorbit {

bool UserTable::CaseLess::operator()(std::string_view a, std::string_view b) const {
  return CompareIgnoreCase(a, b) < 0;
}

UserTable::UserTable() : clock_(&NowAsDateTime) {}

// Matches the 255-character cut of the name field, so a longer name and its first 255 characters
// share one record.
std::string_view UserTable::Key(std::string_view name) {
  return name.substr(0, kUserFieldMax);
}

int UserTable::FindUser(std::string_view name) const {
  const std::string_view key = Key(name);
  if (key.empty()) return -1;
  const auto it = index_.find(key);
  return it == index_.end() ? -1 : it->second;
}

const TUserData2* UserTable::Find(std::string_view name) const {
  const int slot = FindUser(name);
  return slot < 0 ? nullptr : &slots_[static_cast<std::size_t>(slot)];
}

TUserData2* UserTable::Find(std::string_view name) {
  const int slot = FindUser(name);
  return slot < 0 ? nullptr : &slots_[static_cast<std::size_t>(slot)];
}

// Starts at 1 so slot 0 is never handed out as a real record; the lowest free slot wins.
int UserTable::FreeSlot() {
  for (int i = 1; i < kUserSlots; ++i)
    if (slots_[static_cast<std::size_t>(i)].IsFree()) return i;
  return -1;
}

int UserTable::EvictAbsent() {
  // Without a presence test nobody is evicted, and new users go untracked once the table is full.
  if (!present_) return -1;
  for (int i = 1; i < kUserSlots; ++i) {
    const std::string name = slots_[static_cast<std::size_t>(i)].name.str();
    if (!present_(name)) {
      FreeUser(name);
      return i;
    }
  }
  return -1;
}

int UserTable::UserIndex(std::string_view name) {
  const std::string_view key = Key(name);
  TUserData2& scratch = slots_[kUntrackedSlot];
  if (key.empty()) {
    scratch = TUserData2{};
    return kUntrackedSlot;
  }
  if (const auto it = index_.find(key); it != index_.end()) return it->second;

  int slot = FreeSlot();
  if (slot < 0) slot = EvictAbsent();
  // Read once so both times match; an empty clock gives 0.
  const double now = clock_ ? clock_() : 0.0;
  if (slot < 0) {
    // Full of present users: hand out the scratch record, not indexed.
    scratch = TUserData2{};
    scratch.name = key;
    scratch.joinedAt = scratch.lastPostAt = now;
    return kUntrackedSlot;
  }
  TUserData2& rec = slots_[static_cast<std::size_t>(slot)];
  rec = TUserData2{};
  rec.name = key;
  rec.joinedAt = rec.lastPostAt = now;
  rec.customName = AliasFor(key);
  // The index keeps its own copy of the key, which may view the caller's text.
  index_.emplace(std::string(key), slot);
  return slot;
}

void UserTable::FreeUser(std::string_view name) {
  const auto it = index_.find(Key(name));
  if (it == index_.end()) return;
  slots_[static_cast<std::size_t>(it->second)] = TUserData2{};
  index_.erase(it);
}

void UserTable::ClearUserTable() {
  index_.clear();
  for (TUserData2& rec : slots_) rec = TUserData2{};
}

std::string UserTable::AliasFor(std::string_view name) const {
  if (!alias_lines_) return {};
  for (const std::string& line : *alias_lines_) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    // The first matching line wins, and the alias is everything after the first comma, so
    // "abc,x,y" gives "x,y" for abc.
    if (EqualsIgnoreCase(std::string_view(line).substr(0, comma), name))
      return line.substr(comma + 1);
  }
  return {};
}

bool UserTable::Consistent() const {
  int named = 0;
  // Slot 0 is skipped because the scratch record may hold a name that is never indexed.
  for (int i = 1; i < kUserSlots; ++i)
    if (!slots_[static_cast<std::size_t>(i)].IsFree()) ++named;
  if (named != static_cast<int>(index_.size())) return false;
  for (const auto& [name, slot] : index_) {
    if (slot < 1 || slot >= kUserSlots) return false;
    if (!EqualsIgnoreCase(slots_[static_cast<std::size_t>(slot)].name.str(), name)) return false;
  }
  return true;
}

}  // namespace zorbit
