#pragma once
// How the composer reaches the rest of the client. The main window
// implements the sender over the connection's SendPacket and the room
// session, the echo over the chat display, the log and the URL list; the
// hooks stand for subsystems built elsewhere and do nothing until they are
// overridden. Tests implement all three with recorders.
#include <string>

#include "chat_text/composer/chat_line_composer.h"
#include "chat_text/composer/text_transforms.h"
#include "protocol/packet_builders.h"

namespace zorbit {

class ChatPacketSender {
 public:
  virtual ~ChatPacketSender() = default;
  // The mode, OwnId and SessionId the builders need, as they are now.
  virtual PacketContext Context() const = 0;
  // `CurrentRoom`: the room lines go to.
  virtual std::string CurrentRoom() const = 0;
  // The connection's one send path; counts and logs the packet.
  virtual void SendPacket(const std::string& packet) = 0;
};

class ComposerEcho {
 public:
  virtual ~ComposerEcho() = default;
  // Once per SendChatText: clear every user's name-alert flag and count the
  // sent line.
  virtual void OnChatTextSent() {}
  // Render the own line into the chat display (called once per piece, after
  // its packet went out).
  virtual void EchoOwnLine(const OwnLineEcho& line) = 0;
  // "Auto Logging" is on: append the line to the day's log.
  virtual void LogOwnLine(const std::string& ownId, const std::string& text) = 0;
  // A web address in the own line goes to the top of the URL list.
  virtual void AddUrl(const std::string& /*url*/) {}
  // A message for the user (a refused send, a bad fade colour...).
  virtual void Notice(const std::string& message) = 0;
};

class ComposerHooks {
 public:
  virtual ~ComposerHooks() = default;
  // The command interpreter: the text still to be sent (empty when the line
  // was a command). Until it exists every line comes back unchanged.
  virtual std::string RunCommand(const std::string& line) { return line; }
  // Enter while marked away: send "is back" and clear the away mark.
  virtual void ReturnFromAway() {}
  // The phrase rewrite of the automatic replies, when it is active.
  virtual std::string RewritePhrase(const std::string& text) { return text; }
  // Values of the placeholders (%time is filled in by the composer).
  virtual int IgnoredCount() { return 0; }
  virtual int UsersInRoom() { return 0; }
  // Enter: empty the "Users who said your ID" list.
  virtual void ClearWhoSaidYourId() {}
  // "Smart Autocomplete": the friendly short name of an ID.
  virtual std::string GreetingName(const std::string& id) { return id; }
};

}  // namespace zorbit
