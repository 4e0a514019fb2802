#pragma once
// `EstimateCpuMhz`: counts processor time-stamp ticks over one second.
#include <chrono>
#include <string>

namespace zorbit {

inline constexpr const char* kCpuCheckNotice =
    "For Richedit Optimizations, a CPU check is needed (You will not be asked again to do this)";

// Busy-waits for `window` (one second normally) and returns the
// time-stamp-counter ticks per microsecond. Where the processor has no
// readable counter the result is 0.
long EstimateCpuMhz(std::chrono::milliseconds window = std::chrono::milliseconds(1000));

// "Your estimated CPU speed is: " + value + "Mhz".
std::string CpuSpeedText(long mhz);

}  // namespace zorbit
