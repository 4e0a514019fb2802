#pragma once
// A PM ticker on a clock that only moves when told: the tests and the PM
// benchmark drive the send queue's pauses with it.
#include <cstdint>
#include <functional>
#include <utility>

#include "presence/pm/pm_answer_gate.h"
#include "presence/pm/pm_send_queue.h"

namespace zorbit::pm_test {

// Time in milliseconds that only moves when a test says so; the ticker
// fires its pending call when the time reaches it.
class FakeTime : public PmTicker {
 public:
  std::int64_t now = 1'000'000;

  PmMsClock Clock() {
    return [this] { return now; };
  }
  void CallAfter(int delay_ms, std::function<void()> fire) override {
    due_ = now + delay_ms;
    fire_ = std::move(fire);
  }
  void Cancel() override { fire_ = nullptr; }
  bool pending() const { return static_cast<bool>(fire_); }

  // Moves the time on by `ms`, firing every call that falls due on the way.
  void Advance(std::int64_t ms) {
    const std::int64_t end = now + ms;
    while (fire_ && due_ <= end) {
      now = due_;
      auto fire = std::move(fire_);
      fire_ = nullptr;
      fire();
    }
    now = end;
  }

 private:
  std::int64_t due_ = 0;
  std::function<void()> fire_;
};

}  // namespace zorbit::pm_test
