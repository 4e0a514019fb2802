#pragma once
// What the login-encryption library computes from the login challenge, and
// what the bundled server checks. The password never crosses the wire: both
// results are salted hashes of it with the challenge (a fresh random text
// per login), so a captured response is worthless for the next login.
//
//   k       = SHA-256("zorbit-v12|" + challenge + "|" + password)
//   result1 = SHA-256("r1|" + lower-case id + "|" + hex(k))    (key 6)
//   result2 = SHA-256("r2|" + hex(k) + "|" + challenge)        (key 96)
//
// Each result is 64 lower-case hexadecimal digits, so it fits the client's
// 80-byte buffers with room for the closing zero byte.
#include <string>
#include <string_view>

namespace zorbit::cryptlib {

inline constexpr std::size_t kResultBufferSize = 80;

struct ThornfieldResults {
  std::string result1;
  std::string result2;
};

ThornfieldResults ComputeThornfield(std::string_view id, std::string_view password,
                                    std::string_view challenge);

}  // namespace zorbit::cryptlib
