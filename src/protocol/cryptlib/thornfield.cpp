/*
 * Derives the two login results from id, password and challenge with SHA-256. The id is
 * lower-cased before it goes into result1, so ids that differ only in letter case give the same
 * result1. Password and challenge are used byte for byte.
 */
#include "protocol/cryptlib/thornfield.h"

#include "protocol/cryptlib/sha256.h"

namespace zorbit::cryptlib {

ThornfieldResults ComputeThornfield(std::string_view id, std::string_view password,
                                    std::string_view challenge) {
  std::string lower_id(id);
  // Only A to Z are changed; every other byte, including non-ASCII ones, stays as it is.
  for (char& c : lower_id) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  std::string seed = "zorbit-v12|";
  seed.append(challenge).append("|").append(password);
  // Both later hashes embed the 64-digit hex text of this key, not its raw 32 bytes.
  const std::string key = Sha256Hex(seed);
  ThornfieldResults out;
  out.result1 = Sha256Hex("r1|" + lower_id + "|" + key);
  out.result2 = Sha256Hex("r2|" + key + "|" + std::string(challenge));
  return out;
}

}  // namespace zorbit::cryptlib
