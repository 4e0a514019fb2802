#include "voice/voice_audio.h"

namespace zorbit {
namespace {

// Built without Qt Multimedia: there is never a sound card.
class NoVoiceAudio : public VoiceAudio {
 public:
  bool StartCapture(std::function<void(const VoiceSamples&)>, std::string* error) override {
    if (error) *error = "This build has no sound support (Qt Multimedia is missing)";
    return false;
  }
  void StopCapture() override {}
  bool StartPlayback(std::string* error) override { return StartCapture({}, error); }
  void Play(const VoiceSamples&) override {}
  void StopPlayback() override {}
};

}  // namespace

std::unique_ptr<VoiceAudio> MakeSystemVoiceAudio() { return std::make_unique<NoVoiceAudio>(); }

}  // namespace zorbit
