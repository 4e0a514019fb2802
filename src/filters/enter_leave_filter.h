#pragma once
// The enter and leave memories: the ids of the last room entries and exits,
// newest first. An id that enters (leaves) again while still remembered has
// the message blocked as a possible spammer's.
#include <deque>
#include <string>
#include <string_view>

namespace zorbit {

class EnterLeaveMemory {
 public:
  // A room entry. The own id is never blocked nor remembered. An ignored
  // user is blocked without a report. An id already in the enter memory
  // (letter case ignored) is blocked with the report "<id>: Room Enter
  // Message Blocked (possible spammer)..."; any other id is put at the top
  // of the memory, which is then cut to `memorySize` ids. True: blocked.
  bool Enter(std::string_view id, std::string_view own_id, bool ignored, int memorySize,
             std::string* report);
  // The same for a room exit, with the leave memory and the report
  // "<id>: Blocked Room Leave Message "possible spammer..."".
  bool Leave(std::string_view id, std::string_view own_id, bool ignored, int memorySize,
             std::string* report);
  // In the enter and in the leave memory (nothing is reported or changed).
  bool InBoth(std::string_view id) const;
  void Clear();

  // The remembered ids in lower case, newest first.
  const std::deque<std::string>& enters() const { return enter_; }
  const std::deque<std::string>& leaves() const { return leave_; }

 private:
  std::deque<std::string> enter_;
  std::deque<std::string> leave_;
};

}  // namespace zorbit
