#include "filters/similarity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text_search.h"

namespace zorbit {
namespace {

// Byte counts in four 16-bit tables that take turns, so that a byte that
// repeats does not wait for its previous count to be stored, and the tables
// are cheap to clear. Each table counts at most a quarter of the text
// (rounded up), so texts up to kQuadMax bytes fit.
using Quad = std::array<std::array<std::uint16_t, 256>, 4>;
constexpr std::size_t kQuadMax = 4 * 0xfff0;

void CountQuad(std::string_view text, Quad& q) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  for (; i + 4 <= text.size(); i += 4) {
    ++q[0][p[i]];
    ++q[1][p[i + 1]];
    ++q[2][p[i + 2]];
    ++q[3][p[i + 3]];
  }
  for (std::size_t k = 0; i < text.size(); ++i, ++k) ++q[k][p[i]];
}

std::uint32_t QuadAt(const Quad& q, std::uint8_t c) {
  return std::uint32_t{q[0][c]} + q[1][c] + q[2][c] + q[3][c];
}

// The smaller count of each byte value that a holds, b counted here.
std::size_t SharedWithQuad(const ByteCounts& a, std::string_view b) {
  Quad counts{};
  CountQuad(b, counts);
  std::size_t shared = 0;
  for (std::uint16_t k = 0; k < a.distinctCount; ++k) {
    const std::uint8_t c = a.distinct[k];
    shared += std::min(a.count[c], QuadAt(counts, c));
  }
  return shared;
}

}  // namespace

void ByteCounts::Assign(std::string_view text) {
  // Only the values that were used are cleared, so reuse costs as much as
  // the previous text had distinct bytes.
  for (std::uint16_t i = 0; i < distinctCount; ++i) count[distinct[i]] = 0;
  distinctCount = 0;
  length = text.size();
  // Without a branch: the value is always written at the end of the list,
  // which grows only when the value is new.
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    distinct[distinctCount] = u;
    distinctCount = static_cast<std::uint16_t>(distinctCount + (count[u]++ == 0));
  }
}

std::size_t SharedBytes(const ByteCounts& a, const ByteCounts& b) {
  const ByteCounts& few = a.distinctCount <= b.distinctCount ? a : b;
  const ByteCounts& other = &few == &a ? b : a;
  std::size_t shared = 0;
  for (std::uint16_t i = 0; i < few.distinctCount; ++i) {
    const std::uint8_t c = few.distinct[i];
    shared += std::min(few.count[c], other.count[c]);
  }
  return shared;
}

std::size_t SharedBytes(const ByteCounts& a, std::string_view b) {
  if (b.size() <= kQuadMax) return SharedWithQuad(a, b);
  return SharedBytes(a, ByteCounts(b));
}

namespace {

int Percent(std::size_t shared, std::size_t longest, double* percent) {
  if (longest == 0) {
    if (percent) *percent = 0;
    return 0;
  }
  if (percent) *percent = static_cast<double>(shared) * 100.0 / static_cast<double>(longest);
  // Integer arithmetic for the integer part, so that 29 of 100 is 29 and not
  // the 28 a rounded quotient times 100 would give.
  return static_cast<int>(static_cast<std::uint64_t>(shared) * 100 / longest);
}

}  // namespace

int Similarity(const ByteCounts& a, const ByteCounts& b, double* percent) {
  return Percent(SharedBytes(a, b), std::max(a.length, b.length), percent);
}

int Similarity(const ByteCounts& a, std::string_view b, double* percent) {
  return Percent(SharedBytes(a, b), std::max(a.length, b.size()), percent);
}

int Similarity(std::string_view a, std::string_view b, double* percent) {
  if (a.empty() || b.empty()) return Percent(0, std::max(a.size(), b.size()), percent);
  if (a.size() > kQuadMax || b.size() > kQuadMax)
    return Percent(SharedBytes(ByteCounts(a), ByteCounts(b)), std::max(a.size(), b.size()), percent);
  // Both counted, then the smaller count of every byte value.
  Quad ca{};
  Quad cb{};
  CountQuad(a, ca);
  CountQuad(b, cb);
  std::size_t shared = 0;
  for (int c = 0; c < 256; ++c) {
    const auto u = static_cast<std::uint8_t>(c);
    shared += std::min(QuadAt(ca, u), QuadAt(cb, u));
  }
  return Percent(shared, std::max(a.size(), b.size()), percent);
}

namespace {

std::string NameKey(std::string_view id) {
  std::string out(markup::Trim(id));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// One direction: the substrings of x looked for in y. Positions count from
// 1, as the comparison has always counted them; a relative position is
// (position - 1) / (text length - substring length), or 0.5 when the
// substring is as long as the text (the only case where that is 0).
float NamePass(std::string_view x, std::string_view y) {
  float total = 0;
  float count = 0;
  const std::size_t lx = x.size();
  const std::size_t ly = y.size();
  for (std::size_t j = lx; j >= 1; --j) {
    for (std::size_t f = 1; f <= lx - j + 1; ++f) {
      const std::string_view s = x.substr(f - 1, j);
      const float p = j == lx ? 0.5f : static_cast<float>(f - 1) / static_cast<float>(lx - j);
      std::size_t at = y.find(s);  // 0-based; position q = at + 1
      if (at != std::string_view::npos) {
        float best = -100;
        std::size_t q = at + 1;
        for (;;) {
          // j <= ly here, since s was found in y.
          const float r = j == ly ? 0.5f : static_cast<float>(q - 1) / static_cast<float>(ly - j);
          if (std::fabs(r - p) < std::fabs(best - p)) best = r;
          // The next occurrence is searched from the character after q; one
          // found at character k counts as position k + 1.
          const std::size_t next = q < ly ? y.find(s, q) : std::string_view::npos;
          if (next == std::string_view::npos) break;
          q = next + 1 + 1;
        }
        total += 1 - std::fabs(p - best);
      }
      count += 1;
    }
  }
  return count > 0 ? total / count : 0;
}

}  // namespace

int NameSimilarity(std::string_view a_in, std::string_view b_in) {
  std::string a = NameKey(a_in);
  std::string b = NameKey(b_in);
  if (a.empty() || b.empty()) return 0;
  if (a == b) return 100;
  a.resize(std::min(a.size(), kNameSimilarityMax));
  b.resize(std::min(b.size(), kNameSimilarityMax));
  float sum = 0;
  sum += NamePass(a, b) * 0.5f;
  sum += NamePass(b, a) * 0.5f;
  // The float sum times 100 is exact in double; its integer part.
  return static_cast<int>(std::floor(static_cast<double>(sum) * 100.0));
}

}  // namespace zorbit
