/*
 * Keeps the times of the last kMaxPerWindow announcements in a ring. Allow measures the gap from
 * the newest of them and, once the ring is full, the window from the oldest.
 */
#include "filters/announcement_limiter.h"

#include <chrono>
#include <utility>

namespace zorbit {

AnnouncementLimiter::AnnouncementLimiter(std::function<std::int64_t()> now_ms)
    : now_ms_(std::move(now_ms)) {
  if (!now_ms_) {
    now_ms_ = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
  }
}

bool AnnouncementLimiter::Allow() {
  const std::int64_t now = now_ms_();
  if (count_ > 0) {
    // The newest time sits just before next_. For example, with posts at 0, 6000, 12000, 18000 and
    // 24000, a call at 30000 passes the gap check but falls within 60000 of the oldest, so it is
    // suppressed.
    const std::int64_t last = times_[(next_ + kMaxPerWindow - 1) % kMaxPerWindow];
    if (now < last) {
      count_ = 0;
      next_ = 0;
    } else if (now - last < kMinGapMs ||
               (count_ == kMaxPerWindow && now - times_[next_] < kWindowMs)) {
      ++suppressed_;
      return false;
    }
  }
  times_[next_] = now;
  next_ = (next_ + 1) % kMaxPerWindow;
  if (count_ < kMaxPerWindow) ++count_;
  return true;
}

}  // namespace zorbit
