// Feeds arbitrary bytes, read as a received CRVN packet, to the CRVN header
// parser and field helpers with the keys the handlers read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "protocol/packet_frame.h"
#include "protocol/session_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace zorbit;
  const std::string_view packet(reinterpret_cast<const char*>(data), size);
  (void)ParseCrvnHeader(packet);
  (void)NextFrame(WireProtocol::kCrvn, packet);
  SessionId session;
  session.TakeFromCrvn(packet);
  if (session.Field().size() != 4) std::abort();

  const std::string_view payload = CrvnPayload(packet);
  static const char* kKeys[] = {"31",  "32",  "41",  "43",  "47",  "100",
                                "104", "160", "200", "301", "306", ""};
  for (const char* key : kKeys) {
    const std::string value = CrvnFindField(payload, key);
    if (value.size() > payload.size()) std::abort();
  }
  (void)CrvnFindField(payload, packet.substr(0, size % 4));
  // The pair reader the handlers use: every value lies inside the payload.
  const CrvnPairs pairs(payload);
  for (const auto& [key, value] : pairs.pairs()) {
    if (key.data() < payload.data() || value.data() + value.size() > payload.data() + payload.size())
      std::abort();
  }
  if (pairs.pairs().size() > kMaxCrvnPairs) std::abort();
  (void)CrvnFirstField(payload);
  (void)CrvnSkipFields(payload, size % 7);
  if (!CrvnSkipFields(payload, static_cast<std::size_t>(-1)).empty())
    std::abort();
  return 0;
}
