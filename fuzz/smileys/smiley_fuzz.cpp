// Feeds arbitrary bytes to the smiley table reader and to the picture
// fragment check, and checks what they promise: a bounded table of safe
// picture names whose codes match within the text, and a fragment that is
// accepted only as one picture group with no other group inside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chat_text/smileys/smiley_pictures.h"
#include "chat_text/smileys/smiley_table.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zorbit;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  SmileyTable table;
  Check(table.Load(bytes) <= SmileyTable::kMaxEntries);
  for (const SmileyEntry& e : table.entries()) {
    Check(!e.code.empty() && e.code.size() <= SmileyTable::kMaxCode);
    Check(IsSafePictureName(e.picture) && e.picture.size() <= SmileyTable::kMaxPicture);
    Check(table.Find(e.code) != nullptr);
  }
  for (std::size_t pos = 0; pos <= bytes.size() && pos < 4096; ++pos) {
    const std::size_t len = table.MatchAt(bytes, pos);
    Check(len == 0 || (len >= 2 && len <= 4 && pos + len <= bytes.size()));
  }

  const std::string group = PictureGroupOf(bytes);
  if (!group.empty()) {
    Check(group.rfind("{\\pict", 0) == 0 && group.back() == '}');
    Check(group.find_first_of("{}", 1) == group.size() - 1);
  }
  return 0;
}
