#pragma once
// `PmWindows`: the registry of PM windows by partner id, and
// `PmIgnoreList`. Widget-free: a window is named by a PmWindowId; the
// window owner keeps the widget for each id.
//
// Partners are looked up exactly (senders arrive lower-cased from the
// rules), through a hash map; the list keeps creation order. A closed
// window is only hidden and stays registered.
//
// The number of windows is capped (kDefaultMaxWindows). When the list is
// full, a new conversation takes over the slot of the least recently used
// hidden window: the slot keeps its id, is bound to the new partner and
// moves to the end of the creation order (the owner then resets that
// widget: caption, "To", "From", display). When every window is shown, no
// slot is taken from a conversation the user can see: the new conversation
// is refused (PmDelivery reports it to the filter log). So a flood of
// senders costs at most the cap in windows, whatever the rate limit is set
// to.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zorbit {

using PmWindowId = std::uint32_t;

struct PmWindowEntry {
  PmWindowId id = 0;
  std::string partner;  // the "To" box
  bool hidden = false;
  std::uint64_t lastUsed = 0;  // larger is more recent
};

class PmWindowList {
 public:
  static constexpr std::size_t kDefaultMaxWindows = 64;

  explicit PmWindowList(std::size_t max_windows = kDefaultMaxWindows);

  // The window whose partner equals `partner` exactly, or null.
  const PmWindowEntry* Find(std::string_view partner) const;
  const PmWindowEntry* Get(PmWindowId id) const;

  // A new window for `partner` could be registered now: the list is not
  // full, or one of its windows is hidden.
  bool CanOpen() const;

  struct Opened {
    PmWindowId id = 0;
    bool reused = false;          // a hidden window's slot was taken over
    std::string previousPartner;  // its partner before, when reused
  };
  // Registers a shown window for `partner` (which must not be registered
  // yet; an existing window is returned as it is). Nothing when the list is
  // full and no window is hidden.
  std::optional<Opened> Open(std::string_view partner);

  // The window got a message or the user's attention: most recently used.
  void Touch(PmWindowId id);
  // "Close" hides; a delivered message shows again.
  void SetHidden(PmWindowId id, bool hidden);
  // The owner destroyed the window.
  void Remove(PmWindowId id);

  // The windows, oldest first.
  const std::vector<PmWindowEntry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t maxWindows() const { return max_windows_; }

 private:
  PmWindowEntry* Mutable(PmWindowId id);
  void Reindex();

  std::size_t max_windows_;
  std::vector<PmWindowEntry> entries_;                         // creation order
  std::unordered_map<std::string, std::size_t> by_partner_;    // partner -> index
  std::unordered_map<PmWindowId, std::size_t> by_id_;          // id -> index
  PmWindowId next_id_ = 1;
  std::uint64_t clock_ = 0;
};

// Ids whose PMs are dropped without any answer ("PM Ignore"); for this run
// only, letter case ignored.
class PmIgnoreList {
 public:
  // False when the id was there already (or is empty).
  bool Add(std::string_view id);
  bool Remove(std::string_view id);
  bool Contains(std::string_view id) const;
  std::size_t size() const { return ids_.size(); }

 private:
  std::unordered_set<std::string> ids_;  // lower-cased
};

}  // namespace zorbit
