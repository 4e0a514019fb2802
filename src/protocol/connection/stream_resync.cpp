/*
 * Finds where a packet could begin: the magic followed by a zero byte, either complete within the
 * bytes or as a partial prefix at their end.
 */
#include "protocol/connection/stream_resync.h"

#include <algorithm>
#include <string>

namespace zorbit {

std::size_t FindResyncPoint(std::string_view bytes, std::string_view magic) {
  std::string pattern(magic);
  pattern.push_back('\0');
  const std::size_t whole = bytes.find(pattern);
  if (whole != std::string_view::npos) return whole;
  // A tail shorter than the pattern that starts it.
  const std::size_t longest = std::min(bytes.size(), pattern.size() - 1);
  for (std::size_t n = longest; n > 0; --n) {
    if (bytes.substr(bytes.size() - n) == std::string_view(pattern).substr(0, n))
      return bytes.size() - n;
  }
  return std::string_view::npos;
}

}  // namespace zorbit
