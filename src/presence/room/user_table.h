#pragma once
// The table of known users: 121 record slots, slot 0 never holding a user, so
// at most 120 users are known at once, with a sorted index of name to slot.
// Names are compared ignoring letter case.
//
// A full table. Records are created in the middle of other handlers, so
// creation never fails: when all 120 slots hold names, the record of a user
// no longer present (as told by the presence test, normally "in neither user
// list") is evicted, the lowest such slot first. When every known user is
// still present, the new user is not tracked: UserIndex returns slot 0, a
// scratch record wiped on every such hand-out, so writes to it are dropped
// and the real records stay intact.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "presence/room/user_record.h"

namespace zorbit {

inline constexpr int kUserSlots = 121;
inline constexpr int kUntrackedSlot = 0;

class UserTable {
 public:
  UserTable();

  // The slot of `name` (ignoring case), creating its record when absent;
  // kUntrackedSlot when the table is full and nobody can be evicted. A name
  // longer than a record holds is looked up by its first 255 characters; an
  // empty name is never tracked.
  int UserIndex(std::string_view name);
  // UserIndex, returning the record itself.
  TUserData2& Record(std::string_view name) { return slots_[UserIndex(name)]; }
  // The slot or -1; never creates.
  int FindUser(std::string_view name) const;
  // The record or nullptr; never creates.
  const TUserData2* Find(std::string_view name) const;
  TUserData2* Find(std::string_view name);
  // Removes the name from the index and zeroes its slot.
  void FreeUser(std::string_view name);
  // Empties the index and zeroes all slots.
  void ClearUserTable();
  // Every record's name-alert flag off (the user read the alerts).
  void ClearSaidMyName() {
    for (TUserData2& slot : slots_) slot.saidMyName = false;
  }

  const TUserData2& Slot(int slot) const { return slots_.at(static_cast<std::size_t>(slot)); }
  // Number of tracked users.
  int Count() const { return static_cast<int>(index_.size()); }

  // "FriendsAlias.txt" lines (id "," alias) read when a record is created.
  void SetAliasLines(const std::vector<std::string>* lines) { alias_lines_ = lines; }
  // Tells whether a user is still present; used to pick a record to evict.
  void SetPresenceTest(std::function<bool(std::string_view)> test) { present_ = std::move(test); }
  // Clock for joinedAt and lastPostAt (tests fix it).
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

  // The alias of `name` from the alias lines: of the lines whose part before
  // the first comma equals the name ignoring case, the first one's part after
  // that comma; empty when none.
  std::string AliasFor(std::string_view name) const;

  // Checks the table's invariants: every index entry names a slot from 1 to
  // 120 holding that name, every named slot is indexed once. For tests.
  bool Consistent() const;

 private:
  struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  static std::string_view Key(std::string_view name);
  int FreeSlot();
  int EvictAbsent();

  std::array<TUserData2, kUserSlots> slots_;
  std::map<std::string, int, CaseLess> index_;
  const std::vector<std::string>* alias_lines_ = nullptr;
  std::function<bool(std::string_view)> present_;
  std::function<double()> clock_;
};

}  // namespace zorbit
