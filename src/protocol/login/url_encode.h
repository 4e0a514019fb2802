#pragma once
// `UrlEncode`: the form encoding of the web login's password. Letters,
// digits and $-_@.&+!*"'(),;/#?: stay as they are, a blank becomes "+", and
// every other byte becomes "%" and two upper-case hexadecimal digits.
#include <string>
#include <string_view>

namespace zorbit {

std::string UrlEncode(std::string_view text);

}  // namespace zorbit
