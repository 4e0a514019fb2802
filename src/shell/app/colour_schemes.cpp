/*
 * Holds the nine menu colour schemes as a table and applies one to a ColourScheme array. It also
 * converts the 0x00BBGGRR values to RGB and builds the timed colour lists of the status-bar fades.
 * ApplyScheme copies one table row into entries 0..7 and records the index in entry 8. The fade
 * builders call FadeColour once per step, and the caller applies each FadeStep after its delay.
 */
#include "shell/app/colour_schemes.h"

#include <cmath>
#include <optional>

namespace zorbit {
namespace {

// Both sentinels are negative, so they cannot equal any 24-bit colour or kButtonFace held in the
// 64-bit slots.
constexpr std::int64_t kRandom = -1;  // a fresh random value
constexpr std::int64_t kKeep = -2;    // left as it was
constexpr std::int64_t kFace = kButtonFace;

struct SchemeRow {
  const char* caption;
  std::int64_t values[8];
};

// Row order is the scheme index used by the menu, and value i of a row goes to scheme entry i.
constexpr SchemeRow kSchemes[kSchemeCount] = {
    {"Default", {0x008000, 0x00FF00, 0xEEF7EE, 0xE1FFFF, 0xFFFFFF, kFace, 0x00FFFF, 0xFF0000}},
    {"A Touch of Blue", {0xFF0000, 0xFFFF00, 0xF3CDC5, 0xF8E1DC, 0xFFFFFF, kFace, 0x00FFFF, 0x00FF00}},
    {"Purple as Purple Does", {0x800080, 0xFF00FF, 0xFFCEFF, 0xFFE8FF, 0xFFFFFF, kFace, 0x00FFFF, 0xFF00FF}},
    {"Happy Happy!", {0x00FFFF, 0x0080FF, 0x0080FF, 0x00FFFF, 0xFFFFFF, kFace, 0xFFFF00, kKeep}},
    {"Moody", {0x808080, 0x000000, 0xAAAAAA, 0xDDDDDD, 0xFFFFFF, kFace, 0x008000, 0x808080}},
    {"Neon", {0xFF00FF, 0x00FF00, 0x46FF37, 0xFF0000, 0xFFFFFF, kFace, 0x0000FF, 0xFF00FF}},
    {"AfterDark", {0x808080, 0xC0C0C0, 0xC0C0C0, 0x800080, 0xFFFFFF, kFace, kKeep, 0x0000FF}},
    {"Random - At your own risk :P",
     {kRandom, kRandom, kRandom, kRandom, kRandom, kRandom, kKeep, kRandom}},
    {"Xmas Feel", {0x008000, 0x00FF00, 0x0000FF, 0x008000, 0xFFFFFF, kFace, 0x0000FF, 0xFF00FF}},
};

std::uint32_t Channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

const char* SchemeCaption(int index) {
  if (index < 0 || index >= kSchemeCount) return "";
  return kSchemes[index].caption;
}

void ApplyScheme(int index, ColourScheme& scheme,
                 const std::function<std::uint32_t(std::uint32_t)>& random_below) {
  if (index < 0 || index >= kSchemeCount) return;
  for (int i = 0; i < 8; ++i) {
    const std::int64_t v = kSchemes[index].values[i];
    // kKeep leaves the caller's current entry. The result of scheme 3, 6 or 7 therefore depends on
    // what was applied before.
    if (v == kKeep) continue;
    if (v == kRandom) {
      scheme[i] = random_below ? random_below(0xFFFFFF) % 0xFFFFFF : 0;
    } else {
      scheme[i] = static_cast<std::uint32_t>(v);
    }
  }
  scheme[8] = static_cast<std::uint32_t>(index);
}

std::uint32_t ToRgb(std::uint32_t c, std::uint32_t button_face_rgb) {
  if (c == kButtonFace) return button_face_rgb;
  // Swaps the low and third bytes and drops any top byte, so 0x123456 becomes 0x563412.
  return (Channel(c, 0) << 16) | (Channel(c, 8) << 8) | Channel(c, 16);
}

std::uint32_t FadeColour(std::uint32_t start, std::uint32_t target, int i, int steps) {
  // A non-positive step count returns the target at once, which also avoids a division by zero
  // below.
  if (steps <= 0) return target & 0xFFFFFF;
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const double s = Channel(start, shift);
    const double t = Channel(target, shift);
    // Per channel, for example start 170, target 0, steps 20 and i 10 give 170 + 10 * -170 / 20 =
    // 85.
    long v = std::lround(s + static_cast<double>(i) * (t - s) / steps);
    // Clamping keeps an i outside 0..steps from spilling into the next channel.
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    out |= static_cast<std::uint32_t>(v) << shift;
  }
  return out;
}

std::vector<FadeStep> OneWayFade(std::uint32_t start, std::uint32_t target, int steps) {
  std::vector<FadeStep> out;
  out.push_back({0, start & 0xFFFFFF});
  for (int i = 1; i <= steps; ++i) out.push_back({100, FadeColour(start, target, i, steps)});
  // With no steps the list is start then target, so the caller still ends on the target.
  if (steps <= 0) out.push_back({100, target & 0xFFFFFF});
  return out;
}

std::vector<FadeStep> TwoWayFade(int delay_ms, int steps, std::uint32_t target,
                                 std::uint32_t start) {
  std::vector<FadeStep> out;
  if (steps <= 0) return out;
  // Only the first colour waits delay_ms, and a negative delay becomes 0.
  const int first_delay = delay_ms > 0 ? delay_ms : 0;
  for (int i = 0; i <= steps; ++i)
    out.push_back({i == 0 ? first_delay : 50, FadeColour(start, target, i, steps)});
  // The way down starts at steps - 1 so the target appears once. With steps 2 the list is start,
  // middle, target, middle, start.
  for (int i = steps - 1; i >= 0; --i) out.push_back({50, FadeColour(start, target, i, steps)});
  return out;
}

}  // namespace zorbit
