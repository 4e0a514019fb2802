#include "filters/repeat_check.h"

#include <algorithm>
#include <string>

#include "chat_text/text_search.h"
#include "filters/filter_text.h"
#include "filters/similarity.h"

namespace zorbit {

bool RepeatCheckBlocks(TUserData2& user, std::string_view plain, int postsRemembered,
                       int repeatPercent, double* match, double now) {
  const std::string text = filters::LowerText(markup::Trim(plain));
  const int n = std::clamp(postsRemembered, 0, static_cast<int>(kRecentPostCount));
  bool blocked = false;
  double best = 0;
  ByteCounts counts;
  bool counted = false;
  for (int i = 1; i <= n; ++i) {
    const std::string& post = user.recentPosts[static_cast<std::size_t>(i)].str();
    if (post.empty()) continue;
    if (filters::EqualFolded(text, post)) {
      blocked = true;
      best = 100;
      continue;
    }
    // Similarity cannot exceed the shorter length over the longer one.
    const std::size_t shorter = std::min(text.size(), post.size());
    const std::size_t longer = std::max(text.size(), post.size());
    if (static_cast<double>(shorter) * 100 < static_cast<double>(repeatPercent) * longer) continue;
    if (!counted) {
      counts.Assign(text);
      counted = true;
    }
    double percent = 0;
    if (Similarity(counts, post, &percent) >= repeatPercent) {
      blocked = true;
      best = std::max(best, percent);
    }
  }
  if (match) *match = best;

  if (n > 0) {
    int pos = user.recentPostsPos + 1;
    if (pos < 1 || pos > n) pos = 1;
    user.recentPosts[static_cast<std::size_t>(pos)] = text;
    user.recentPostsPos = static_cast<std::uint16_t>(pos);
  }
  user.lastPostAt = now;
  return blocked;
}

}  // namespace zorbit
