// Arbitrary bytes as a pasted dump for the deconstructor's reader (bounded,
// never more bytes than pairs), and as a packet whose dump must read back
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "protocol/debug/packet_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorbit;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (DecodeHexDump(bytes).size() > bytes.size() / 2) std::abort();
  std::string pasted;
  for (const std::string& line : DumpPacketLines(MaskedForViewer(bytes), DumpDirection::kIncoming))
    pasted += line + "\r\n";
  if (DecodeHexDump(pasted) != MaskedForViewer(bytes)) std::abort();
  return 0;
}
