#pragma once
// "Not found", as the standard library's searches report it, for the code
// that searches byte strings and views.
#include <cstddef>
#include <string_view>

namespace zorbit {

inline constexpr std::size_t npos = std::string_view::npos;

}  // namespace zorbit
