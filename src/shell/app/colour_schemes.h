#pragma once
// The nine colour schemes of the "Color Schemes" menu and the colour
// arithmetic of the status-bar fades. Colours are Windows colour values in
// the 0x00BBGGRR layout.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorbit {

// The button-face system colour.
inline constexpr std::uint32_t kButtonFace = 0x8000000F;

// `ColourScheme`: [0] status-bar background, [1] status-bar text, [2] user
// list background, [4] input-box background, [6] status-bar text of
// notices; [3], [5], [7] are kept but not read; [8] the scheme chosen last.
using ColourScheme = std::array<std::uint32_t, 9>;

inline constexpr int kSchemeCount = 9;
inline constexpr int kSchemeTouchOfBlue = 1;
inline constexpr int kSchemeRandom = 7;

// The menu caption of scheme 0..8 ("Default", "A Touch of Blue"...).
const char* SchemeCaption(int index);

// Sets the entries that scheme `index` defines and [8] := index; entries the
// scheme leaves unchanged keep their values. `random_below` gives a random
// integer in [0, bound) for the random scheme. An index outside 0..8 does
// nothing.
void ApplyScheme(int index, ColourScheme& scheme,
                 const std::function<std::uint32_t(std::uint32_t bound)>& random_below);

// Converts a 0x00BBGGRR value to 0xRRGGBB (what a widget palette takes);
// the button-face value maps to `button_face_rgb`.
std::uint32_t ToRgb(std::uint32_t windows_colour, std::uint32_t button_face_rgb = 0xEFEFEF);

// One colour of a fade: start + i * (target - start) / steps per channel,
// rounded to the nearest integer. Steps of 0 or less give the target.
std::uint32_t FadeColour(std::uint32_t start, std::uint32_t target, int i, int steps);

struct FadeStep {
  int delay_ms;           // wait before this colour is applied
  std::uint32_t colour;   // 0x00BBGGRR
};

// The one-way fade: the start colour at once, then `steps` colours 100 ms
// apart ending on the target.
std::vector<FadeStep> OneWayFade(std::uint32_t start, std::uint32_t target, int steps);
// The two-way fade: after `delay_ms`, up from start to target and back down
// to start with 50 ms steps.
std::vector<FadeStep> TwoWayFade(int delay_ms, int steps, std::uint32_t target,
                                 std::uint32_t start);

// The status-bar fade of start-up: from red 170, green 0, blue 0.
inline constexpr std::uint32_t kStartupFadeFrom = 0x0000AA;
inline constexpr int kStartupFadeSteps = 20;

}  // namespace zorbit
