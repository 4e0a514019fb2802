#pragma once
// A sound card without hardware: the capture side makes 20 ms frames on a
// timer, a sine tone while the tone is on and silence otherwise; the
// playback side records every frame it is given with the time it came.
// Tests and benchmarks put it into the voice control to hear what arrives.
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

#include "voice/voice_audio.h"

namespace zorbit {

class ToneVoiceAudio : public VoiceAudio {
 public:
  using Clock = std::chrono::steady_clock;
  struct Played {
    Clock::time_point at;
    VoiceSamples samples;
  };

  ToneVoiceAudio();
  ~ToneVoiceAudio() override;

  // A tone of `hz` at `amplitude` (silence at 0).
  void SetTone(int hz, std::int16_t amplitude);
  // The time the tone was last switched from silence to sound.
  Clock::time_point toneStarted() const { return tone_started_; }
  // With no input device capture fails like the real device does.
  void SetNoInputDevice(bool none) { no_input_ = none; }

  const std::vector<Played>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  // The first frame played at or after `since` whose peak reaches
  // `threshold`, or nullptr.
  const Played* FirstLoud(Clock::time_point since, int threshold) const;
  bool capturing() const { return timer_.isActive(); }

  bool StartCapture(std::function<void(const VoiceSamples&)> frame, std::string* error) override;
  void StopCapture() override;
  bool StartPlayback(std::string* error) override;
  void Play(const VoiceSamples& frame) override;
  void StopPlayback() override {}

 private:
  void Tick();

  QTimer timer_;
  std::function<void(const VoiceSamples&)> frame_;
  int hz_ = 0;
  std::int16_t amplitude_ = 0;
  double phase_ = 0;
  bool no_input_ = false;
  Clock::time_point tone_started_{};
  std::vector<Played> played_;
};

// The highest absolute sample (32768 for -32768).
int PeakOf(const VoiceSamples& samples);

}  // namespace zorbit
