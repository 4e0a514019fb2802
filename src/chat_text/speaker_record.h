#pragma once

// What the markup decoder writes about the sender of a line. The room
// session implements SpeakerRecord on the sender's user record, and the
// avatar downloader implements AvatarRequests; tests record the calls.

#include <cstdint>
#include <string>

namespace zorbit {

// The user-record fields filled from a line's markup. Texts passed here are
// already cut to the record's 255 characters.
class SpeakerRecord {
 public:
  virtual ~SpeakerRecord() = default;
  virtual void SetLocalTime(double dateTime) = 0;  // days since 1899-12-30
  virtual void SetLineNumber(std::int32_t number) = 0;
  virtual void SetExtendedInfo(const std::string& text) = 0;
  virtual void SetChatClient(const std::string& name) = 0;
  virtual void SetAvatarName(const std::string& name) = 0;
  virtual void SetFadeTag(const std::string& tag) = 0;
  virtual void SetAltTag(const std::string& tag) = 0;
};

// A record that keeps nothing: for lines whose sender has no record to
// update (the own line's echo, benchmarks).
class DiscardingSpeakerRecord : public SpeakerRecord {
 public:
  void SetLocalTime(double) override {}
  void SetLineNumber(std::int32_t) override {}
  void SetExtendedInfo(const std::string&) override {}
  void SetChatClient(const std::string&) override {}
  void SetAvatarName(const std::string&) override {}
  void SetFadeTag(const std::string&) override {}
  void SetAltTag(const std::string&) override {}
};

enum class AvatarKind {
  Visagio,  // this client's own avatars
  Cheeta,   // avatars of the Cheeta Chat client
};

// Starts the download of an avatar picture when it is neither on disk nor
// marked as failed. Called only while avatars are switched on and only with
// a name that passes AvatarNameIsValid (Visagio names in lower case).
class AvatarRequests {
 public:
  virtual ~AvatarRequests() = default;
  virtual void RequestAvatar(AvatarKind kind, const std::string& name) = 0;
};

// Longest text a user-record field holds.
inline constexpr std::size_t kUserTextMax = 255;

}  // namespace zorbit
