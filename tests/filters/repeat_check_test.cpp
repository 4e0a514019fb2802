#include "filters/repeat_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbit {
namespace {

struct Step {
  std::string text;
  bool blocked;
  double match;
};

struct RepeatCase {
  const char* what;
  int remembered;
  int percent;
  std::vector<Step> steps;
};

TEST(RepeatCheck, AgainstTheUsersLastPosts) {
  const RepeatCase cases[] = {
      {"the same sentence twice", 3, 85,
       {{"Hello everyone", false, 0}, {"Hello everyone", true, 100}}},
      {"letter case and blanks do not count", 3, 85,
       {{"Hello everyone", false, 0}, {"  HELLO EVERYONE ", true, 100}}},
      {"a slightly changed copy gives its own percentage", 3, 85,
       {{"hello everyone how are you", false, 0},
        {"hello everyone how are you?", true, 26 * 100.0 / 27}}},
      {"at the threshold blocks", 3, 80, {{"abcde", false, 0}, {"abcdx", true, 80}}},
      {"below the threshold passes", 3, 81, {{"abcde", false, 0}, {"abcdx", false, 0}}},
      {"the highest matching percentage", 3, 50,
       {{"abcdefghiY", false, 0}, {"abcdeXXXXX", true, 50}, {"abcdefghij", true, 90}}},
      {"older posts within the ring", 3, 85,
       {{"one", false, 0}, {"two", false, 0}, {"three", false, 0}, {"one", true, 100}}},
      {"the ring wraps: the oldest is forgotten", 3, 85,
       {{"one", false, 0}, {"two", false, 0}, {"three", false, 0}, {"four", false, 0},
        {"one", false, 0}, {"three", true, 100}}},
      {"nothing remembered", 0, 85, {{"spam", false, 0}, {"spam", false, 0}}},
  };
  for (const RepeatCase& c : cases) {
    TUserData2 user;
    for (const Step& s : c.steps) {
      double match = -1;
      EXPECT_EQ(RepeatCheckBlocks(user, s.text, c.remembered, c.percent, &match), s.blocked)
          << c.what << ": " << s.text;
      EXPECT_DOUBLE_EQ(match, s.match) << c.what << ": " << s.text;
    }
  }
}

TEST(RepeatCheck, RingPositionsRunFromOneToTheNumberRemembered) {
  TUserData2 user;
  EXPECT_EQ(user.lastPostAt, 0);
  for (const char* t : {"a1", "a2", "a3", "a4", "a5"}) RepeatCheckBlocks(user, t, 5, 85, nullptr);
  EXPECT_EQ(user.recentPostsPos, 5);
  EXPECT_EQ(user.recentPosts[5].str(), "a5");
  EXPECT_GT(user.lastPostAt, 0);

  // Lowered at run time while the position lies beyond it: writing goes on
  // at 1, and the positions beyond are no longer compared.
  EXPECT_FALSE(RepeatCheckBlocks(user, "b1", 3, 85, nullptr));
  EXPECT_EQ(user.recentPostsPos, 1);
  EXPECT_EQ(user.recentPosts[1].str(), "b1");
  EXPECT_FALSE(RepeatCheckBlocks(user, "a5", 3, 85, nullptr));
  EXPECT_EQ(user.recentPostsPos, 2);
  EXPECT_TRUE(RepeatCheckBlocks(user, "a3", 3, 85, nullptr));  // position 3 still holds it
  EXPECT_EQ(user.recentPostsPos, 3);
  RepeatCheckBlocks(user, "b4", 3, 85, nullptr);
  EXPECT_EQ(user.recentPostsPos, 1);

  // Raised again beyond the record's ring: held at its size.
  for (int i = 0; i < 12; ++i) RepeatCheckBlocks(user, "c" + std::to_string(i), 50, 85, nullptr);
  EXPECT_EQ(user.recentPostsPos, 3);  // 2..10, then 1, 2, 3

  // 0 remembered keeps the position and the posts as they are.
  const auto before = user.recentPostsPos;
  RepeatCheckBlocks(user, "zzz", 0, 85, nullptr, 45000.5);
  EXPECT_EQ(user.recentPostsPos, before);
  EXPECT_EQ(user.lastPostAt, 45000.5);
}

TEST(RepeatCheck, LongLinesAreRememberedByTheirFirst255Characters) {
  TUserData2 user;
  std::string line;
  for (int i = 0; line.size() < 65536; ++i) line += "x" + std::to_string(i);
  double match = -1;
  EXPECT_FALSE(RepeatCheckBlocks(user, line, 3, 85, &match));
  EXPECT_EQ(match, 0);
  EXPECT_EQ(user.recentPosts[1].str(), line.substr(0, 255));
  // The first 255 characters again are an exact repeat of what was kept.
  EXPECT_TRUE(RepeatCheckBlocks(user, line.substr(0, 255), 3, 85, &match));
  EXPECT_EQ(match, 100);
}

}  // namespace
}  // namespace zorbit
