#pragma once
// The sound card as the voice control sees it: a capture side that hands
// over 20 ms frames of 16 kHz mono 16-bit samples, and a playback side that
// takes such frames. The control owns one; tests give it a tone source and
// a recording sink instead of the real devices.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorbit {

using VoiceSamples = std::vector<std::int16_t>;

class VoiceAudio {
 public:
  virtual ~VoiceAudio() = default;
  // Starts capturing; `frame` is called on the owner's thread for every
  // 20 ms frame. False with a reason a user can read when there is no
  // input device or it cannot be opened.
  virtual bool StartCapture(std::function<void(const VoiceSamples&)> frame, std::string* error) = 0;
  virtual void StopCapture() = 0;
  // Opens the output; false with a reason when there is none.
  virtual bool StartPlayback(std::string* error) = 0;
  // Plays one frame (already mixed and scaled by the volume).
  virtual void Play(const VoiceSamples& frame) = 0;
  virtual void StopPlayback() = 0;
};

// The real devices (Qt Multimedia), or a device that always reports that
// there is no sound card when the program is built without it.
std::unique_ptr<VoiceAudio> MakeSystemVoiceAudio();

}  // namespace zorbit
