#pragma once
// A colour as red, green and blue bytes: the one colour type of the status
// bar, the chat display and the composer.
#include <cstdint>

namespace zorbit {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace zorbit
