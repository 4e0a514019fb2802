/*
 * Turns the user's voice actions into calls on a VoiceControlPort, and the control's events into
 * VoiceView updates. It keeps a voice user list and a name-to-source-id map that source entries
 * fill. ToggleVoice is the one place that joins and leaves. It reads the room through the
 * VoiceRoomQueries callbacks, checking each one is set, and takes the key and the room space from
 * the Exp Details boxes. Failure and disconnect events only clear the active flag, so the next
 * toggle joins afresh.
 */
#include "voice/voice_conference.h"

#include <algorithm>

#include "platform/file_case.h"
#include "presence/room/user_record.h"
#include "voice/voice_wire.h"

namespace zorbit {
namespace {


int Gauge(int value) { return std::clamp(value, 0, 100); }

}  // namespace

// The literal pieces are joined as they stand; ToggleVoice appends the own id to the result.
std::string VoiceAppInfoPrefix() {
  return std::string("ch(381)&l=") + "kbmfwhedc/j" + "&iu=us; T=z=" + "pHNN.BpHNN.Bdkwe7mTmTLJ" +
         "&ia=en&lib=yacscom(43)&u";
}

// Bar value v gives (v + 1) * 4096 - 1 in both 16-bit halves: 0 gives 4095, the initial 10 gives
// 45055 and 14 gives 61439. Values outside 0..kVolumeMax are clamped first.
std::uint32_t PlaybackVolumeOf(int bar_value) {
  const auto level = static_cast<std::uint32_t>((std::clamp(bar_value, 0, VoiceConference::kVolumeMax) + 1) * 4096 - 1);
  return level | (level << 16);
}

// Hours wrap at 24 and minutes at 60, so 90000 seconds reads as 1 Hours And 0 Minutes. Any time
// whose hour count mod 24 is 0 gives an empty string, and no message is shown.
std::string LongStayWarning(long long room_seconds) {
  const long long hours = (room_seconds / 3600) % 24;
  const long long minutes = (room_seconds / 60) % 60;
  if (hours < 1) return {};
  return "Due to a yahoo voice bug, over 50 minutes in a chat room prevents the use of Yahoo! Voice, you have "
         "been in: " +
         std::to_string(hours) + " Hours And " + std::to_string(minutes) +
         " Minutes - Attempting to launch voice anyway.... (p.s to FIX THIS, all you do is join another room and "
         "come back :)";
}

// Orders keys with CompareIgnoreCase, so source_ids_ finds a name through that comparison rather
// than by exact bytes.
bool VoiceConference::IgnoreCase::operator()(const std::string& a, const std::string& b) const {
  return CompareIgnoreCase(a, b) < 0;
}

VoiceConference::VoiceConference(VoiceControlPort& control, VoiceView& view, VoiceRoomQueries queries,
                                 std::string host_name)
    : control_(control), view_(view), q_(std::move(queries)), host_(std::move(host_name)) {}

std::string VoiceConference::ExpDetail(const std::string& box) const {
  const auto it = details_.find(box);
  return it == details_.end() ? std::string() : it->second;
}

std::int32_t VoiceConference::SourceIdOf(const std::string& name) const {
  const auto it = source_ids_.find(name);
  return it == source_ids_.end() ? kNoVoiceSource : it->second;
}

// The volume is pushed before either branch, so a rejoin plays at the current bar value. Leaving
// clears the local lists here because VoiceControl::leaveConference raises no event.
void VoiceConference::ToggleVoice() {
  control_.setPlaybackVolume(PlaybackVolumeOf(volume_));
  if (active_) {
    active_ = false;
    view_.SetTalkButtonsEnabled(false);
    users_.Clear();
    source_ids_.clear();
    control_.leaveConference();
    return;
  }
  const std::string warning = LongStayWarning(q_.roomSeconds ? q_.roomSeconds() : 0);
  if (!warning.empty()) view_.ShowMessage(warning);
  view_.SetStatusText("Logging into Voice Please Wait");
  active_ = true;
  users_.Clear();
  source_ids_.clear();
  const std::string own = q_.ownId ? q_.ownId() : std::string();
  const std::string room = q_.currentRoom ? q_.currentRoom() : std::string();
  control_.setUserName(own);
  control_.setHostName(host_);
  control_.setConfKey(ExpDetail("VCAUTH"));
  control_.setAppInfo(VoiceAppInfoPrefix() + own);
  // With room "Lobby" and room space "7" the name is "ch/Lobby::7"; unset boxes give empty parts.
  control_.setConfName("ch/" + room + "::" + ExpDetail("RMSPACE"));
  view_.SetTalkButtonsEnabled(true);
  control_.createAndJoinConference();
}

void VoiceConference::Leave() {
  if (active_) ToggleVoice();
}

void VoiceConference::LockClicked() {
  if (lock_caption_ == "Lock") {
    lock_caption_ = "UnLock";
    view_.SetLockCaption(lock_caption_);
    control_.startTransmit();
  } else {
    lock_caption_ = "Lock";
    view_.SetLockCaption(lock_caption_);
    control_.stopTransmit();
  }
}

void VoiceConference::SetVolume(int bar_value) {
  volume_ = std::clamp(bar_value, 0, kVolumeMax);
  control_.setPlaybackVolume(PlaybackVolumeOf(volume_));
}

void VoiceConference::VoiceIgnore(const std::string& name) {
  // Empty names and the own id (compared ignoring case) are not muted. An unknown name passes
  // kNoVoiceSource, which the real control drops.
  if (name.empty() || EqualsIgnoreCase(name, q_.ownId ? q_.ownId() : std::string())) return;
  control_.muteSource(SourceIdOf(name), name);
}

void VoiceConference::MuteIfActive(const std::string& name) {
  if (active_) control_.muteSource(SourceIdOf(name), name);
}

void VoiceConference::Unmute(const std::string& name) { control_.unmuteSource(SourceIdOf(name), name); }

void VoiceConference::TalkerLabelDoubleClicked() {
  // The source the label shows, so the name and the id are one person.
  control_.muteSource(talker_id_, talker_);
  view_.ChatLine(talker_ + ":  ignored from voice");
}

void VoiceConference::OnConferenceReady() {
  view_.SetStatusText("Voice Ready....");
  view_.RepaintUserList();
}

void VoiceConference::OnSystemDisconnect() {
  active_ = false;
  view_.SetStatusText("Voice Closed");
}

void VoiceConference::OnAudioError(std::int32_t, const std::string& message) {
  view_.SetStatusText("Unable To Login To Voice.. " + message);
  active_ = false;
}

void VoiceConference::OnSourceEntry(std::int32_t id, const std::string& name) {
  // Nothing happens for an empty name or one that Add does not accept. The id, the stored record
  // and an ignore mute are applied only when the user is newly added.
  if (name.empty() || !users_.Add(name)) return;
  source_ids_[name] = id;
  if (q_.storeSourceId) q_.storeSourceId(name, id);
  if (q_.isIgnored && q_.isIgnored(name)) control_.muteSource(id, name);
  view_.RepaintUser(name);
}

void VoiceConference::OnSourceExit(std::int32_t, const std::string& name) {
  if (!users_.Remove(name)) return;
  source_ids_.erase(name);
  view_.RepaintUser(name);
}

void VoiceConference::OnRemoteSourceOnAir(std::int32_t id, const std::string& name) {
  talker_ = name;
  talker_id_ = id;
  // Only going on air updates LastTalkerId; off-air events change the label but leave it.
  last_talker_id_ = id;
  view_.SetTalker(name);
}

void VoiceConference::OnRemoteSourceOffAir(std::int32_t id, const std::string& name) {
  talker_ = name;
  talker_id_ = id;
  view_.SetTalker(name);
  view_.SetOutputGauge(0);
}

void VoiceConference::OnTransmitReport(int receiving, int total) {
  view_.SetListeners(std::to_string(receiving) + " / " + std::to_string(total));
}

void VoiceConference::OnSourceUnmuted(std::int32_t, const std::string& name) {
  view_.SetStatusText("Voice Report: " + name + " Has removed you from voice ignore");
}

// Input levels of -85..0 dB shift to 0..85, e.g. -20 dB shows 65.
void VoiceConference::OnInputLevelChange(std::int16_t level) { view_.SetInputGauge(Gauge(level + 85)); }

// Output levels of 0..-20 scale to 0..100, e.g. -10 shows 50.
void VoiceConference::OnOutputLevelChange(std::int16_t level) { view_.SetOutputGauge(Gauge(-5 * level)); }

}  // namespace zorbit
