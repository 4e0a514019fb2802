#pragma once
// The voice conference control: the members and events the client uses,
// with real audio behind them. It speaks the framed voice protocol
// (voice_wire.h) over TCP to the voice service named by `hostName`
// ("host" or "host:port"), captures 20 ms frames while transmitting, and
// plays what the service forwards through a jitter buffer per source,
// mixed, at its own playback volume. Every event is raised on the thread
// that owns the control.
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "voice/voice_audio.h"
#include "voice/voice_jitter.h"
#include "voice/voice_ports.h"
#include "voice/voice_wire.h"

namespace zorbit {

inline constexpr std::uint16_t kDefaultVoicePort = 5001;

class VoiceControl : public QObject {
  Q_OBJECT
 public:
  // Reasons given with onSystemConnectFailure.
  static constexpr std::int32_t kNoHost = 1;
  static constexpr std::int32_t kCannotConnect = 2;
  static constexpr std::int32_t kTimedOut = 3;
  // Most sources a conference is followed with.
  static constexpr std::size_t kMaxSources = 5000;

  explicit VoiceControl(std::unique_ptr<VoiceAudio> audio = MakeSystemVoiceAudio(), QObject* parent = nullptr);
  ~VoiceControl() override;

  // Properties, read when joining.
  void setHostName(const std::string& v) { hostName_ = v; }
  void setUserName(const std::string& v) { userName_ = v; }
  void setConfName(const std::string& v) { confName_ = v; }
  void setConfKey(const std::string& v) { confKey_ = v; }
  void setAppInfo(const std::string& v) { appInfo_ = v; }
  const std::string& hostName() const { return hostName_; }
  const std::string& userName() const { return userName_; }
  const std::string& confName() const { return confName_; }
  const std::string& confKey() const { return confKey_; }
  const std::string& appInfo() const { return appInfo_; }

  // Joins with the properties set before; the outcome arrives as events.
  void createAndJoinConference();
  // Leaves at once; no reply is awaited and no event is raised.
  void leaveConference();
  void startTransmit();
  void stopTransmit();
  void muteSource(std::int32_t id, const std::string& name);
  void unmuteSource(std::int32_t id, const std::string& name);
  // The volume of the control's own output: the left level in the low 16
  // bits, the right in the high 16 bits (the louder one is used).
  void setPlaybackVolume(std::uint32_t levels);

  // The sound card (tests put a tone source and a recording sink here).
  void SetAudio(std::unique_ptr<VoiceAudio> audio);
  VoiceAudio& audio() { return *audio_; }
  bool joined() const { return state_ == State::kReady; }
  bool transmitting() const { return transmitting_; }
  std::int32_t ownSourceId() const { return own_id_; }
  void SetConnectTimeoutMs(int ms) { connect_timer_.setInterval(ms); }

 signals:
  void onConferenceReady();
  void onConferenceNotReady();
  void onSystemDisconnect();
  void onSystemConnectFailure(std::int32_t code, const std::string& message);
  void onAudioError(std::int32_t code, const std::string& message);
  void onSourceEntry(std::int32_t sourceId, const std::string& sourceName);
  void onSourceExit(std::int32_t sourceId, const std::string& sourceName);
  void onRemoteSourceOnAir(std::int32_t sourceId, const std::string& sourceName);
  void onRemoteSourceOffAir(std::int32_t sourceId, const std::string& sourceName);
  void onTransmitReport(int numReceiving, int numTotal);
  void onSourceUnmuted(std::int32_t numMuting, const std::string& sourceName);
  void onInputLevelChange(std::int16_t level);
  void onOutputLevelChange(std::int16_t level);
  void onLocalOnAir();
  void onLocalOffAir();

 private:
  enum class State { kIdle, kConnecting, kJoining, kReady };
  void Send(const std::string& frame);
  void OnConnected();
  void OnReadable();
  void OnSocketError();
  void OnDisconnected();
  // The connection is gone: a disconnect after joining, else a failure.
  void Lost(const std::string& why);
  void Handle(const VoiceFrame& frame);
  void Captured(const VoiceSamples& frame);
  void PlaybackTick();
  // Back to idle: socket closed, capture and playback stopped.
  void Reset();

  std::unique_ptr<VoiceAudio> audio_;
  std::string hostName_, userName_, confName_, confKey_, appInfo_;
  QTcpSocket socket_;
  VoiceFrameReader reader_;
  QTimer connect_timer_;
  QTimer playback_timer_;
  State state_ = State::kIdle;
  bool transmitting_ = false;
  bool playing_ = false;
  std::int32_t own_id_ = kNoVoiceSource;
  std::map<std::int32_t, std::string> sources_;
  std::map<std::int32_t, VoiceJitter> jitter_;
  std::set<std::int32_t> muted_;
  double gain_ = 1.0;
};

}  // namespace zorbit

namespace zorbit {

// The control as the client's voice logic drives it.
class VoiceControlAdapter : public VoiceControlPort {
 public:
  explicit VoiceControlAdapter(VoiceControl& c) : c_(c) {}
  void setHostName(const std::string& v) override { c_.setHostName(v); }
  void setUserName(const std::string& v) override { c_.setUserName(v); }
  void setConfName(const std::string& v) override { c_.setConfName(v); }
  void setConfKey(const std::string& v) override { c_.setConfKey(v); }
  void setAppInfo(const std::string& v) override { c_.setAppInfo(v); }
  void createAndJoinConference() override { c_.createAndJoinConference(); }
  void leaveConference() override { c_.leaveConference(); }
  void startTransmit() override { c_.startTransmit(); }
  void stopTransmit() override { c_.stopTransmit(); }
  void muteSource(std::int32_t id, const std::string& name) override { c_.muteSource(id, name); }
  void unmuteSource(std::int32_t id, const std::string& name) override { c_.unmuteSource(id, name); }
  void setPlaybackVolume(std::uint32_t levels) override { c_.setPlaybackVolume(levels); }

 private:
  VoiceControl& c_;
};

// Connects the control's events to the client's voice logic.
class VoiceConference;
void ConnectVoiceEvents(VoiceControl& control, VoiceConference& conference, QObject* context);

}  // namespace zorbit
