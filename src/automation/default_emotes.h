#pragma once
// The Emotes window's built-in list (used while "emotes.txt" holds none).
#include <string>
#include <vector>

namespace zorbit {

std::vector<std::string> DefaultEmotes();

inline constexpr const char* kTaggedEmoteNotice = "This is a \"<username>\" tagged emote!";
inline constexpr const char* kEmoteExample = "Example Emote: Hey %s the time is %time and i have %ignored on ignore!";

// Whether an emote aims at a user ("<" or ">" in it).
inline bool IsTaggedEmote(const std::string& emote) {
  return emote.find_first_of("<>") != std::string::npos;
}

}  // namespace zorbit
