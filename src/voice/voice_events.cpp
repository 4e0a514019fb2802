/*
 * Wires each VoiceControl signal that VoiceConference handles to the matching method, with
 * `context` as the receiver. Every handler runs in the context's thread, and the connections end
 * when the context is destroyed.
 */
#include "voice/voice_conference.h"
#include "voice/voice_control.h"

namespace zorbit {

// The lambdas hold the conference by reference, so it must outlive the context or the control.
// Calling this twice connects each handler twice.
void ConnectVoiceEvents(VoiceControl& c, VoiceConference& v, QObject* context) {
  QObject::connect(&c, &VoiceControl::onConferenceReady, context, [&v] { v.OnConferenceReady(); });
  QObject::connect(&c, &VoiceControl::onConferenceNotReady, context, [&v] { v.OnConferenceNotReady(); });
  QObject::connect(&c, &VoiceControl::onSystemDisconnect, context, [&v] { v.OnSystemDisconnect(); });
  QObject::connect(&c, &VoiceControl::onSystemConnectFailure, context,
                   [&v](std::int32_t code, const std::string& m) { v.OnSystemConnectFailure(code, m); });
  QObject::connect(&c, &VoiceControl::onAudioError, context,
                   [&v](std::int32_t code, const std::string& m) { v.OnAudioError(code, m); });
  QObject::connect(&c, &VoiceControl::onSourceEntry, context,
                   [&v](std::int32_t id, const std::string& n) { v.OnSourceEntry(id, n); });
  QObject::connect(&c, &VoiceControl::onSourceExit, context,
                   [&v](std::int32_t id, const std::string& n) { v.OnSourceExit(id, n); });
  QObject::connect(&c, &VoiceControl::onRemoteSourceOnAir, context,
                   [&v](std::int32_t id, const std::string& n) { v.OnRemoteSourceOnAir(id, n); });
  QObject::connect(&c, &VoiceControl::onRemoteSourceOffAir, context,
                   [&v](std::int32_t id, const std::string& n) { v.OnRemoteSourceOffAir(id, n); });
  QObject::connect(&c, &VoiceControl::onTransmitReport, context, [&v](int r, int t) { v.OnTransmitReport(r, t); });
  QObject::connect(&c, &VoiceControl::onSourceUnmuted, context,
                   [&v](std::int32_t n, const std::string& name) { v.OnSourceUnmuted(n, name); });
  QObject::connect(&c, &VoiceControl::onInputLevelChange, context, [&v](std::int16_t l) { v.OnInputLevelChange(l); });
  QObject::connect(&c, &VoiceControl::onOutputLevelChange, context,
                   [&v](std::int16_t l) { v.OnOutputLevelChange(l); });
  QObject::connect(&c, &VoiceControl::onLocalOffAir, context, [&v] { v.OnLocalOffAir(); });
}

}  // namespace zorbit
