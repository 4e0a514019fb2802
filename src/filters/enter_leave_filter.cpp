/*
 * Keeps two lower-case memories of recent ids, one for room entries and one for exits, and blocks
 * an id that comes again while still remembered. Enter and Leave share Pass and differ only in the
 * memory and the report tail; InBoth only reads.
 */
#include "filters/enter_leave_filter.h"

#include <algorithm>

#include "filters/filter_text.h"

namespace zorbit {
namespace {

// `lower_id`: the id in lower case, as the memories hold them.
bool Holds(const std::deque<std::string>& ids, std::string_view lower_id) {
  return std::find(ids.begin(), ids.end(), lower_id) != ids.end();
}

bool Pass(std::deque<std::string>& memory, std::string_view id, std::string_view own_id,
          bool ignored, int memorySize, std::string* report, std::string_view report_tail) {
  // The own id is tested first, so it is neither blocked nor stored even when `ignored` is set.
  if (filters::EqualFolded(id, own_id)) return false;
  if (ignored) return true;
  std::string lower = filters::LowerText(id);
  // A repeat is blocked but not moved to the front, so it leaves the memory at the same pace as if
  // it had not come again.
  if (Holds(memory, lower)) {
    if (report) *report = std::string(id) + std::string(report_tail);
    return true;
  }
  memory.push_front(std::move(lower));
  // A negative size counts as 0: the new id is pushed and removed at once. With memorySize 3 and
  // memory c,b,a, entering d gives d,c,b.
  const std::size_t keep = static_cast<std::size_t>(std::max(memorySize, 0));
  while (memory.size() > keep) memory.pop_back();
  return false;
}

}  // namespace

bool EnterLeaveMemory::Enter(std::string_view id, std::string_view own_id, bool ignored,
                             int memorySize, std::string* report) {
  return Pass(enter_, id, own_id, ignored, memorySize, report,
              ": Room Enter Message Blocked (possible spammer)...");
}

bool EnterLeaveMemory::Leave(std::string_view id, std::string_view own_id, bool ignored,
                             int memorySize, std::string* report) {
  return Pass(leave_, id, own_id, ignored, memorySize, report,
              ": Blocked Room Leave Message \"possible spammer...\"");
}

bool EnterLeaveMemory::InBoth(std::string_view id) const {
  const std::string lower = filters::LowerText(id);
  return Holds(enter_, lower) && Holds(leave_, lower);
}

void EnterLeaveMemory::Clear() {
  enter_.clear();
  leave_.clear();
}

}  // namespace zorbit
