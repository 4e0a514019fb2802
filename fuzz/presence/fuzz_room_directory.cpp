// Feeds arbitrary bytes, read as a category feed, a room feed and a CRVN
// room-name list, to the room directory's readers, and checks that every
// entry is usable: its shown text and fields free of control bytes and
// bounded, a category's id readable back from its text, a room's join text
// its name and instance number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "presence/room_lists/room_directory.h"
#include "support/fuzz_check.h"

namespace {

void CheckText(const std::string& text, std::size_t max) {
  Check(text.size() <= max);
  for (char c : text) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kField = zorbit::kMaxDirectoryField;
  for (const auto& e : zorbit::ParseRoomCategories(body, 1000)) {
    Check(!e.id.empty() && e.join.empty());
    CheckText(e.id, kField);
    CheckText(e.text, 2 * kField + 8);
    Check(zorbit::CategoryIdOfText(e.text) == e.id);
  }
  for (const auto& e : zorbit::ParseRoomList(body, 1000)) {
    CheckText(e.text, 4 * kField);
    if (e.join.empty()) {
      Check(e.text == zorbit::kPrivateRoomsEntry && e.id.empty());
      continue;
    }
    CheckText(e.join, kField + 10);
    Check(e.join.find(':') != std::string::npos);
    Check(e.text.rfind(e.id + ":" + e.join + " ( Users: ", 0) == 0);
  }
  for (const auto& e : zorbit::ParseCrvnRoomNames(body, 1000)) {
    Check(!e.join.empty() && e.join == e.text);
    CheckText(e.join, kField);
  }
  return 0;
}
