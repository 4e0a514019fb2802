#pragma once
// E(code): the escape sequence of `code` ("1", "#ff0000", "l"...), the
// chat text tests' shorthand for building marked-up lines.
#include <string>
#include <string_view>

#include "chat_text/escape_codes.h"

namespace zorbit::testing {

inline std::string E(std::string_view code) { return EscapeCode(code); }

}  // namespace zorbit::testing
