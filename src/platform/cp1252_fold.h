#pragma once
// Letter case of code page 1252 bytes: ASCII letters, the accented capitals
// C0..DE except the multiplication sign D7, and the four letters 8A, 8C,
// 8E, 9F. The protocol's case-insensitive searches and the filters fold
// with this one table.
#include <array>

namespace zorbit {

namespace cp1252_detail {
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) t[c] = static_cast<unsigned char>(c + 32);
  t[0x8A] = 0x9A;
  t[0x8C] = 0x9C;
  t[0x8E] = 0x9E;
  t[0x9F] = 0xFF;
  return t;
}
}  // namespace cp1252_detail

inline constexpr std::array<unsigned char, 256> kCp1252Fold = cp1252_detail::MakeFoldTable();

}  // namespace zorbit
