#pragma once
// Bytes as lower-case hex digits (RTF picture data, hashes, signatures).
#include <string>
#include <string_view>

namespace zorbit::devserver {

inline std::string HexText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

}  // namespace zorbit::devserver
