// The login-encryption library's one export. The client loads this shared
// library at run time and calls the function by name, so its signature is a
// C one: three zero-terminated inputs, two 80-byte result buffers and the
// version number 1.
#include <cstring>

#include "protocol/cryptlib/thornfield.h"

namespace {

void CopyResult(const std::string& text, char* out) {
  if (out == nullptr) return;
  const std::size_t n =
      text.size() < zorbit::cryptlib::kResultBufferSize - 1 ? text.size()
                                                            : zorbit::cryptlib::kResultBufferSize - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void YMSG12_Thornfield_Encrypt(
    const char* id, const char* password, const char* challenge, char* result1, char* result2,
    int version) {
  if (result1 != nullptr) result1[0] = '\0';
  if (result2 != nullptr) result2[0] = '\0';
  // Only version 1 of the computation exists; any other number gets empty
  // results, which the server refuses.
  if (version != 1 || id == nullptr || password == nullptr || challenge == nullptr) return;
  const auto results = zorbit::cryptlib::ComputeThornfield(id, password, challenge);
  CopyResult(results.result1, result1);
  CopyResult(results.result2, result2);
}
