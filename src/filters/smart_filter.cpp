#include "filters/smart_filter.h"

#include <algorithm>

#include "filters/filter_text.h"

namespace zorbit {

void SmartFilterBuffer::Insert(std::string_view plain, int bufferSize) {
  Entry entry;
  entry.text = filters::LowerText(plain);
  entry.counts.Assign(entry.text);
  texts_.push_front(std::move(entry));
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
  const ByteCounts line(plain_lower);
  for (auto it = texts_.rbegin(); it != texts_.rend(); ++it) {
    const Entry& e = *it;
    const bool remembered_shorter = e.text.size() < plain_lower.size();
    const std::string_view shorter = remembered_shorter ? std::string_view(e.text) : plain_lower;
    const std::string_view longer = remembered_shorter ? plain_lower : std::string_view(e.text);
    // When one text holds the other, their Similarity is the shorter length
    // over the longer one: a pair whose lengths differ too much cannot block,
    // whatever the texts (integer part above Q needs at least Q + 1).
    if (static_cast<unsigned long long>(shorter.size()) * 100 <
        static_cast<unsigned long long>(std::max(clonePercent, 0) + 1) * longer.size())
      continue;
    if (!CountsFit(remembered_shorter ? e.counts : line, remembered_shorter ? line : e.counts))
      continue;
    if (!filters::ContainsBytes(longer, shorter)) continue;
    double percent = 0;
    if (Similarity(line, e.counts, &percent) > clonePercent) {
      if (match) *match = percent;
      return true;
    }
  }
  return false;
}

}  // namespace zorbit
