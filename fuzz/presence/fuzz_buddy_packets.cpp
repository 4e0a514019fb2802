// Feeds arbitrary bytes, read as a received buddy packet and as a buddy-list
// text, to the buddy readers, and checks that every id they give is usable:
// trimmed, not empty, at most kMaxBuddyIdBytes, without control bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "presence/buddies/buddy_packets.h"
#include "support/fuzz_check.h"

namespace {

void CheckId(const std::string& id) {
  Check(!id.empty() && id.size() <= zorbit::kMaxBuddyIdBytes);
  Check(static_cast<unsigned char>(id.front()) > 0x20 && static_cast<unsigned char>(id.back()) > 0x20);
  for (char c : id) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

void CheckMaybe(const std::string& id) {
  if (!id.empty()) CheckId(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorbit;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool chat : {false, true}) {
    const PresenceReport r = ReadPresence(bytes, chat);
    for (const std::string& id : r.ids) CheckId(id);
    if (!r.list) Check(r.ids.size() <= 1);
  }
  const auto ids = ParseBuddyListText(bytes);
  Check(ids.size() <= kMaxBuddyListIds);
  for (const std::string& id : ids) CheckId(id);
  CheckMaybe(ReadOfflineBuddy(bytes));
  CheckMaybe(ReadBuddyRequest(bytes));
  CheckMaybe(ReadBuddyAdded(bytes).buddy);
  CheckMaybe(ReadBuddyRemoved(bytes));
  for (const std::string& id : SplitCrvnNames(ReadCrvnBuddyAction(bytes).argument)) CheckId(id);
  return 0;
}
