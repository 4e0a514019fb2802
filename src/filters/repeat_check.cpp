/*
 * Repeated-post detection: a new line is compared with a user's remembered posts by exact match or
 * by byte-count similarity, and is then written into the user's ring of posts. The free function
 * counts each remembered post on every call. RepeatChecker keeps packed per-position counts for
 * each user name and recounts a position only when its text has changed.
 */
#include "filters/repeat_check.h"

#include <algorithm>
#include <string>

#include "filters/filter_text.h"
#include "filters/similarity.h"
#include "platform/text_search.h"

namespace zorbit {

namespace {

// Pack stores a count in the low 8 bits of a uint16, so no byte may occur more than 255 times in a
// post.
static_assert(ShortText<255>::kMax <= 255, "post counts are kept in 8 bits");

using Histogram = std::array<std::uint32_t, 256>;

void Count(std::string_view text, Histogram& h) {
  h.fill(0);
  for (const char c : text) ++h[static_cast<unsigned char>(c)];
}

// `h`: the counts of a text of at most 255 characters.
void Pack(const Histogram& h, std::vector<std::uint16_t>& out) {
  // For example, 'a' (0x61) occurring 3 times packs as 0x6103.
  out.clear();
  for (std::size_t c = 0; c < h.size(); ++c)
    if (h[c] != 0) out.push_back(static_cast<std::uint16_t>((c << 8) | h[c]));
}

std::size_t SharedWithPacked(const Histogram& a, const std::vector<std::uint16_t>& packed) {
  std::size_t shared = 0;
  // Each packed value holds the byte in the high 8 bits and its count in the low 8 bits. The
  // smaller of the two counts is summed, which gives the pairs that Similarity counts.
  for (const std::uint16_t v : packed) shared += std::min<std::uint32_t>(a[v >> 8], v & 0xff);
  return shared;
}

// The check; `ring` (may be null) holds the counts kept for this user.
bool Check(TUserData2& user, std::string_view plain, int postsRemembered, int repeatPercent,
           double* match, double now, RepeatChecker::Ring* ring) {
  const std::string text = filters::LowerText(markup::Trim(plain));
  // A negative number behaves as 0, meaning nothing is compared or kept.
  const int n = std::clamp(postsRemembered, 0, static_cast<int>(kRecentPostCount));
  bool blocked = false;
  double best = 0;
  // Counts of the text: as ByteCounts for Similarity, or a plain table for
  // the kept counts of the posts.
  ByteCounts counts;
  Histogram histogram;
  bool counted = false;
  for (int i = 1; i <= n; ++i) {
    const std::string& post = user.recentPosts[static_cast<std::size_t>(i)].str();
    if (post.empty()) continue;
    if (filters::EqualFolded(text, post)) {
      blocked = true;
      best = 100;
      // An exact repeat skips the similarity work but still lets the later posts be checked.
      continue;
    }
    // Similarity cannot exceed the shorter length over the longer one.
    const std::size_t shorter = std::min(text.size(), post.size());
    const std::size_t longer = std::max(text.size(), post.size());
    // The shared bytes can never exceed the shorter length, so the post is skipped when even full
    // overlap misses the threshold. For example, text 10, post 40 and 50 percent give 1000 < 2000,
    // so it is skipped.
    if (static_cast<double>(shorter) * 100 < static_cast<double>(repeatPercent) * longer) continue;
    // The new text is counted once, lazily, and only when some post gets past the length bound.
    if (!counted) {
      if (ring)
        Count(text, histogram);
      else
        counts.Assign(text);
      counted = true;
    }
    double percent = 0;
    int similarity = 0;
    if (ring) {
      RepeatChecker::Slot& slot = (*ring)[static_cast<std::size_t>(i)];
      if (slot.text != post) {
        slot.text = post;
        Histogram h;
        Count(post, h);
        Pack(h, slot.counts);
      }
      const std::size_t shared = SharedWithPacked(histogram, slot.counts);
      percent = static_cast<double>(shared) * 100.0 / static_cast<double>(longer);
      // Integer division gives the same integer part as Similarity. For example, 29 shared of 100
      // gives 29.
      similarity = static_cast<int>(shared * 100 / longer);
    } else {
      similarity = Similarity(counts, post, &percent);
    }
    if (similarity >= repeatPercent) {
      blocked = true;
      best = std::max(best, percent);
    }
  }
  if (match) *match = best;

  if (n > 0) {
    int pos = user.recentPostsPos + 1;
    // Position 0 (nothing written yet) moves to 1. A position beyond a lowered n restarts at 1.
    if (pos < 1 || pos > n) pos = 1;
    user.recentPosts[static_cast<std::size_t>(pos)] = text;
    user.recentPostsPos = static_cast<std::uint16_t>(pos);
    if (ring) {
      RepeatChecker::Slot& slot = (*ring)[static_cast<std::size_t>(pos)];
      // The text is read back from the record, which may have cut it to 255 characters. If the
      // length differs, or the text was never counted, the histogram is rebuilt from the stored
      // text.
      slot.text = user.recentPosts[static_cast<std::size_t>(pos)].str();
      if (!counted || slot.text.size() != text.size()) Count(slot.text, histogram);
      Pack(histogram, slot.counts);
    }
  }
  user.lastPostAt = now;
  return blocked;
}

}  // namespace

bool RepeatCheckBlocks(TUserData2& user, std::string_view plain, int postsRemembered,
                       int repeatPercent, double* match, double now) {
  return Check(user, plain, postsRemembered, repeatPercent, match, now, nullptr);
}

bool RepeatChecker::Check(TUserData2& user, std::string_view plain, int postsRemembered,
                          int repeatPercent, double* match, double now) {
  auto it = users_.find(user.name.str());
  if (it == users_.end()) {
    // When the map is full, every user's counts are dropped rather than one being evicted.
    if (users_.size() >= maxUsers_) users_.clear();
    it = users_.try_emplace(user.name.str()).first;
  }
  // The name is qualified because an unqualified Check here would find this member function
  // instead of the helper.
  return zorbit::Check(user, plain, postsRemembered, repeatPercent, match, now, &it->second);
}

}  // namespace zorbit
