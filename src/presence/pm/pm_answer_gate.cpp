/*
 * Limits automatic PM answers to one per sender and cooldown. TryAnswer first expires old answers,
 * then records the lower-cased id in a map and in a time-ordered deque; Expire walks the deque
 * from its front.
 */
#include "presence/pm/pm_answer_gate.h"

#include <chrono>

#include "presence/pm/pm_ids.h"

namespace zorbit {

std::int64_t PmSteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

PmAnswerGate::PmAnswerGate(PmMsClock clock, std::int64_t cooldown_ms, std::size_t max_tracked)
    : clock_(std::move(clock)), cooldown_ms_(cooldown_ms), max_tracked_(max_tracked) {}

void PmAnswerGate::Expire(std::int64_t now) {
  // Oldest first, so the loop stops at the first unexpired answer; with 30000 ms an answer at 1000
  // expires once now reaches 31000.
  while (!order_.empty() && now - order_.front().first >= cooldown_ms_) {
    const auto it = last_answer_.find(order_.front().second);
    // A later answer to the same id keeps its own, newer entry.
    if (it != last_answer_.end() && it->second == order_.front().first) last_answer_.erase(it);
    order_.pop_front();
  }
}

bool PmAnswerGate::TryAnswer(std::string_view id) {
  const std::int64_t now = clock_();
  Expire(now);
  std::string key = PmLowerId(id);
  if (last_answer_.count(key) != 0) return false;
  // A full table refuses new ids rather than evicting one; answered ids are refused by the check
  // above anyway.
  if (last_answer_.size() >= max_tracked_) return false;
  last_answer_.emplace(key, now);
  order_.emplace_back(now, std::move(key));
  return true;
}

std::size_t PmAnswerGate::tracked() {
  Expire(clock_());
  return last_answer_.size();
}

}  // namespace zorbit
