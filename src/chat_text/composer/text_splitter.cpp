#include "chat_text/composer/text_splitter.h"

#include "chat_text/escape_codes.h"

namespace zorbit {
namespace {

// The longest escape code: ESC "[#rrggbb" "m".
constexpr std::size_t kMaxCodeBytes = 10;

// Moves a cut at `cut` back to the ESC of an escape code it would split.
std::size_t SafeCut(std::string_view text, std::size_t start, std::size_t cut) {
  const std::size_t from = cut - start > kMaxCodeBytes ? cut - kMaxCodeBytes : start + 1;
  for (std::size_t i = cut; i-- > from;) {
    if (text[i] == 'm' || text[i] == 'M') return cut;  // a code closed before the cut
    if (text[i] == kEsc) return i;  // an open code: cut before it
  }
  return cut;
}

}  // namespace

std::vector<std::string> SplitChatText(std::string_view text, std::size_t length) {
  std::vector<std::string> pieces;
  if (length == 0) length = kSplitLength;
  std::size_t start = 0;
  while (text.size() - start > length) {
    const std::size_t cut = SafeCut(text, start, start + length);
    pieces.emplace_back(text.substr(start, cut - start));
    start = cut;
  }
  if (start < text.size() || pieces.empty()) pieces.emplace_back(text.substr(start));
  return pieces;
}

}  // namespace zorbit
