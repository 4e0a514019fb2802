/*
 * Builds the fixed English texts of the buddy features: status-bar alerts for buddies coming and
 * going, the buddy-request question, confirmations of adds, removals and custom names, and the
 * prefixes of buddy-server messages. Prompt captions and prompt texts are paired constants. Every
 * function pastes its ids in unchanged, with no escaping or trimming.
 */
#pragma once
// The texts of the buddy list, the buddy requests, the web edits, custom
// names and the away state.
#include <string>
#include <string_view>

namespace zorbit::buddy_text {

// Used by HandlePresence for a single buddy coming online; a presence list shows no such alert.
inline std::string CameOnline(std::string_view id) {
  return "Messenger buddy: " + std::string(id) + " Has just come on Messenger";
}
// Shown by HandleOffline for every service-2 packet.
inline std::string WentOffline(std::string_view id) {
  return "Messenger buddy: " + std::string(id) + " Has just gone offline in Messenger";
}
// "His or Her" keeps the question free of the requester's gender.
inline std::string RequestQuestion(std::string_view requester) {
  return "User " + std::string(requester) + " Has Requested That You Should Be His or Her Buddy, Do You Accept?";
}
inline std::string RequestSent(std::string_view id) {
  return "Request Sent For " + std::string(id) + " To be added as a friend!";
}
inline std::string Added(std::string_view id) { return "Buddy " + std::string(id) + " Added!"; }
// Two removal texts: this one names a chat buddy, Removed below a plain buddy.
inline std::string RemovedNow(std::string_view id) {
  return "Chat buddy: " + std::string(id) + " Has now been removed!";
}
inline std::string Removed(std::string_view id) { return "Buddy " + std::string(id) + " Removed!"; }
// The alias goes between double quotes as given; CustomName("ann", "bob") gives: User ID: ann Will
// now be called "bob".
inline std::string CustomName(std::string_view id, std::string_view alias) {
  return "User ID: " + std::string(id) + " Will now be called \"" + std::string(alias) + "\"";
}
// HandleCrvn appends the server's own text to these; the trailing space separates it.
inline constexpr const char* kServerSuccess = "Buddy Server Message, Success: ";
inline constexpr const char* kServerError = "Buddy Server Message, Error: ";

// Prompts: caption, then prompt text.
inline constexpr const char* kAddCaption = "Please enter a users ID for your friends list";
// Paired with kIdPrompt, as kAddCaption is.
inline constexpr const char* kDeleteCaption = "Please enter the user's ID to be removed from your friends list";
inline constexpr const char* kIdPrompt = "ID of username: ";
inline constexpr const char* kAllFriendsAddCaption = "Add Buddy";
inline constexpr const char* kAllFriendsAddPrompt = "Buddy to add: ";
// The group message caption; the prompt text ends with a space, followed by the users' ids.
inline constexpr const char* kGroupCaption = "Message To Send";
inline constexpr const char* kGroupPrompt = "Message To Send To Users ";
inline std::string CustomNameCaption(std::string_view id) {
  return "Assign Custom Name For " + std::string(id) + "?";
}
inline constexpr const char* kCustomNamePrompt = "Enter a name, for example \"bob\" or \"sweetie\"";

}  // namespace zorbit::buddy_text
