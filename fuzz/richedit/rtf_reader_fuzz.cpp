// Feeds arbitrary bytes to the RTF reader (with small caps so that the
// limits are reached) and checks what it promises: no piece beyond the
// cap, no picture beyond the pixel limit, text no longer than the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/richedit/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  zorbit::rtf::Limits limits;
  limits.maxDepth = 32;
  limits.maxColours = 64;
  limits.maxPieces = 256;
  limits.maxPictureBytes = 64 * 1024;
  limits.maxImagePixels = 256 * 256;
  const zorbit::rtf::Document doc = zorbit::rtf::Read(in, limits);
  if (doc.pieces.size() > limits.maxPieces) std::abort();
  std::size_t text = 0;
  for (const auto& p : doc.pieces) {
    text += p.text.size();
    if (!p.image.isNull() &&
        static_cast<std::int64_t>(p.image.width()) * p.image.height() > limits.maxImagePixels) {
      std::abort();
    }
  }
  if (text > size) std::abort();
  return 0;
}
