#pragma once
// The X11 part of the system hot keys (built when libxcb is present).
#include <xcb/xcb.h>

#include <cstdint>

namespace zorbit {

// The key code that produces `keysym` without modifiers on `connection`'s
// keyboard, or 0 when no key does.
std::uint8_t X11KeycodeOf(xcb_connection_t* connection, std::uint32_t keysym);

}  // namespace zorbit
