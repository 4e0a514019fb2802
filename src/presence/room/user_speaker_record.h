#pragma once
// The markup decoder's write interface onto one user's record: what a line's
// client markers say about its sender goes into that sender's TUserData2.
#include <string>

#include "chat_text/speaker_record.h"
#include "presence/room/user_table.h"

namespace zorbit {

class UserSpeakerRecord : public SpeakerRecord {
 public:
  // Every write looks the sender up (creating the record when needed), so
  // the writer stays valid across table changes.
  UserSpeakerRecord(UserTable& table, std::string sender)
      : table_(table), sender_(std::move(sender)) {}

  void SetLocalTime(double dateTime) override { table_.Record(sender_).localTime = dateTime; }
  void SetLineNumber(std::int32_t number) override { table_.Record(sender_).lineNumber = number; }
  void SetExtendedInfo(const std::string& text) override {
    table_.Record(sender_).extendedInfo = text;
  }
  void SetChatClient(const std::string& name) override { table_.Record(sender_).chatClient = name; }
  void SetAvatarName(const std::string& name) override { table_.Record(sender_).avatarName = name; }
  void SetFadeTag(const std::string& tag) override { table_.Record(sender_).fadeTag = tag; }
  void SetAltTag(const std::string& tag) override { table_.Record(sender_).altTag = tag; }

 private:
  UserTable& table_;
  std::string sender_;
};

}  // namespace zorbit
