#pragma once
// "User ID Check": asks the account web server whether a chat ID is still
// free. The request (the ID URL-encoded, no compressed answer asked for,
// the cookie without line ends) and the verdict on the answer. An empty
// or unreadable answer is a failure, never "taken".
#include <string>
#include <string_view>

#include "web/web_services.h"

namespace zorbit::web {

inline constexpr const char* kIdTaken = "The ID has been taken.";
inline constexpr const char* kIdFree = "The ID has not been created!";
inline constexpr const char* kIdIllegal = "Possible illegal Y!Chat ID, or yahoo is screwed, take ya pick :)";
inline constexpr const char* kIdNoAnswer = "Check failed: the server gave no usable answer.";

std::string IdCheckRequest(std::string_view id, const WebEndpoint& server, std::string_view cookie);

// The label text for the answer body `answer` to the check of `id` (as
// typed).
std::string IdCheckVerdict(std::string_view answer, std::string_view id);

}  // namespace zorbit::web
