#include "devserver/ymsg_pairs.h"

#include "protocol/ymsg_fields.h"

namespace zorbit::devserver {
namespace {

// The text up to the next separator, and `rest` moved past that separator
// (or to the end when there is none).
std::string_view NextToken(std::string_view& rest) {
  const std::size_t at = rest.find(kFieldSep);
  const std::string_view token = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + kFieldSep.size());
  return token;
}

}  // namespace

YmsgPairs::YmsgPairs(std::string_view payload) {
  std::string_view rest = payload;
  while (!rest.empty() && pairs_.size() < kMaxPairs) {
    const std::string_view key = NextToken(rest);
    const std::string_view value = NextToken(rest);
    pairs_.emplace_back(key, value);
  }
}

std::string_view YmsgPairs::Find(std::string_view key) const {
  for (const auto& [k, v] : pairs_) {
    if (k == key) return v;
  }
  return {};
}

bool YmsgPairs::Has(std::string_view key) const {
  for (const auto& pair : pairs_) {
    if (pair.first == key) return true;
  }
  return false;
}

}  // namespace zorbit::devserver
