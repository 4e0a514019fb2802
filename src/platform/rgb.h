#pragma once
// A colour as red, green and blue bytes: the one colour type of the status
// bar, the chat display and the composer, and the one conversion from and
// to the Windows colour numbers (0x00BBGGRR) that the settings files keep.
#include <cstdint>

namespace zorbit {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A Windows colour (0x00BBGGRR) as red, green, blue; the top byte is ignored.
constexpr Rgb RgbFromWindowsColour(std::uint32_t colour) {
  return Rgb{static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
             static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

constexpr std::uint32_t WindowsColourFromRgb(Rgb c) {
  return static_cast<std::uint32_t>(c.red) | (static_cast<std::uint32_t>(c.green) << 8) |
         (static_cast<std::uint32_t>(c.blue) << 16);
}

}  // namespace zorbit
