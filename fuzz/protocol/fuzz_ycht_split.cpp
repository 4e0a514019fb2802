// Feeds arbitrary bytes, read as a received YCHT packet, to the YCHT
// header parser and the payload split, and checks that the split loses no
// byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "protocol/packet_frame.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace zorbit;
  const std::string_view packet(reinterpret_cast<const char*>(data), size);
  (void)ParseYchtHeader(packet);
  (void)NextFrame(WireProtocol::kYcht, packet);

  const std::string_view payload = YchtPayload(packet);
  const auto fields = SplitYchtPayload(payload);
  // Joining the fields with FieldSep gives the payload back.
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) joined.append(kFieldSep);
    joined.append(fields[i]);
  }
  if (joined != payload) std::abort();
  for (const auto& f : fields)
    if (f.find(kFieldSep) != std::string::npos) std::abort();

  // The positional walk of the handlers.
  for (std::size_t i = 0; i < 4; ++i) (void)FirstField(SkipFields(payload, i));
  return 0;
}
