/*
 * Keeps PM window entries in a vector in creation order, with hash maps from partner and from id
 * to the vector index. Every erase shifts indices, so Reindex rebuilds both maps. Open returns a
 * partner that is already registered, appends while below the cap, and otherwise rebinds the least
 * recently used hidden entry. PmIgnoreList stores ids lower-cased through PmLowerId.
 */
#include "presence/pm/pm_window_list.h"

#include <algorithm>

#include "presence/pm/pm_ids.h"

namespace zorbit {

// Clamped to at least 1, so a cap of 0 still allows one window.
PmWindowList::PmWindowList(std::size_t max_windows)
    : max_windows_(std::max<std::size_t>(1, max_windows)) {}

void PmWindowList::Reindex() {
  by_partner_.clear();
  by_id_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    by_partner_[entries_[i].partner] = i;
    by_id_[entries_[i].id] = i;
  }
}

const PmWindowEntry* PmWindowList::Find(std::string_view partner) const {
  const auto it = by_partner_.find(std::string(partner));
  // The pointer points into the vector, and Open may push_back while Open and Remove may erase, so
  // it must not be kept across those calls.
  return it == by_partner_.end() ? nullptr : &entries_[it->second];
}

const PmWindowEntry* PmWindowList::Get(PmWindowId id) const {
  const auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : &entries_[it->second];
}

PmWindowEntry* PmWindowList::Mutable(PmWindowId id) {
  const auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : &entries_[it->second];
}

bool PmWindowList::CanOpen() const {
  return entries_.size() < max_windows_ ||
         std::any_of(entries_.begin(), entries_.end(), [](const PmWindowEntry& e) { return e.hidden; });
}

std::optional<PmWindowList::Opened> PmWindowList::Open(std::string_view partner) {
  if (const PmWindowEntry* existing = Find(partner)) return Opened{existing->id, false, {}};
  if (entries_.size() < max_windows_) {
    // Ids only grow from next_id_ and are not given out again after Remove; lastUsed takes the
    // next clock tick.
    PmWindowEntry entry{next_id_++, std::string(partner), false, ++clock_};
    by_partner_[entry.partner] = entries_.size();
    by_id_[entry.id] = entries_.size();
    entries_.push_back(std::move(entry));
    return Opened{entries_.back().id, false, {}};
  }
  // Full: take over the least recently used hidden window.
  auto victim = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->hidden && (victim == entries_.end() || it->lastUsed < victim->lastUsed)) victim = it;
  }
  if (victim == entries_.end()) return std::nullopt;
  // The entry keeps its id but moves to the end; the erase shifts the indices of later entries,
  // hence the Reindex.
  PmWindowEntry entry = std::move(*victim);
  entries_.erase(victim);
  Opened opened{entry.id, true, std::move(entry.partner)};
  entry.partner = std::string(partner);
  entry.hidden = false;
  entry.lastUsed = ++clock_;
  entries_.push_back(std::move(entry));
  Reindex();
  return opened;
}

void PmWindowList::Touch(PmWindowId id) {
  if (PmWindowEntry* e = Mutable(id)) e->lastUsed = ++clock_;
}

void PmWindowList::SetHidden(PmWindowId id, bool hidden) {
  if (PmWindowEntry* e = Mutable(id)) e->hidden = hidden;
}

void PmWindowList::Remove(PmWindowId id) {
  const auto it = by_id_.find(id);
  if (it == by_id_.end()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
  Reindex();
}

bool PmIgnoreList::Add(std::string_view id) {
  // An empty id is refused. Other ids are compared lower-cased, so "Bob" and "bob" are one entry.
  if (id.empty()) return false;
  return ids_.insert(PmLowerId(id)).second;
}

bool PmIgnoreList::Remove(std::string_view id) { return ids_.erase(PmLowerId(id)) > 0; }

bool PmIgnoreList::Contains(std::string_view id) const {
  return !ids_.empty() && ids_.count(PmLowerId(id)) > 0;
}

}  // namespace zorbit
