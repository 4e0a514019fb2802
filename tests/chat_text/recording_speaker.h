#pragma once

// Test doubles for what the decoder writes: a user record that keeps the
// fields it is given, and an avatar downloader that lists its requests.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chat_text/speaker_record.h"

namespace zorbit::testing {

class RecordingSpeaker : public SpeakerRecord {
 public:
  std::optional<double> localTime;
  std::optional<std::int32_t> lineNumber;
  std::optional<std::string> extendedInfo;
  std::optional<std::string> chatClient;
  std::optional<std::string> avatarName;
  std::optional<std::string> fadeTag;
  std::optional<std::string> altTag;
  int writes = 0;

  void SetLocalTime(double v) override { localTime = v, ++writes; }
  void SetLineNumber(std::int32_t v) override { lineNumber = v, ++writes; }
  void SetExtendedInfo(const std::string& v) override { extendedInfo = v, ++writes; }
  void SetChatClient(const std::string& v) override { chatClient = v, ++writes; }
  void SetAvatarName(const std::string& v) override { avatarName = v, ++writes; }
  void SetFadeTag(const std::string& v) override { fadeTag = v, ++writes; }
  void SetAltTag(const std::string& v) override { altTag = v, ++writes; }
};

class RecordingAvatars : public AvatarRequests {
 public:
  std::vector<std::pair<AvatarKind, std::string>> requests;
  void RequestAvatar(AvatarKind kind, const std::string& name) override {
    requests.emplace_back(kind, name);
  }
};

}  // namespace zorbit::testing
