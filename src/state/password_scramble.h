#pragma once
// The "Password" value of config.ini is stored scrambled so that it cannot be
// read at a glance. This is not security: anyone with the file and this code
// can undo it.
#include <string>
#include <string_view>

namespace zorbit {

// The fixed offset added to every byte besides its 1-based position.
inline constexpr int kPasswordScrambleK = 7;

// Byte i (1-based) becomes (byte + i + kPasswordScrambleK) mod 256.
std::string ScramblePassword(std::string_view plain);
// The inverse: (byte - i - kPasswordScrambleK) mod 256.
std::string UnscramblePassword(std::string_view scrambled);

}  // namespace zorbit
