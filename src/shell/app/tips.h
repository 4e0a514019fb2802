#pragma once
// The ten how-to tips of the "Tips" window.
#include <string>

namespace zorbit {

inline constexpr int kTipCount = 10;

// Tip 1..10; a number outside that range is clamped into it.
const char* TipText(int number);

}  // namespace zorbit
