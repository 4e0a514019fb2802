#pragma once
// The per-sender cooldown of the automatic private-message answers (the
// stranger rejection, the disabled answer, their deflected forms, the
// typing replies and the PM-ignore notice).
//
// Without it two clients that both answer strangers automatically answer
// each other's answers for ever, and anyone can make the client send one
// answer per PM they send (a reflector). With it, an id gets at most one
// automatic answer per cooldown, whatever kind it is.
//
// Memory is bounded: ids answered within the cooldown are remembered (in
// the order they were answered, so expired ones are forgotten in
// amortised constant time); when kMaxTracked ids were answered within one
// cooldown, further ids get no automatic answer until the oldest expire.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zorbit {

// A monotonic clock in milliseconds. The default reads std::chrono's
// steady clock; tests inject their own.
using PmMsClock = std::function<std::int64_t()>;
std::int64_t PmSteadyMs();

class PmAnswerGate {
 public:
  static constexpr std::int64_t kCooldownMs = 30000;
  static constexpr std::size_t kMaxTracked = 4096;

  explicit PmAnswerGate(PmMsClock clock = &PmSteadyMs, std::int64_t cooldown_ms = kCooldownMs,
                        std::size_t max_tracked = kMaxTracked);

  // True when `id` (letter case ignored) may get an automatic answer now;
  // the answer is then counted. False within the cooldown of the last one,
  // and while the table of recent answers is full.
  bool TryAnswer(std::string_view id);

  // Ids answered within the cooldown (after forgetting the expired ones).
  std::size_t tracked();

 private:
  void Expire(std::int64_t now);

  PmMsClock clock_;
  std::int64_t cooldown_ms_;
  std::size_t max_tracked_;
  std::unordered_map<std::string, std::int64_t> last_answer_;  // lower-cased id -> time
  std::deque<std::pair<std::int64_t, std::string>> order_;     // answers, oldest first
};

}  // namespace zorbit
