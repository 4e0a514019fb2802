#pragma once
// How long the event loop goes without getting control, two ways: a 1 ms
// precise heartbeat timer records the time between its firings (while the
// loop is free the gaps are about 1 ms; a handler that holds the thread
// shows up as a gap as long as it ran), and Turn() runs one pass of the
// event loop and records how long it took.
#include <QCoreApplication>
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
    turns_.clear();
    clock_.start();
    last_ = 0;
    beat_.start();
  }
  void Stop() { beat_.stop(); }
  void Turn() {
    const std::int64_t from = clock_.nsecsElapsed();
    QCoreApplication::processEvents();
    turns_.push_back(clock_.nsecsElapsed() - from);
  }
  // The longest heartbeat gap and the gap 99 % of the gaps stay below, in
  // ms; the same for the passes of the event loop.
  double MaxMs() const { return Max(gaps_); }
  double P99Ms() const { return P99(gaps_); }
  double MaxTurnMs() const { return Max(turns_); }
  double P99TurnMs() const { return P99(turns_); }

 private:
  static double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }
  static double Max(const std::vector<std::int64_t>& v) {
    return v.empty() ? 0 : Ms(*std::max_element(v.begin(), v.end()));
  }
  static double P99(std::vector<std::int64_t> v) {
    if (v.empty()) return 0;
    const std::size_t at = v.size() * 99 / 100;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return Ms(v[at]);
  }
  QTimer beat_;
  QElapsedTimer clock_;
  std::int64_t last_ = 0;
  std::vector<std::int64_t> gaps_;
  std::vector<std::int64_t> turns_;
};
