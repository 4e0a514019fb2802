#pragma once
// How long the event loop goes without getting control: a 1 ms precise
// heartbeat timer records the time between its firings. While the loop is
// free the gaps are about 1 ms; a handler that holds the thread shows up as
// a gap as long as it ran.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <vector>

class LoopGaps {
 public:
  LoopGaps() {
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(1);
    QObject::connect(&beat_, &QTimer::timeout, [this] {
      const std::int64_t now = clock_.nsecsElapsed();
      gaps_.push_back(now - last_);
      last_ = now;
    });
  }
  void Start() {
    gaps_.clear();
    clock_.start();
    last_ = 0;
    beat_.start();
  }
  void Stop() { beat_.stop(); }
  // The longest gap and the gap 99 % of the gaps stay below, in ms.
  double MaxMs() const { return gaps_.empty() ? 0 : Ms(*std::max_element(gaps_.begin(), gaps_.end())); }
  double P99Ms() const {
    if (gaps_.empty()) return 0;
    std::vector<std::int64_t> sorted = gaps_;
    const std::size_t at = sorted.size() * 99 / 100;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    return Ms(sorted[at]);
  }

 private:
  static double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }
  QTimer beat_;
  QElapsedTimer clock_;
  std::int64_t last_ = 0;
  std::vector<std::int64_t> gaps_;
};
