#pragma once
// What the room session asks of subsystems built elsewhere (filters,
// greetings, the command interpreter, the composer, buddies, voice, profile
// pictures, the spy window). Each member does nothing, or answers "no", until
// its subsystem overrides it; the session already calls them at the right
// moment. The main window hands the session one object derived from this.
#include <cstdint>
#include <string>

namespace zorbit {

enum class RoomPostStyle {
  kNormal,   // with the user's own style and effects
  kPlain,    // without them
  kRedPlain  // red, without the user's effects (follow notices)
};

class RoomHooks {
 public:
  virtual ~RoomHooks() = default;

  // Filters: the smart enter/leave filters; true blocks the message.
  virtual bool SmartEnterFilterBlocks(const std::string& /*name*/) { return false; }
  virtual bool SmartLeaveFilterBlocks(const std::string& /*name*/) { return false; }
  // Similarity of two names in percent (clone comparison).
  virtual int NameSimilarity(const std::string& /*a*/, const std::string& /*b*/) { return 0; }
  // The clone scan run for every name put into a user list.
  virtual void CloneScan(const std::string& /*name*/) {}
  // Appends a reported text to the filter log.
  virtual void LogFiltered(const std::string& /*text*/) {}
  // Empties the filters' per-room buffers (a new room was entered).
  virtual void ClearRoomFilterBuffers() {}

  // Greetings: a name put in the main list (buddies get greeted).
  virtual void OnFriendEnters(const std::string& /*name*/) {}
  // "Chat Spy's Eye" user checklist.
  virtual void SpyEyeAdd(const std::string& /*name*/) {}
  virtual void SpyEyeRemove(const std::string& /*name*/) {}

  // Command interpreter: runs a command line, returns its remaining text
  // (the text to post; empty when nothing is to be posted).
  virtual std::string RunCommand(const std::string& /*line*/) { return {}; }
  // Text macros of posted lines.
  virtual std::string ExpandMacros(const std::string& text) { return text; }
  // Outgoing text transforms that are switched on ("Hackers Code", "Cool
  // Rovi Text", "Mirror your text").
  virtual std::string ApplyOutgoingTransforms(const std::string& text) { return text; }
  // Posts a line to the room (composer and send path).
  virtual void PostToRoom(const std::string& /*text*/, RoomPostStyle /*style*/) {}
  // Copies a colour tag to the own outgoing effect ("Clone Users Fade").
  virtual void UseOutgoingEffectTag(const std::string& /*tag*/) {}

  // Ignore lists: ignores a user (the user list's double click).
  virtual void IgnoreUser(const std::string& /*name*/) {}

  // Buddies: is this user on the buddy list (drawn with the buddy picture).
  virtual bool IsBuddy(const std::string& /*name*/) { return false; }

  // Voice conference.
  virtual bool VoiceActive() { return false; }
  // Switches voice off, waits, switches it on for the new room.
  virtual void RestartVoice(const std::string& /*room*/) {}
  virtual bool InVoice(const std::string& /*name*/) { return false; }
  // Mutes the user's voice source (the user is being ignored).
  virtual void VoiceMute(const std::string& /*name*/) {}

  // Profile pictures: fetch a joining user's profile when "Auto Retrieve"
  // is on (the hook checks the option).
  virtual void AutoRetrieveProfile(const std::string& /*name*/) {}
};

}  // namespace zorbit
