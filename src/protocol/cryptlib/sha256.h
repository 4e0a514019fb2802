#pragma once
// A small self-contained SHA-256 (FIPS 180-4). The encryption library
// stand-in and the bundled server both hash with it, so it must not depend
// on Qt: the library is a plain shared object.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorbit::cryptlib {

std::array<std::uint8_t, 32> Sha256(std::string_view data);
// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);

}  // namespace zorbit::cryptlib
