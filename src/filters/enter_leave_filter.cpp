#include "filters/enter_leave_filter.h"

#include <algorithm>

#include "filters/filter_text.h"

namespace zorbit {
namespace {

bool Holds(const std::deque<std::string>& ids, std::string_view id) {
  return std::any_of(ids.begin(), ids.end(),
                     [&](const std::string& s) { return filters::EqualFolded(s, id); });
}

bool Pass(std::deque<std::string>& memory, std::string_view id, std::string_view own_id,
          bool ignored, int memorySize, std::string* report, std::string_view report_tail) {
  if (filters::EqualFolded(id, own_id)) return false;
  if (ignored) return true;
  if (Holds(memory, id)) {
    if (report) *report = std::string(id) + std::string(report_tail);
    return true;
  }
  memory.emplace_front(id);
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
  return Holds(enter_, id) && Holds(leave_, id);
}

void EnterLeaveMemory::Clear() {
  enter_.clear();
  leave_.clear();
}

}  // namespace zorbit
