#include "protocol/packet_values.h"

#include <cstring>

namespace zorbit {
namespace {

bool IsPair(char first, char second, SeparatorSet set) {
  const auto a = static_cast<unsigned char>(first);
  const auto b = static_cast<unsigned char>(second);
  if (a == 0xC0 && b == 0x80) return true;
  return set == SeparatorSet::kCrvn && a == 0xEA && b == 0xAE;
}

bool MayHoldPair(std::string_view value, SeparatorSet set) {
  if (std::memchr(value.data(), 0xC0, value.size()) != nullptr) return true;
  return set == SeparatorSet::kCrvn &&
         std::memchr(value.data(), 0xEA, value.size()) != nullptr;
}

}  // namespace

void AppendSafeValue(std::string& out, std::string_view value,
                     SeparatorSet set) {
  if (value.empty()) return;
  if (!MayHoldPair(value, set)) {
    out.append(value);
    return;
  }
  // Stack-like: a byte that completes a pair with the byte written last
  // removes that byte, so pairs exposed by a removal are removed as well.
  // Only bytes of this value are ever removed.
  const std::size_t base = out.size();
  for (const char c : value) {
    if (out.size() > base && IsPair(out.back(), c, set)) {
      out.pop_back();
    } else {
      out.push_back(c);
    }
  }
}

std::string SafeValue(std::string_view value, SeparatorSet set) {
  std::string out;
  out.reserve(value.size());
  AppendSafeValue(out, value, set);
  return out;
}

}  // namespace zorbit
