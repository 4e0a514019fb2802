#pragma once
// "Log User": which paragraphs of the chat display a user wrote. A
// paragraph that begins with a picture (the byte 0xC6 stands for it) and
// then a blank loses its first two characters; it is taken when the ID,
// ignoring case, equals its text up to the first ":", "*:", blank or "*".
// The taken paragraphs come back trimmed, empty ones left out.
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// The character a picture at the start of a display paragraph becomes.
inline constexpr char kPictureMark = '\xC6';

std::vector<std::string> UserLogLines(const std::vector<std::string>& paragraphs,
                                      std::string_view id);

}  // namespace zorbit
