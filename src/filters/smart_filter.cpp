#include "filters/smart_filter.h"

#include <algorithm>
#include <optional>

#include "filters/filter_text.h"

namespace zorbit {

namespace {

// The group of each byte value: a..z 0..25, the blank 26, digits 27,
// other ASCII 28, control bytes 29, 128..191 30, 192..255 31 (the texts
// are in lower case, so capitals need no group of their own).
constexpr std::array<std::uint8_t, 256> MakeGroups() {
  std::array<std::uint8_t, 256> g{};
  for (int c = 0; c < 256; ++c) {
    if (c >= 'a' && c <= 'z') g[c] = static_cast<std::uint8_t>(c - 'a');
    else if (c == ' ') g[c] = 26;
    else if (c >= '0' && c <= '9') g[c] = 27;
    else if (c > ' ' && c < 128) g[c] = 28;
    else if (c < ' ') g[c] = 29;
    else if (c < 192) g[c] = 30;
    else g[c] = 31;
  }
  return g;
}
constexpr auto kGroups = MakeGroups();
constexpr std::uint64_t kHigh = 0x8080808080808080ull;

}  // namespace

void SmartFilterBuffer::Fingerprint::Fill(const std::array<std::uint32_t, 32>& sums) {
  for (std::size_t g = 0; g < 32; ++g) {
    const std::uint64_t v = std::min<std::uint32_t>(sums[g], 127);
    lanes[g / 8] |= v << (8 * (g % 8));
  }
}

SmartFilterBuffer::Fingerprint::Fingerprint(const ByteCounts& counts) {
  std::array<std::uint32_t, 32> sums{};
  for (std::uint16_t i = 0; i < counts.distinctCount; ++i) {
    const std::uint8_t c = counts.distinct[i];
    sums[kGroups[c]] += counts.count[c];
  }
  Fill(sums);
}

SmartFilterBuffer::Fingerprint::Fingerprint(std::string_view text) {
  std::array<std::uint32_t, 32> sums{};
  for (const char c : text) ++sums[kGroups[static_cast<unsigned char>(c)]];
  Fill(sums);
}

bool SmartFilterBuffer::Fingerprint::FitsIn(const Fingerprint& longer) const {
  // Per byte lane (values below 128): (L | 0x80) - S keeps its high bit
  // exactly when L >= S, and never borrows from the next lane.
  for (std::size_t w = 0; w < 4; ++w)
    if ((((longer.lanes[w] | kHigh) - lanes[w]) & kHigh) != kHigh) return false;
  return true;
}

SmartFilterBuffer::Entry::Entry(std::string t)
    : detail(std::make_unique<const Detail>(std::move(t))),
      length(detail->text.size()),
      print(detail->counts) {}

void SmartFilterBuffer::Insert(std::string_view plain, int bufferSize) {
  texts_.emplace_front(filters::LowerText(plain));
  const std::size_t keep = static_cast<std::size_t>(std::max(bufferSize, 0)) + 1;
  while (texts_.size() > keep) texts_.pop_back();
}

namespace {

// Every byte of the shorter text occurs at least as often in the longer one
// (a text contained in another passes; most others fail on a few bytes).
bool CountsFit(const ByteCounts& shorter, const ByteCounts& longer) {
  for (std::uint16_t i = 0; i < shorter.distinctCount; ++i) {
    const std::uint8_t c = shorter.distinct[i];
    if (shorter.count[c] > longer.count[c]) return false;
  }
  return true;
}

}  // namespace

bool SmartFilterBuffer::Blocks(std::string_view plain_lower, int clonePercent,
                               double* match) const {
  if (texts_.empty()) return false;
  const Fingerprint line_print(plain_lower);
  // The line's full counts only once a remembered text passes the quick tests.
  std::optional<ByteCounts> counted;
  const auto line = [&]() -> const ByteCounts& {
    if (!counted) counted.emplace(plain_lower);
    return *counted;
  };
  for (auto it = texts_.rbegin(); it != texts_.rend(); ++it) {
    const bool remembered_shorter = it->length < plain_lower.size();
    const std::size_t shorter = remembered_shorter ? it->length : plain_lower.size();
    const std::size_t longer = remembered_shorter ? plain_lower.size() : it->length;
    // When one text holds the other, their Similarity is the shorter length
    // over the longer one: a pair whose lengths differ too much cannot block,
    // whatever the texts (integer part above Q needs at least Q + 1).
    if (static_cast<unsigned long long>(shorter) * 100 <
        static_cast<unsigned long long>(std::max(clonePercent, 0) + 1) * longer)
      continue;
    if (remembered_shorter ? !it->print.FitsIn(line_print) : !line_print.FitsIn(it->print))
      continue;
    const Detail& e = *it->detail;
    if (!CountsFit(remembered_shorter ? e.counts : line(), remembered_shorter ? line() : e.counts))
      continue;
    if (remembered_shorter ? !filters::ContainsBytes(plain_lower, e.text)
                           : !filters::ContainsBytes(e.text, plain_lower))
      continue;
    double percent = 0;
    if (Similarity(line(), e.counts, &percent) > clonePercent) {
      if (match) *match = percent;
      return true;
    }
  }
  return false;
}

}  // namespace zorbit
