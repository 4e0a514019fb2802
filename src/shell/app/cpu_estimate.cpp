/*
 * Estimates processor speed by counting time-stamp-counter ticks across a busy-waited steady_clock
 * window. It divides the count by the window in microseconds, giving ticks per microsecond, that
 * is MHz.
 */
#include "shell/app/cpu_estimate.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define ZORBIT_HAVE_TSC 1
#endif

namespace zorbit {
namespace {

unsigned long long ReadCounter() {
#ifdef ZORBIT_HAVE_TSC
  return __rdtsc();
#else
  return 0;
#endif
}

}  // namespace

long EstimateCpuMhz(std::chrono::milliseconds window) {
  using Clock = std::chrono::steady_clock;
  if (window.count() <= 0) return 0;
  // Start on a fresh clock tick, as the tick-count based original did.
  const auto first = Clock::now();
  auto start = first;
  while ((start = Clock::now()) == first) {
  }
  const unsigned long long c0 = ReadCounter();
  while (Clock::now() - start < window) {
  }
  const unsigned long long c1 = ReadCounter();
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(window).count();
  // For the default 1000 ms the divisor is 1,000,000. Without a TSC both reads are 0, and so is
  // the result.
  return static_cast<long>((c1 - c0) / static_cast<unsigned long long>(us));
}

std::string CpuSpeedText(long mhz) {
  return "Your estimated CPU speed is: " + std::to_string(mhz) + "Mhz";
}

}  // namespace zorbit
