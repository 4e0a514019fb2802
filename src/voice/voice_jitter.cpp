/*
 * Keeps one source's frames in a deque that Push trims to kMaxFrames and Pop drains one per tick
 * once kPrefill are queued.
 */
#include "voice/voice_jitter.h"

namespace zorbit {

void VoiceJitter::Push(VoiceSamples frame) {
  frames_.push_back(std::move(frame));
  while (frames_.size() > kMaxFrames) frames_.pop_front();
  if (frames_.size() >= kPrefill) playing_ = true;
}

std::optional<VoiceSamples> VoiceJitter::Pop() {
  if (!playing_ || frames_.empty()) {
    // An underrun disarms playback until Push refills to kPrefill.
    playing_ = false;
    return std::nullopt;
  }
  if (frames_.size() > kMaxStanding) frames_.pop_front();
  VoiceSamples f = std::move(frames_.front());
  frames_.pop_front();
  return f;
}

}  // namespace zorbit
