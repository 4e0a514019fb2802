/*
 * Maps stored option numbers to usable values: flood levels clamped to 0..4, others replaced when
 * out of range.
 */
#include "filters/filter_options.h"

#include <algorithm>

namespace zorbit {

FloodLevel FloodLevelFromInt(int level) {
  return static_cast<FloodLevel>(std::clamp(level, 0, 4));
}

int OptionInRange(int value, int lo, int hi, int fallback) {
  return value >= lo && value <= hi ? value : fallback;
}

}  // namespace zorbit
