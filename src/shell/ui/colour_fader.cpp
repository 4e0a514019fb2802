/*
 * Plays a fade one single-shot timer shot at a time: Start waits the first step's delay, each Step
 * applies that step's colour and then waits the next step's delay, and done fires after the last
 * step.
 */
#include "shell/ui/colour_fader.h"

namespace zorbit {

ColourFader::ColourFader(std::vector<FadeStep> steps, std::function<void(std::uint32_t)> apply,
                         const std::atomic<bool>* closing, QObject* parent)
    : QObject(parent), steps_(std::move(steps)), apply_(std::move(apply)), closing_(closing) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &ColourFader::Step);
}

void ColourFader::Start() {
  if (steps_.empty()) {
    emit done();
    return;
  }
  timer_.start(steps_.front().delay_ms);
}

void ColourFader::Step() {
  if (closing_ && closing_->load()) {
    // Marks every step as used so finished() reports true.
    next_ = steps_.size();
    emit done();
    return;
  }
  apply_(steps_[next_].colour);
  ++next_;
  if (next_ >= steps_.size()) {
    emit done();
    return;
  }
  timer_.start(steps_[next_].delay_ms);
}

}  // namespace zorbit

#include "moc_colour_fader.cpp"
