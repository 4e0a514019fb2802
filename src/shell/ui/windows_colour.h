#pragma once
// Windows colour numbers (0x00BBGGRR, as the settings keep them) at the
// widget boundary. The system's "button face" colour reads as the window
// colour scheme's face.
#include <QColor>

#include <cstdint>

#include "platform/rgb.h"
#include "shell/app/colour_schemes.h"

namespace zorbit {

inline QColor QColorFromWindows(std::uint32_t windows_colour) {
  return QColor::fromRgb(ToRgb(windows_colour));
}

inline std::uint32_t WindowsColourOf(const QColor& c) {
  return WindowsColourFromRgb(Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                  static_cast<std::uint8_t>(c.blue())});
}

}  // namespace zorbit
