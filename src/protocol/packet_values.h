#pragma once
// Writing values into packets without letting them forge fields.
//
// A value holding the separator bytes would split into extra keys on the
// receiving side (a chat line could add fields of its own to its packet), so
// the builders drop those byte pairs from every value they write. Dropping
// is repeated until none is left: "\xC0\xC0\x80\x80" disappears completely.
#include <string>
#include <string_view>

namespace zorbit {

enum class SeparatorSet {
  kYmsg,  // drops 0xC0 0x80
  kCrvn,  // drops 0xC0 0x80 and 0xEA 0xAE
};

// Appends value to out without the separator pairs of `set`.
void AppendSafeValue(std::string& out, std::string_view value,
                     SeparatorSet set = SeparatorSet::kYmsg);

// The value without the separator pairs of `set`.
std::string SafeValue(std::string_view value,
                      SeparatorSet set = SeparatorSet::kYmsg);

}  // namespace zorbit
