/*
 * Splits a received CRVN payload into key-value views in one pass at construction and answers
 * lookups by scanning them in order. The pairs are string_views into the payload passed in, so
 * that buffer must outlive the CrvnPairs object. CrvnPacketField builds a temporary one over a
 * packet's payload for a single lookup, and the packet outlives that temporary.
 */
#include "protocol/crvn_pairs.h"

#include "protocol/crvn_codec.h"

namespace zorbit {

CrvnPairs::CrvnPairs(std::string_view payload) {
  // Every field starts after a separator; text before the first separator
  // belongs to no field.
  const std::size_t first = payload.find(kCrvnFieldSep);
  // A payload with no separator at all yields no pairs.
  if (first == std::string_view::npos) return;
  std::string_view rest = payload.substr(first + kCrvnFieldSep.size());
  // Reading stops after kMaxCrvnPairs pairs, and any later pairs are dropped.
  while (pairs_.size() < kMaxCrvnPairs) {
    const std::size_t key_end = rest.find(kCrvnFieldSep);
    if (key_end == std::string_view::npos) {
      // A key without a value reads as an empty value.
      if (!rest.empty()) pairs_.emplace_back(rest, std::string_view{});
      return;
    }
    const std::string_view key = rest.substr(0, key_end);
    rest.remove_prefix(key_end + kCrvnFieldSep.size());
    const std::size_t value_end = rest.find(kCrvnFieldSep);
    if (value_end == std::string_view::npos) {
      // The last value has no closing separator, so it runs to the end of the payload.
      pairs_.emplace_back(key, rest);
      return;
    }
    pairs_.emplace_back(key, rest.substr(0, value_end));
    rest.remove_prefix(value_end + kCrvnFieldSep.size());
  }
}

std::string CrvnPairs::Get(std::string_view key) const {
  // A linear scan in payload order, so with a repeated key the first pair wins. An empty value and
  // a missing key both give an empty string; Has tells them apart.
  for (const auto& [k, v] : pairs_)
    if (k == key) return std::string(v);
  return {};
}

bool CrvnPairs::Has(std::string_view key) const {
  for (const auto& [k, v] : pairs_)
    if (k == key) return true;
  return false;
}

std::string CrvnPacketField(std::string_view packet, std::string_view key) {
  return CrvnPairs(CrvnPayload(packet)).Get(key);
}

}  // namespace zorbit
