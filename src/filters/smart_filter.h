#pragma once
// The smart filter: lines of users who came and went (both in the enter and
// the leave memory) are remembered, and a later line that one of them
// contains, or that contains one of them, and that is alike enough, is
// blocked.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "filters/similarity.h"

namespace zorbit {

class SmartFilterBuffer {
 public:
  void Clear() { texts_.clear(); }
  // Puts the text (in lower case) at the top; then the buffer is cut to
  // bufferSize + 1 texts from the end. The caller decides when a line is
  // remembered.
  void Insert(std::string_view plain, int bufferSize);
  // The new line (plain text in lower case) against the remembered texts,
  // oldest first: a remembered text shorter than the line that occurs in it,
  // or one not shorter in which the line occurs, blocks when their
  // Similarity is above clonePercent. *match gets the percentage of the
  // comparison that blocked (untouched otherwise).
  bool Blocks(std::string_view plain_lower, int clonePercent, double* match) const;

  std::size_t size() const { return texts_.size(); }
  // Newest first.
  const std::string& at(std::size_t i) const { return texts_[i].detail->text; }

 private:
  // Byte counts of a text gathered in 32 groups (the letters one each, the
  // rest shared), each at most 127, one byte per group. A text contained in
  // another has no group count above the other's, which eight-lane
  // arithmetic on the four words tells at once.
  struct Fingerprint {
    std::array<std::uint64_t, 4> lanes{};
    explicit Fingerprint(const ByteCounts& counts);
    explicit Fingerprint(std::string_view text);
    bool FitsIn(const Fingerprint& longer) const;
    void Fill(const std::array<std::uint32_t, 32>& sums);
  };
  // The text and its counts live apart from the fingerprint, so that the
  // scan over all entries reads little memory.
  struct Detail {
    explicit Detail(std::string t) : text(std::move(t)), counts(text) {}
    std::string text;
    ByteCounts counts;
  };
  struct Entry {
    explicit Entry(std::string t);
    std::unique_ptr<const Detail> detail;
    std::size_t length;
    Fingerprint print;
  };
  std::deque<Entry> texts_;
};

}  // namespace zorbit
