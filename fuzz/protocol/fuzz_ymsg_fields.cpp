// Feeds arbitrary bytes, read as a received YMSG packet, to every YMSG
// reader the handlers use, and checks the properties they promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "protocol/packet_frame.h"
#include "protocol/session_id.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace zorbit;
  const std::string_view packet(reinterpret_cast<const char*>(data), size);

  (void)ParseYmsgHeader(packet);
  (void)NextFrame(WireProtocol::kYmsg, packet);
  SessionId session;
  session.TakeFromYmsg(packet);
  Check(session.Field().size() == 4);
  session.TakeFromDhtmlLogin(packet);
  Check(session.Field().size() == 4);

  const std::string fields = YmsgPrefixedPayload(packet);
  // The keys the handlers read most, plus a key taken from the input.
  static const char* kKeys[] = {"1", "4", "5", "7", "13", "14", "20", "94",
                                "104", "109", "117", "124", "129", ""};
  for (const char* key : kKeys) {
    const std::string_view value = FindFieldView(fields, key);
    Check(value.find(kFieldSep) == std::string_view::npos);
    Check(value.size() <= fields.size());
  }
  const std::string_view own_key = packet.substr(0, size % 5);
  (void)FindField(fields, own_key);
  const std::string group = FieldGroup(fields, "7", "13");
  Check(group.empty() || group.starts_with(kFieldSep));
  Check(group.size() <= fields.size() + kFieldSep.size());
  (void)FieldGroup(fields, "109", "109");

  // Walk the fields as the list handlers do; the walk always ends.
  std::string_view rest = fields;
  for (std::size_t steps = 0; !rest.empty(); ++steps) {
    Check(steps <= fields.size());
    (void)FirstField(rest);
    rest = SkipFieldsView(rest, 1);
  }
  Check(SkipFieldsView(packet, static_cast<std::size_t>(-1)).empty());

  const std::string_view pattern = packet.substr(0, size % 4);
  const int count = CountOccurrences(packet, pattern);
  Check(count >= 0 && static_cast<std::size_t>(count) <= size);
  return 0;
}
