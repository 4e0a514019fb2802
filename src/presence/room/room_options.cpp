/*
 * Skips leading bytes up to the space, then reads a decimal int. For example, " 3000x" gives 3000,
 * "abc" or an out-of-range number gives 2200, and "-5" gives 1.
 */
#include "presence/room/room_options.h"

#include <charconv>

namespace zorbit {

int KnockIntervalFromText(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec != std::errc{} || end == text.data() + i) return 2200;
  return value < 1 ? 1 : value;
}

}  // namespace zorbit
