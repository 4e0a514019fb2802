#pragma once
// The repeated-post check: a user's line against the last posts the same
// user made.
#include <string_view>

#include "presence/room/user_record.h"

namespace zorbit {

// The text compared and remembered: the plain text, trimmed, in lower case.
// True (block) when it equals one of the user's remembered posts (letter
// case ignored) or its Similarity with one is at least repeatPercent.
// *match gets the highest percentage among those matches (an exact repeat
// counts 100), or 0 when none matched. Whatever the result, the text is then
// remembered and the user's last post time set to now.
//
// The remembered posts are a ring at positions 1..postsRemembered of
// user.recentPosts (at most kRecentPostCount); user.recentPostsPos is the
// position written last (0: none yet). Only those positions are compared,
// and empty ones are not. When the number was lowered while the position
// lies beyond it, writing goes on at position 1. With 0 posts remembered
// nothing is compared or kept. A record keeps the first 255 characters of a
// post.
//
// `now` is the time stored as the last post time (NowAsDateTime() form);
// the form without it reads the clock, which costs more than the check.
bool RepeatCheckBlocks(TUserData2& user, std::string_view plain, int postsRemembered,
                       int repeatPercent, double* match, double now);
inline bool RepeatCheckBlocks(TUserData2& user, std::string_view plain, int postsRemembered,
                              int repeatPercent, double* match) {
  return RepeatCheckBlocks(user, plain, postsRemembered, repeatPercent, match, NowAsDateTime());
}

}  // namespace zorbit
