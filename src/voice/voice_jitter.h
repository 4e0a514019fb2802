#pragma once
// One remote source's jitter buffer: frames wait until kPrefill of them
// are there, then one leaves per playback tick. When it runs dry it fills
// up again before playing on. A source whose clock runs a little faster
// than the playback tick would make the queue, and the delay, grow: beyond
// kMaxFrames the oldest frame is dropped, and a tick that finds more than
// kPrefill + 1 waiting skips the oldest, so the standing delay stays small.
#include <deque>
#include <optional>

#include "voice/voice_audio.h"

namespace zorbit {

class VoiceJitter {
 public:
  static constexpr std::size_t kPrefill = 2;
  static constexpr std::size_t kMaxFrames = 6;
  static constexpr std::size_t kMaxStanding = kPrefill + 1;

  void Push(VoiceSamples frame);
  // The frame to play this tick, if any.
  std::optional<VoiceSamples> Pop();
  bool empty() const { return frames_.empty(); }

 private:
  std::deque<VoiceSamples> frames_;
  bool playing_ = false;
};

}  // namespace zorbit
