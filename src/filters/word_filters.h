#pragma once
// Word lists applied to chat text: the forbidden words of the spam filter,
// the client tags that get a user ignored, and the swear word filter of room
// lines and private messages. Letter case is ignored throughout (code page
// 1252 folding).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// The fixed swear word list, lower case.
inline constexpr std::array<std::string_view, 17> kSwearWords = {
    "biatch", "bitch",    "blowjob",   "cock",  "cunt", "dick",   "fuck",   "handjob", "nigga",
    "nigger", "pedofile", "pedophile", "phuck", "shat", "shit",   "wanker", "bollocks"};

// The first entry of the ","-separated list (trimmed; blank entries are
// skipped) that occurs in text, as written in the list; empty when none.
std::string FindForbiddenWord(std::string_view text, std::string_view list);
// Every such entry, in list order (the ignoring form reports each one).
std::vector<std::string> FindForbiddenWords(std::string_view text, std::string_view list);

// The first trimmed tag of the ","-separated list that equals the client
// name, both in lower case, as the lower-case tag; empty when none or when
// the client name is empty.
std::string MatchClientTag(std::string_view client_name, std::string_view tag_list);

// Every occurrence of every swear word, also inside longer words, becomes
// as many "*" as the word has characters. The words are applied in list
// order, each to the text the earlier ones left. True when anything changed.
bool SwearFilterRoom(std::string& text);

// The private-message form: when a swear word occurs, the text is split at
// every space and each piece that holds a swear word becomes as many "*" as
// the piece has characters; the pieces are joined with single spaces. The
// text unchanged when no swear word occurs.
std::string SwearFilterPm(std::string_view text);

}  // namespace zorbit
