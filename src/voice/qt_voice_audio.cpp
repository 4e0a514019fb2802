/*
 * Real sound through Qt Multimedia's default devices, mono 16-bit at kVoiceRate. StartCapture
 * opens the default input, gathers its bytes and hands each whole frame of kVoiceFrameSamples to
 * the callback. StartPlayback opens the default output, and Play writes each frame straight into
 * it. Each Start first stops the stream it replaces, and the destructor stops both.
 */
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>

#include "voice/voice_audio.h"
#include "voice/voice_wire.h"

namespace zorbit {
namespace {

QAudioFormat VoiceFormat() {
  QAudioFormat f;
  f.setSampleRate(kVoiceRate);
  f.setChannelCount(1);
  f.setSampleFormat(QAudioFormat::Int16);
  return f;
}

// The default input and output through Qt Multimedia, in push mode: the
// source's bytes are cut into whole frames, frames are written to the sink
// as they come (the control's jitter buffer paces them).
class QtVoiceAudio : public VoiceAudio {
 public:
  bool StartCapture(std::function<void(const VoiceSamples&)> frame, std::string* error) override {
    StopCapture();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return Fail(error, "No microphone (audio input device) was found");
    if (!device.isFormatSupported(VoiceFormat()))
      return Fail(error, "The microphone does not take 16 kHz mono 16-bit sound");
    source_ = std::make_unique<QAudioSource>(device, VoiceFormat());
    // The buffer holds four frames: kVoiceFrameSamples samples of 2 bytes each, times 4.
    source_->setBufferSize(static_cast<qsizetype>(kVoiceFrameSamples * 2 * 4));
    QIODevice* io = source_->start();
    // On failure the source is dropped, so a later StopCapture has nothing left to stop.
    if (!io || source_->error() != QAudio::NoError) {
      source_.reset();
      return Fail(error, "The microphone could not be opened");
    }
    frame_ = std::move(frame);
    // The lambda uses io as its context object, so it is disconnected once the source's device
    // object is destroyed.
    QObject::connect(io, &QIODevice::readyRead, io, [this, io] {
      pending_ += io->readAll();
      const qsizetype bytes = static_cast<qsizetype>(kVoiceFrameSamples * 2);
      // Bytes short of a frame wait in pending_ for the next readyRead. For example, with 2F bytes
      // per frame and 5F bytes pending, two frames go out and F bytes stay.
      while (pending_.size() >= bytes) {
        VoiceSamples samples(kVoiceFrameSamples);
        std::memcpy(samples.data(), pending_.constData(), static_cast<std::size_t>(bytes));
        pending_.remove(0, bytes);
        if (frame_) frame_(samples);
      }
    });
    return true;
  }
  void StopCapture() override {
    if (source_) source_->stop();
    source_.reset();
    // Clearing pending_ keeps a partial frame from a stopped capture out of the next one.
    pending_.clear();
  }
  bool StartPlayback(std::string* error) override {
    StopPlayback();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return Fail(error, "No loudspeaker (audio output device) was found");
    sink_ = std::make_unique<QAudioSink>(device, VoiceFormat());
    // out_ is the sink's push-mode device, and Play writes only while it is set.
    out_ = sink_->start();
    if (!out_) {
      sink_.reset();
      return Fail(error, "The loudspeaker could not be opened");
    }
    return true;
  }
  void Play(const VoiceSamples& frame) override {
    // Each int16 sample is two bytes. Frames go out as they arrive, and the caller's jitter buffer
    // does the pacing.
    if (out_) out_->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size() * 2));
  }
  void StopPlayback() override {
    if (sink_) sink_->stop();
    sink_.reset();
    // out_ is cleared together with the sink, so Play never writes to the device of a destroyed
    // sink.
    out_ = nullptr;
  }
  ~QtVoiceAudio() override {
    StopCapture();
    StopPlayback();
  }

 private:
  static bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
  }
  std::unique_ptr<QAudioSource> source_;
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* out_ = nullptr;
  QByteArray pending_;
  std::function<void(const VoiceSamples&)> frame_;
};

}  // namespace

std::unique_ptr<VoiceAudio> MakeSystemVoiceAudio() { return std::make_unique<QtVoiceAudio>(); }

}  // namespace zorbit
