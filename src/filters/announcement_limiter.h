#pragma once
// A limit on the ignore announcements posted to the room. Every automatic
// ignore may post an emote, so a swarm of bots being ignored one after the
// other would make the client itself flood the room (and risk being booted
// for it). The limiter lets at most one announcement through per
// kMinGapMs and at most kMaxPerWindow per kWindowMs; the others are
// suppressed (the ignore itself still happens) and counted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace zorbit {

class AnnouncementLimiter {
 public:
  static constexpr std::int64_t kMinGapMs = 5000;
  static constexpr std::size_t kMaxPerWindow = 5;
  static constexpr std::int64_t kWindowMs = 60000;

  // `now_ms`: a monotonic clock in milliseconds; empty uses the steady clock.
  explicit AnnouncementLimiter(std::function<std::int64_t()> now_ms = {});

  // True when an announcement may be posted now (and counts it as posted);
  // false when it must be suppressed (counted in suppressed()). A clock
  // that went backwards forgets the earlier announcements rather than
  // staying closed until it catches up.
  bool Allow();

  std::size_t suppressed() const { return suppressed_; }
  // Sets the suppressed count back to 0 (after the caller has shown it).
  void ResetSuppressed() { suppressed_ = 0; }

 private:
  std::function<std::int64_t()> now_ms_;
  // The times of the last kMaxPerWindow announcements, oldest at `next_`
  // once the ring is full.
  std::array<std::int64_t, kMaxPerWindow> times_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  std::size_t suppressed_ = 0;
};

}  // namespace zorbit
