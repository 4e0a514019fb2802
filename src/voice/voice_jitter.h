#pragma once
// One remote source's jitter buffer: frames wait until kPrefill of them
// are there, then one leaves per playback tick. When it runs dry it fills
// up again before playing on; beyond kMaxFrames the oldest is dropped, so
// a source that sends too fast never adds delay without bound.
#include <deque>
#include <optional>

#include "voice/voice_audio.h"

namespace zorbit {

class VoiceJitter {
 public:
  static constexpr std::size_t kPrefill = 2;
  static constexpr std::size_t kMaxFrames = 6;

  void Push(VoiceSamples frame);
  // The frame to play this tick, if any.
  std::optional<VoiceSamples> Pop();
  bool empty() const { return frames_.empty(); }

 private:
  std::deque<VoiceSamples> frames_;
  bool playing_ = false;
};

}  // namespace zorbit
