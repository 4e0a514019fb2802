#pragma once
// How alike two texts are, in percent: Similarity for chat lines (repeated
// posts, the flood and smart filters, the clone scan) and NameSimilarity for
// two user ids (the clone filter of room entries and exits).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorbit {

// How often each byte value occurs in one text, with the list of the byte
// values that occur. Built once per text so that one new line can be
// compared with many remembered ones cheaply.
struct ByteCounts {
  ByteCounts() = default;
  explicit ByteCounts(std::string_view text) { Assign(text); }
  void Assign(std::string_view text);

  std::array<std::uint32_t, 256> count{};
  // The first `distinctCount` are used; one spare entry lets Assign write
  // without a branch after all 256 values were seen.
  std::array<std::uint8_t, 257> distinct{};
  std::uint16_t distinctCount = 0;
  std::size_t length = 0;
};

// Pairing every byte of a with the first unused equal byte of b (letter
// case counts) pairs, for each byte value, as many bytes as the text with
// fewer of them holds. The result is that number of pairs over the length of
// the longer text, times 100: the integer part is returned, the exact value
// goes to *percent when given. Two empty texts, or one, give 0. Linear in the
// lengths of the texts.
int Similarity(std::string_view a, std::string_view b, double* percent = nullptr);
// The same on counts built before; runs over the distinct bytes of one side.
int Similarity(const ByteCounts& a, const ByteCounts& b, double* percent = nullptr);

// The same with counts of one side only: the other is read once.
int Similarity(const ByteCounts& a, std::string_view b, double* percent = nullptr);

// The pairs Similarity counts (the sum over byte values of the smaller count).
std::size_t SharedBytes(const ByteCounts& a, const ByteCounts& b);
std::size_t SharedBytes(const ByteCounts& a, std::string_view b);

// Ids are compared on at most this many characters: Yahoo ids are at most 32
// characters long, and the comparison below takes time of the order of the
// cube of the length, so a 255-character name must not reach it whole.
inline constexpr std::size_t kNameSimilarityMax = 32;

// Two ids, trimmed and in upper case (ASCII), then cut to
// kNameSimilarityMax characters: 100 when equal (before the cut), 0 when
// either is empty. Otherwise every substring of one (longest first, each
// start from the left) is looked for in the other; a substring found scores
// 1 minus the distance between its relative position in the first text and
// the nearest relative position of an occurrence in the other. The score
// over the number of substrings tried, averaged over both directions, in
// percent (integer part). The arithmetic is 32-bit floating point.
int NameSimilarity(std::string_view a, std::string_view b);

}  // namespace zorbit
