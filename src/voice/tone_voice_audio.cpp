/*
 * A sound card with no hardware. A 20 ms timer calls Tick, which builds a frame of tone or silence
 * and hands it to the capture callback. Play stores each frame it gets with its arrival time,
 * keeping at most kMaxPlayed frames, and FirstLoud searches them.
 */
#include "voice/tone_voice_audio.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "voice/voice_wire.h"

namespace zorbit {

namespace {
// What a recording sink keeps at most (a minute of frames).
constexpr std::size_t kMaxPlayed = 3000;
}  // namespace

int PeakOf(const VoiceSamples& samples) {
  int peak = 0;
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

ToneVoiceAudio::ToneVoiceAudio() {
  // A precise timer keeps each tick close to the 20 ms a frame lasts.
  timer_.setInterval(20);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

ToneVoiceAudio::~ToneVoiceAudio() = default;

void ToneVoiceAudio::SetTone(int hz, std::int16_t amplitude) {
  // Only a switch from silence to sound moves toneStarted. Changing the pitch or level while
  // sounding keeps it.
  if (amplitude_ == 0 && amplitude != 0) tone_started_ = Clock::now();
  hz_ = hz;
  amplitude_ = amplitude;
}

const ToneVoiceAudio::Played* ToneVoiceAudio::FirstLoud(Clock::time_point since, int threshold) const {
  for (const Played& p : played_)
    if (p.at >= since && PeakOf(p.samples) >= threshold) return &p;
  return nullptr;
}

bool ToneVoiceAudio::StartCapture(std::function<void(const VoiceSamples&)> frame, std::string* error) {
  if (no_input_) {
    if (error) *error = "No microphone (audio input device) was found";
    return false;
  }
  frame_ = std::move(frame);
  timer_.start();
  return true;
}

void ToneVoiceAudio::StopCapture() {
  timer_.stop();
  frame_ = nullptr;
}

bool ToneVoiceAudio::StartPlayback(std::string*) { return true; }

void ToneVoiceAudio::Play(const VoiceSamples& frame) {
  // At 3000 frames the oldest 1500 are dropped at once, so FirstLoud and played() no longer see
  // them.
  if (played_.size() >= kMaxPlayed) played_.erase(played_.begin(), played_.begin() + kMaxPlayed / 2);
  played_.push_back({Clock::now(), frame});
}

void ToneVoiceAudio::Tick() {
  VoiceSamples samples(kVoiceFrameSamples, 0);
  if (amplitude_ != 0 && hz_ > 0) {
    // The phase moves 2π·hz/kVoiceRate per sample and is wrapped with fmod, so the wave carries on
    // smoothly across frames. For example, hz = kVoiceRate/4 gives steps of π/2.
    const double step = 2 * std::numbers::pi * hz_ / kVoiceRate;
    for (std::int16_t& s : samples) {
      s = static_cast<std::int16_t>(amplitude_ * std::sin(phase_));
      phase_ = std::fmod(phase_ + step, 2 * std::numbers::pi);
    }
  }
  // Silent frames are still delivered, so capture keeps its 20 ms pace while the tone is off.
  if (frame_) frame_(samples);
}

}  // namespace zorbit
