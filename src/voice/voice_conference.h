#pragma once
// The client's side of the room's voice conference: switching voice on and
// off (`ToggleVoice`), push-to-talk and the talk lock, the playback volume,
// voice ignore, and the reactions to the voice control's events, shown
// through a VoiceView. `VoiceActive`, `VoiceUsers` and `LastTalkerId` are
// kept here; the room's values come from the "Exp Details" boxes and the
// room queries. Widget-free: tests drive it with a fake control.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "state/sorted_list.h"
#include "voice/voice_ports.h"

namespace zorbit {

// What the conference reads from the room session and the filters.
struct VoiceRoomQueries {
  std::function<std::string()> ownId;
  std::function<std::string()> currentRoom;
  std::function<long long()> roomSeconds;
  std::function<bool(const std::string&)> isIgnored;
  // Writes the user's record's source id.
  std::function<void(const std::string&, std::int32_t)> storeSourceId;
};

// The application-information text the control is given, before the own id.
std::string VoiceAppInfoPrefix();
// The playback volume of the volume bar's value (0..14) for both channels.
std::uint32_t PlaybackVolumeOf(int bar_value);
// The long-stay warning for `room_seconds`, or empty when none is due.
std::string LongStayWarning(long long room_seconds);

class VoiceConference {
 public:
  static constexpr int kVolumeMax = 14;
  static constexpr int kVolumeInitial = 10;

  VoiceConference(VoiceControlPort& control, VoiceView& view, VoiceRoomQueries queries, std::string host_name);

  // --- The user's actions --------------------------------------------------
  void ToggleVoice();
  void TalkPressed() { control_.startTransmit(); }
  void TalkReleased() { control_.stopTransmit(); }
  void LockClicked();
  void SetVolume(int bar_value);
  // "Voice Ignore" of a user list or the chat display (not for the own id).
  void VoiceIgnore(const std::string& name);
  // Mutes a user being ignored, when voice is active.
  void MuteIfActive(const std::string& name);
  // Un-ignoring from the ignored-in-room list: unmute, active or not.
  void Unmute(const std::string& name);
  // Double click on the talker label.
  void TalkerLabelDoubleClicked();
  // Leaves the conference if it is active (shutdown, room change).
  void Leave();

  // --- The control's events ------------------------------------------------
  void OnConferenceReady();
  void OnConferenceNotReady() { active_ = false; }
  void OnSystemDisconnect();
  void OnSystemConnectFailure(std::int32_t, const std::string&) { active_ = false; }
  void OnAudioError(std::int32_t code, const std::string& message);
  void OnSourceEntry(std::int32_t id, const std::string& name);
  void OnSourceExit(std::int32_t id, const std::string& name);
  void OnRemoteSourceOnAir(std::int32_t id, const std::string& name);
  void OnRemoteSourceOffAir(std::int32_t id, const std::string& name);
  void OnTransmitReport(int receiving, int total);
  void OnSourceUnmuted(std::int32_t muting, const std::string& name);
  void OnInputLevelChange(std::int16_t level);
  void OnOutputLevelChange(std::int16_t level);
  void OnLocalOffAir() { view_.SetInputGauge(0); }

  // --- State ------------------------------------------------------------------
  bool VoiceActive() const { return active_; }
  const SortedList& VoiceUsers() const { return users_; }
  bool InVoice(const std::string& name) const { return users_.Contains(name); }
  std::int32_t LastTalkerId() const { return last_talker_id_; }
  // The source id a user entered with (kNoVoiceSource when unknown).
  std::int32_t SourceIdOf(const std::string& name) const;
  const std::string& talker() const { return talker_; }
  const std::string& lockCaption() const { return lock_caption_; }
  int volume() const { return volume_; }

  // The "Exp Details" boxes: "RMSPACE", "VCAUTH", "ConfRoom", "Yahoo! ID",
  // "Cookie", "Cam", "Protocol", "Key".
  void SetExpDetail(const std::string& box, const std::string& value) { details_[box] = value; }
  std::string ExpDetail(const std::string& box) const;
  const std::map<std::string, std::string>& expDetails() const { return details_; }
  void SetHostName(const std::string& host) { host_ = host; }

 private:
  VoiceControlPort& control_;
  VoiceView& view_;
  VoiceRoomQueries q_;
  std::string host_;
  bool active_ = false;
  SortedList users_;
  struct IgnoreCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::map<std::string, std::int32_t, IgnoreCase> source_ids_;  // name (any case) -> id
  std::int32_t last_talker_id_ = 0;
  std::string talker_;
  std::int32_t talker_id_ = -1;  // the source the talker label shows
  std::string lock_caption_ = "Unlock";
  int volume_ = kVolumeInitial;
  std::map<std::string, std::string> details_{{"Protocol", "V10"}};
};

}  // namespace zorbit
