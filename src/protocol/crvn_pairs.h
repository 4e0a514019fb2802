#pragma once
// Reading a received CRVN payload pair by pair: separator, key, separator,
// value, ... (the 15 header bytes already dropped). A key is looked up
// among the keys only, so a user id or a text that happens to read "41",
// "104" or "47" is a value and never moves another field. The first pair
// with the key wins; the last value runs to the end of the payload.
// Bounded: at most kMaxCrvnPairs pairs are read (a 64 KiB payload holds at
// most about 16,000 anyway).
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbit {

inline constexpr std::size_t kMaxCrvnPairs = 20000;

class CrvnPairs {
 public:
  explicit CrvnPairs(std::string_view payload);
  // The value of the first pair with `key`; empty when there is none.
  std::string Get(std::string_view key) const;
  bool Has(std::string_view key) const;
  const std::vector<std::pair<std::string_view, std::string_view>>& pairs() const { return pairs_; }

 private:
  std::vector<std::pair<std::string_view, std::string_view>> pairs_;
};

// CrvnPairs(CrvnPayload(packet)).Get(key): the value of `key` in a whole
// received packet.
std::string CrvnPacketField(std::string_view packet, std::string_view key);

}  // namespace zorbit
