/*
 * Runs one voice session as an idle, connecting, joining, ready state machine over a TCP socket.
 * createAndJoinConference connects, OnConnected sends the join, and a kReady frame starts playback
 * and the 20 ms mixing timer. Incoming frames pass through the reader to Handle. Handle keeps the
 * source names, the per-source jitter buffers and the mute set that PlaybackTick mixes from. Every
 * exit from a session goes through Reset, and Lost wraps it to choose between the disconnect and
 * the connect-failure event.
 */
#include "voice/voice_control.h"

#include <algorithm>
#include <cmath>

#include "voice/tone_voice_audio.h"

namespace zorbit {
namespace {

constexpr int kConnectTimeoutMs = 10000;
constexpr std::int32_t kAudioErrorCode = 1;

// The input level in decibels below full scale, -85..0.
std::int16_t InputLevel(const VoiceSamples& frame) {
  // A peak of 0 returns the floor, since log10(0) has no finite value. The min keeps a magnitude
  // of 32768 from exceeding full scale. A peak of 3277 gives 20 * log10(0.1) = -20.
  const int peak = PeakOf(frame);
  if (peak == 0) return -85;
  const double db = 20.0 * std::log10(std::min(peak, 32767) / 32767.0);
  return static_cast<std::int16_t>(std::clamp(static_cast<int>(std::lround(db)), -85, 0));
}

// The output level, 0 (silence) down to -20 (full scale).
std::int16_t OutputLevel(const VoiceSamples& frame) {
  return static_cast<std::int16_t>(-std::lround(20.0 * std::min(PeakOf(frame), 32767) / 32767.0));
}

}  // namespace

VoiceControl::VoiceControl(std::unique_ptr<VoiceAudio> audio, QObject* parent)
    : QObject(parent), audio_(audio ? std::move(audio) : MakeSystemVoiceAudio()) {
  connect_timer_.setSingleShot(true);
  connect_timer_.setInterval(kConnectTimeoutMs);
  // A timeout that fires after kReady has arrived is ignored by the state check.
  connect(&connect_timer_, &QTimer::timeout, this, [this] {
    if (state_ != State::kConnecting && state_ != State::kJoining) return;
    Reset();
    emit onSystemConnectFailure(kTimedOut, "The voice server did not answer");
  });
  playback_timer_.setInterval(20);
  playback_timer_.setTimerType(Qt::PreciseTimer);
  connect(&playback_timer_, &QTimer::timeout, this, &VoiceControl::PlaybackTick);
  connect(&socket_, &QTcpSocket::connected, this, &VoiceControl::OnConnected);
  connect(&socket_, &QTcpSocket::readyRead, this, &VoiceControl::OnReadable);
  connect(&socket_, &QTcpSocket::errorOccurred, this, &VoiceControl::OnSocketError);
  connect(&socket_, &QTcpSocket::disconnected, this, &VoiceControl::OnDisconnected);
}

VoiceControl::~VoiceControl() {
  // Detaching the socket's signals first keeps the abort in Reset from reaching OnDisconnected and
  // emitting events from a control that is being destroyed.
  socket_.disconnect(this);
  Reset();
}

void VoiceControl::SetAudio(std::unique_ptr<VoiceAudio> audio) {
  if (!audio) return;
  // Transmission stops first so the server gets kTalkStop. The new device starts playback only
  // when a conference is joined.
  stopTransmit();
  audio_->StopCapture();
  audio_->StopPlayback();
  audio_ = std::move(audio);
  if (state_ == State::kReady) playing_ = audio_->StartPlayback(nullptr);
}

void VoiceControl::createAndJoinConference() {
  Reset();
  std::string host = hostName_;
  std::uint16_t port = kDefaultVoicePort;
  if (const std::size_t colon = host.rfind(':'); colon != std::string::npos) {
    const std::string digits = host.substr(colon + 1);
    // Only one to five decimal digits are parsed, so stoi cannot overflow. "host:5002" gives 5002,
    // while "host:" or "host:99999" give port 0 and so the no-host failure. Without a colon the
    // default port is used.
    const int p = digits.size() <= 5 && !digits.empty() &&
                          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })
                      ? std::stoi(digits)
                      : 0;
    host.resize(colon);
    port = static_cast<std::uint16_t>(p > 0 && p < 65536 ? p : 0);
  }
  if (host.empty() || port == 0) {
    emit onSystemConnectFailure(kNoHost, "No voice server is set");
    return;
  }
  state_ = State::kConnecting;
  connect_timer_.start();
  socket_.connectToHost(QString::fromStdString(host), port);
}

void VoiceControl::leaveConference() {
  if (state_ == State::kReady || state_ == State::kJoining) {
    // kLeave is sent only when the server knows of the session. It is flushed before Reset aborts
    // the socket.
    Send(VoiceFrameWriter(VoiceMsg::kLeave).Finish());
    socket_.flush();
  }
  Reset();
}

void VoiceControl::startTransmit() {
  if (state_ != State::kReady || transmitting_) return;
  std::string error;
  if (!audio_->StartCapture([this](const VoiceSamples& f) { Captured(f); }, &error)) {
    emit onAudioError(kAudioErrorCode, error);
    return;
  }
  transmitting_ = true;
  Send(VoiceFrameWriter(VoiceMsg::kTalkStart).Finish());
  emit onLocalOnAir();
}

void VoiceControl::stopTransmit() {
  if (!transmitting_) return;
  audio_->StopCapture();
  transmitting_ = false;
  Send(VoiceFrameWriter(VoiceMsg::kTalkStop).Finish());
  emit onLocalOffAir();
}

void VoiceControl::muteSource(std::int32_t id, const std::string& name) {
  if (id == kNoVoiceSource || id == own_id_) return;
  muted_.insert(id);
  // Dropping the queue silences audio that is already buffered at once; muted_ then keeps new
  // frames out in Handle.
  jitter_.erase(id);
  Send(VoiceFrameWriter(VoiceMsg::kMute).Number(id).Text(name).Finish());
}

void VoiceControl::unmuteSource(std::int32_t id, const std::string& name) {
  if (id == kNoVoiceSource || id == own_id_) return;
  muted_.erase(id);
  Send(VoiceFrameWriter(VoiceMsg::kUnmute).Number(id).Text(name).Finish());
}

void VoiceControl::setPlaybackVolume(std::uint32_t levels) {
  // Bar value 10 packs 45055 in both halves, so the gain is 45055 / 65535 = 0.6875; 0xFFFF in
  // either half gives 1.0.
  const std::uint32_t louder = std::max(levels & 0xFFFFu, levels >> 16);
  gain_ = louder / 65535.0;
}

void VoiceControl::Send(const std::string& frame) {
  // Frames are dropped while idle and while still connecting, before the socket is up.
  if (state_ == State::kIdle || socket_.state() != QAbstractSocket::ConnectedState) return;
  socket_.write(frame.data(), static_cast<qint64>(frame.size()));
}

void VoiceControl::OnConnected() {
  if (state_ != State::kConnecting) return;
  state_ = State::kJoining;
  Send(VoiceFrameWriter(VoiceMsg::kJoin).Text(userName_).Text(confName_).Text(confKey_).Text(appInfo_).Finish());
}

void VoiceControl::OnReadable() {
  const QByteArray bytes = socket_.readAll();
  reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // The state is checked after each frame because Handle may call Reset. Reset also replaces
  // reader_, which discards the rest of the bytes.
  while (state_ != State::kIdle) {
    const std::optional<VoiceFrame> frame = reader_.Next();
    if (!frame) break;
    Handle(*frame);
  }
  if (reader_.broken()) Lost("The voice server sent a frame that is too long");
}

void VoiceControl::OnSocketError() {
  // After joining, the disconnect that follows reports the loss.
  if (state_ == State::kConnecting || state_ == State::kJoining) Lost(socket_.errorString().toStdString());
}

void VoiceControl::OnDisconnected() { Lost("The voice server closed the connection"); }

void VoiceControl::Lost(const std::string& why) {
  // The idle check makes this run once per session, even when an error and a disconnect both
  // arrive, and keeps Reset's own abort from raising an event.
  if (state_ == State::kIdle) return;
  const bool was_ready = state_ == State::kReady;
  Reset();
  if (was_ready)
    emit onSystemDisconnect();
  else
    emit onSystemConnectFailure(kCannotConnect, why);
}

void VoiceControl::Handle(const VoiceFrame& frame) {
  VoiceFieldReader r(frame.fields);
  switch (frame.type) {
    case VoiceMsg::kReady: {
      const auto id = r.Number();
      // Only honoured while joining. The id becomes own_id_, which mute and unmute then skip. If
      // StartPlayback fails, mixing and level events go on but nothing is played.
      if (!id || state_ != State::kJoining) return;
      own_id_ = *id;
      state_ = State::kReady;
      connect_timer_.stop();
      playing_ = audio_->StartPlayback(nullptr);
      playback_timer_.start();
      emit onConferenceReady();
      return;
    }
    case VoiceMsg::kRefused: {
      Reset();
      emit onConferenceNotReady();
      return;
    }
    case VoiceMsg::kEntry:
    case VoiceMsg::kExit:
    case VoiceMsg::kOnAir:
    case VoiceMsg::kOffAir: {
      const auto id = r.Number();
      const auto name = r.Text();
      if (!id || !name || state_ != State::kReady) return;
      if (frame.type == VoiceMsg::kEntry) {
        // At kMaxSources new ids are ignored, though a known id may still be renamed.
        if (sources_.size() >= kMaxSources && !sources_.count(*id)) return;
        sources_[*id] = *name;
        emit onSourceEntry(*id, *name);
      } else if (frame.type == VoiceMsg::kExit) {
        sources_.erase(*id);
        jitter_.erase(*id);
        muted_.erase(*id);
        emit onSourceExit(*id, *name);
      } else if (frame.type == VoiceMsg::kOnAir) {
        emit onRemoteSourceOnAir(*id, *name);
      } else {
        emit onRemoteSourceOffAir(*id, *name);
      }
      return;
    }
    case VoiceMsg::kAudioFrom: {
      const auto id = r.Number();
      // Audio counts only from entered, unmuted sources while ready. resize pads a short frame
      // with zeros and cuts a long one to kVoiceFrameSamples, so mixing can index every sample.
      if (!id || state_ != State::kReady || !sources_.count(*id) || muted_.count(*id)) return;
      VoiceSamples samples = r.Samples();
      if (samples.empty()) return;
      samples.resize(kVoiceFrameSamples, 0);
      jitter_[*id].Push(std::move(samples));
      return;
    }
    case VoiceMsg::kReport: {
      const auto receiving = r.Number();
      const auto total = r.Number();
      if (receiving && total) emit onTransmitReport(*receiving, *total);
      return;
    }
    case VoiceMsg::kUnmuted: {
      const auto n = r.Number();
      const auto name = r.Text();
      if (n && name) emit onSourceUnmuted(*n, *name);
      return;
    }
    default: return;  // unknown types are skipped
  }
}

void VoiceControl::Captured(const VoiceSamples& frame) {
  if (!transmitting_) return;
  emit onInputLevelChange(InputLevel(frame));
  Send(VoiceFrameWriter(VoiceMsg::kAudio).Samples(frame).Finish());
}

void VoiceControl::PlaybackTick() {
  // Summing in int avoids 16-bit overflow before the gain and the clamp.
  std::vector<int> mix(kVoiceFrameSamples, 0);
  bool any = false;
  for (auto it = jitter_.begin(); it != jitter_.end();) {
    if (std::optional<VoiceSamples> f = it->second.Pop()) {
      any = true;
      for (std::size_t i = 0; i < kVoiceFrameSamples; ++i) mix[i] += (*f)[i];
      ++it;
    } else {
      // A queue with nothing to give is removed only when it is empty; one that is still
      // prefilling stays.
      it = it->second.empty() ? jitter_.erase(it) : std::next(it);
    }
  }
  if (!any) return;
  VoiceSamples out(kVoiceFrameSamples);
  for (std::size_t i = 0; i < kVoiceFrameSamples; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(static_cast<int>(std::lround(mix[i] * gain_)), -32768, 32767));
  if (playing_) audio_->Play(out);
  emit onOutputLevelChange(OutputLevel(out));
}

void VoiceControl::Reset() {
  connect_timer_.stop();
  playback_timer_.stop();
  if (transmitting_) audio_->StopCapture();
  if (playing_) audio_->StopPlayback();
  transmitting_ = false;
  playing_ = false;
  // The state is idle before the abort, so the disconnected signal the abort may raise finds Lost
  // a no-op.
  state_ = State::kIdle;
  own_id_ = kNoVoiceSource;
  sources_.clear();
  jitter_.clear();
  muted_.clear();
  reader_ = VoiceFrameReader();
  if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.abort();
}

}  // namespace zorbit

#include "moc_voice_control.cpp"
