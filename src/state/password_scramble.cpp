/*
 * Reversibly shifts each password byte by its position plus a fixed offset, with one helper
 * serving both directions.
 */
#include "state/password_scramble.h"

namespace zorbit {
namespace {

std::string Shift(std::string_view in, int sign) {
  std::string out(in);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned offset = static_cast<unsigned>((i + 1 + kPasswordScrambleK) % 256);
    const unsigned byte = static_cast<unsigned char>(out[i]);
    // Adding 256 before subtracting keeps the unsigned value from going below zero: byte 3 at
    // index 0 (offset 8) unscrambles to 251.
    const unsigned shifted = sign > 0 ? byte + offset : byte + 256u - offset;
    out[i] = static_cast<char>(static_cast<unsigned char>(shifted % 256u));
  }
  return out;
}

}  // namespace

std::string ScramblePassword(std::string_view plain) { return Shift(plain, +1); }
std::string UnscramblePassword(std::string_view scrambled) { return Shift(scrambled, -1); }

}  // namespace zorbit
