/*
 * Case-aware search and rewrite helpers for byte strings. Find looks for the needle's first byte
 * and then compares the rest. ReplaceRepeated and RemoveTagsRepeated run a KMP automaton over the
 * output they build, keeping one automaton state per output byte. Deleting a match therefore rolls
 * the scan back to the state just before it, so a match formed across the deleted gap is still
 * found in the same single pass.
 */
#include "platform/text_search.h"

#include "platform/npos.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace zorbit::markup {
namespace {

char Fold(char c, Case cs) { return cs == Case::Insensitive ? AsciiLower(c) : c; }

bool EqualFolded(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// When case is ignored, both ASCII cases of c are accepted. A non-letter or a case-sensitive
// search gives lower == upper and takes the memchr path.
std::size_t FindChar(std::string_view text, char c, std::size_t from, Case cs) {
  if (from >= text.size()) return npos;
  const char lower = Fold(c, cs);
  const char upper = (lower >= 'a' && lower <= 'z' && cs == Case::Insensitive)
                         ? static_cast<char>(lower - 'a' + 'A')
                         : lower;
  if (lower == upper) {
    const void* hit = std::memchr(text.data() + from, lower, text.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : npos;
  }
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == lower || text[i] == upper) return i;
  }
  return npos;
}

// Knuth-Morris-Pratt automaton over one (folded) pattern. Step() is the
// transition; the failure table makes every search linear.
class Automaton {
 public:
  // fail_[i] is the length of the longest proper prefix of pat_ that is also a suffix of
  // pat_[0..i]; for "abab" it is 0,0,1,2. The pattern must not be empty, because Step reads
  // pat_[0].
  Automaton(std::string_view pattern, Case cs) : cs_(cs), pat_(pattern.size(), '\0'),
                                                 fail_(pattern.size(), 0) {
    for (std::size_t i = 0; i < pattern.size(); ++i) pat_[i] = Fold(pattern[i], cs);
    std::uint32_t k = 0;
    for (std::size_t i = 1; i < pat_.size(); ++i) {
      while (k > 0 && pat_[i] != pat_[k]) k = fail_[k - 1];
      if (pat_[i] == pat_[k]) ++k;
      fail_[i] = k;
    }
  }

  std::uint32_t size() const { return static_cast<std::uint32_t>(pat_.size()); }

  // The state is how many pattern bytes the input read so far ends with. From the full-match state
  // m it first drops to fail_[m-1], so a match that was kept can overlap the next one.
  std::uint32_t Step(std::uint32_t state, char c) const {
    const char f = Fold(c, cs_);
    if (state == size()) state = fail_[state - 1];
    while (state > 0 && pat_[state] != f) state = fail_[state - 1];
    if (pat_[state] == f) ++state;
    return state;
  }

  bool FoundIn(std::string_view text) const {
    std::uint32_t s = 0;
    for (char c : text) {
      s = Step(s, c);
      if (s == size()) return true;
    }
    return false;
  }

 private:
  Case cs_;
  std::string pat_;
  std::vector<std::uint32_t> fail_;
};

}  // namespace

// The window is cut to last + 1 bytes so that every candidate first byte leaves room for the whole
// needle, and EqualFolded then checks the other needle.size() - 1 bytes. For hay "xAbc" and needle
// "ab", last is 2 and the hit is at 1.
std::size_t Find(std::string_view hay, std::string_view needle, std::size_t from, Case cs) {
  if (from > hay.size()) return npos;
  if (needle.empty()) return from;
  if (cs == Case::Sensitive) return hay.find(needle, from);
  if (needle.size() > hay.size() - from) return npos;
  const std::size_t last = hay.size() - needle.size();
  std::size_t i = from;
  while (i <= last) {
    i = FindChar(hay.substr(0, last + 1), needle[0], i, cs);
    if (i == npos) return npos;
    if (EqualFolded(hay.data() + i + 1, needle.data() + 1, needle.size() - 1)) return i;
    ++i;
  }
  return npos;
}

bool StartsWith(std::string_view text, std::string_view prefix, Case cs) {
  if (prefix.size() > text.size()) return false;
  if (cs == Case::Sensitive) return text.substr(0, prefix.size()) == prefix;
  return EqualFolded(text.data(), prefix.data(), prefix.size());
}

std::string_view Trim(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string LowerCp1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') {
      c = static_cast<char>(u + 32);
    } else if (u >= 0xC0 && u <= 0xDE && u != 0xD7) {
      c = static_cast<char>(u + 32);
    } else if (u == 0x8A || u == 0x8C || u == 0x8E) {
      c = static_cast<char>(u + 16);
    } else if (u == 0x9F) {
      c = static_cast<char>(0xFF);
    }
  }
  return out;
}

// For "a" in "aaa": hit 0, resume at 2, hit 2, resume at 4, count 2.
std::size_t CountSkipping(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t hit = Find(text, pattern, pos);
    if (hit == npos) break;
    ++count;
    pos = hit + pattern.size() + 1;
  }
  return count;
}

// Resuming at hit + pattern.size() keeps matches from overlapping, so "aa" in "aaaa" counts 2.
std::size_t CountMatches(std::string_view text, std::string_view pattern, Case cs) {
  if (pattern.empty()) return 0;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = Find(text, pattern, pos, cs);
    if (hit == npos) break;
    ++count;
    pos = hit + pattern.size();
  }
  return count;
}

std::string ReplaceRepeated(std::string_view text, std::string_view pattern,
                            std::string_view replacement, Case cs) {
  if (pattern.empty()) return std::string(text);
  // Short patterns: a quick look first, most lines hold none.
  if (pattern.size() <= 32 && Find(text, pattern, 0, cs) == npos) return std::string(text);

  const Automaton kmp(pattern, cs);
  const std::uint32_t m = kmp.size();
  // Only a replacement that lacks the pattern is read again; one that holds it would match
  // forever.
  const bool rescan = !kmp.FoundIn(replacement);
  // Each re-read costs the replacement's length plus one. For a 10-byte text and a 3-byte
  // replacement the budget is 16*13+4096 = 4304, which allows 1076 re-reads; after that,
  // replacements are inserted unsearched.
  std::size_t budget = 16 * (text.size() + replacement.size()) + 4096;

  std::string out;
  out.reserve(text.size());
  // states[i]: automaton state after out[0, i). Always out.size() + 1 long.
  std::vector<std::uint32_t> states;
  states.reserve(text.size() + 1);
  states.push_back(0);

  // Input still to read, innermost first: the text, then replacements that
  // are to be read again because they may form new matches.
  std::vector<std::pair<std::string_view, std::size_t>> pending;
  pending.emplace_back(text, 0);

  while (!pending.empty()) {
    auto& top = pending.back();
    if (top.second == top.first.size()) {
      pending.pop_back();
      continue;
    }
    const char c = top.first[top.second++];
    out.push_back(c);
    const std::uint32_t s = kmp.Step(states.back(), c);
    if (s != m) {
      states.push_back(s);
      continue;
    }
    // Cutting states to one past the new end makes the scan resume in the state it held before the
    // match began.
    out.resize(out.size() - m);
    states.resize(out.size() + 1);
    // The pushed replacement is read before the rest of the outer input, just as if it stood in
    // the text at that point.
    if (rescan && budget >= replacement.size() + 1) {
      budget -= replacement.size() + 1;
      if (!replacement.empty()) pending.emplace_back(replacement, 0);
    } else {
      // Inserted as it is: no match may end inside it.
      for (char r : replacement) {
        out.push_back(r);
        // A full match here is kept as state m; Step() falls back from it.
        states.push_back(kmp.Step(states.back(), r));
      }
    }
  }
  return out;
}

std::string RemoveTagsRepeated(std::string_view text, std::string_view opener, char closer,
                               Case cs, std::size_t maxCount, std::string* lastTag) {
  if (opener.empty() || maxCount == 0 || Find(text, opener, 0, cs) == npos) {
    return std::string(text);
  }
  const Automaton kmp(opener, cs);
  const std::uint32_t m = kmp.size();
  std::string out;
  out.reserve(text.size());
  std::vector<std::uint32_t> states;
  states.reserve(text.size() + 1);
  states.push_back(0);
  std::size_t removed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    const std::uint32_t s = kmp.Step(states.back(), text[i]);
    if (s != m) {
      states.push_back(s);
      continue;
    }
    // The closer is looked up in the original text after the opener's last byte and is folded by
    // cs. An unclosed tag runs to the end of the text.
    const std::size_t close = FindChar(text, closer, i + 1, cs);
    const std::size_t tagEnd = close == npos ? text.size() : close + 1;
    // The opener part is copied from out, so it keeps the case it has in the text.
    if (lastTag) {
      lastTag->assign(out, out.size() - m, m);
      lastTag->append(text.substr(i + 1, tagEnd - i - 1));
    }
    out.resize(out.size() - m);
    states.resize(out.size() + 1);
    i = tagEnd - 1;
    // Once maxCount is reached, the rest of the text is copied without scanning it.
    if (++removed == maxCount) {
      out.append(text.substr(tagEnd));
      break;
    }
  }
  return out;
}

// The closer is searched with case kept.
std::size_t TagEnd(std::string_view text, std::size_t start, std::size_t skip, char closer) {
  const std::size_t from = start + skip;
  if (from >= text.size()) return text.size();
  const std::size_t close = text.find(closer, from);
  return close == npos ? text.size() : close + 1;
}

}  // namespace zorbit::markup
