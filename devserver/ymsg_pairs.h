#pragma once
// The key/value pairs of a received YMSG payload, read in order as they
// were written: key, FieldSep, value, FieldSep, ... Unlike a text search
// for FieldSep + key, a value that begins with a key's text is never taken
// for that key.
//
// A last value without its closing separator still counts (the web login
// ends so); a last key without any separator has an empty value. At most
// kMaxPairs pairs are kept. The views point into the payload.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbit::devserver {

class YmsgPairs {
 public:
  static constexpr std::size_t kMaxPairs = 1024;

  // `payload`: the bytes after the 20-byte header.
  explicit YmsgPairs(std::string_view payload);

  // The value of the first pair with this key; empty when there is none.
  std::string_view Find(std::string_view key) const;
  bool Has(std::string_view key) const;

  const std::vector<std::pair<std::string_view, std::string_view>>& pairs() const { return pairs_; }

 private:
  std::vector<std::pair<std::string_view, std::string_view>> pairs_;
};

}  // namespace zorbit::devserver
