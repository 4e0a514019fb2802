#pragma once
// The status words the bundled server puts in its YMSG replies.
#include <string_view>

namespace zorbit::devserver {

inline constexpr std::string_view kStatusOne{"\x00\x00\x00\x01", 4};
inline constexpr std::string_view kStatusRefused{"\xFF\xFF\xFF\xFF", 4};
// The session id of a reply sent outside any session.
inline constexpr std::string_view kNoSession{"\x00\x00\x00\x00", 4};

}  // namespace zorbit::devserver
