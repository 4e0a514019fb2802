#pragma once
// Runs a colour fade (one-way `TFadeWindow2`, two-way `TFadeWindow`) on
// the user-interface thread: a timer waits each step's delay and hands the
// colour to `apply`. The fade stops at once when `closing` becomes true.
#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/app/colour_schemes.h"

namespace zorbit {

class ColourFader : public QObject {
  Q_OBJECT
 public:
  ColourFader(std::vector<FadeStep> steps, std::function<void(std::uint32_t)> apply,
              const std::atomic<bool>* closing, QObject* parent);
  void Start();
  bool finished() const { return next_ >= steps_.size(); }

 signals:
  void done();

 private:
  void Step();

  std::vector<FadeStep> steps_;
  std::function<void(std::uint32_t)> apply_;
  const std::atomic<bool>* closing_;
  std::size_t next_ = 0;
  QTimer timer_;
};

}  // namespace zorbit
