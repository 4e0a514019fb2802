#pragma once
// The repeated-post check: a user's line against the last posts the same
// user made.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// The same check, keeping the byte counts of the remembered posts between
// lines so that a line is compared with a user's posts without counting
// them again (the cost of the check on a busy room). The counts are kept per
// user id and ring position together with the text they were made from; a
// position whose text in the record differs is counted afresh, so the
// result is always that of RepeatCheckBlocks. At most maxUsers ids are kept;
// beyond that all are dropped and gathered again.
class RepeatChecker {
 public:
  explicit RepeatChecker(std::size_t maxUsers = 512) : maxUsers_(maxUsers) {}
  bool Check(TUserData2& user, std::string_view plain, int postsRemembered, int repeatPercent,
             double* match, double now);
  void Clear() { users_.clear(); }
  std::size_t users() const { return users_.size(); }

  // The counts of one remembered post: (byte << 8) | count per byte value
  // that occurs (a post holds at most 255 characters).
  struct Slot {
    std::string text;
    std::vector<std::uint16_t> counts;
  };
  using Ring = std::array<Slot, kRecentPostCount + 1>;

 private:
  std::size_t maxUsers_;
  std::unordered_map<std::string, Ring> users_;
};

}  // namespace zorbit
