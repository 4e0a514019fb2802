#pragma once
// What the client's voice logic drives and what it shows: the voice
// control's members (VoiceControlPort; the real control or a test's fake)
// and the voice bar, status bar and chat display (VoiceView).
#include <cstdint>
#include <string>

namespace zorbit {

class VoiceControlPort {
 public:
  virtual ~VoiceControlPort() = default;
  virtual void setHostName(const std::string& v) = 0;
  virtual void setUserName(const std::string& v) = 0;
  virtual void setConfName(const std::string& v) = 0;
  virtual void setConfKey(const std::string& v) = 0;
  virtual void setAppInfo(const std::string& v) = 0;
  virtual void createAndJoinConference() = 0;
  virtual void leaveConference() = 0;
  virtual void startTransmit() = 0;
  virtual void stopTransmit() = 0;
  virtual void muteSource(std::int32_t id, const std::string& name) = 0;
  virtual void unmuteSource(std::int32_t id, const std::string& name) = 0;
  // Both channels' levels in one value (left low, right high).
  virtual void setPlaybackVolume(std::uint32_t levels) = 0;
};

class VoiceView {
 public:
  virtual ~VoiceView() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  // The room user list is drawn again (voice pictures); one name or all.
  virtual void RepaintUserList() = 0;
  virtual void RepaintUser(const std::string& name) = 0;
  // The talk button and the voice-lock button.
  virtual void SetTalkButtonsEnabled(bool on) = 0;
  virtual void SetLockCaption(const std::string& caption) = 0;
  // Gauges, 0..100.
  virtual void SetInputGauge(int value) = 0;
  virtual void SetOutputGauge(int value) = 0;
  // The talker label (its tool bar follows its width).
  virtual void SetTalker(const std::string& name) = 0;
  virtual void SetListeners(const std::string& text) = 0;
  virtual void ChatLine(const std::string& text) = 0;
  // A message box with one OK button; returns when it is closed.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace zorbit
