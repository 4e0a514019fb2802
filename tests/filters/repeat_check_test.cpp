#include "filters/repeat_check.h"

#include <gtest/gtest.h>

#include <random>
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

// The checker that keeps the posts' counts answers as the plain check does,
// also when the ring size changes, a record is reused for a new user, a
// record's posts are changed behind its back, and ids are dropped.
TEST(RepeatChecker, AnswersAsTheCheckWithoutKeptCounts) {
  std::mt19937 rng(21);
  const char* const words[] = {"spam", "buy", "now", "hello", "all", "SPAM", "x"};
  auto line = [&] {
    std::string s;
    const int n = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < n; ++i) s += std::string(words[rng() % 7]) + " ";
    if (rng() % 20 == 0) s += std::string(300, 'z');  // longer than a record keeps
    return s;
  };
  std::vector<TUserData2> plain(5);
  std::vector<TUserData2> kept(5);
  for (std::size_t u = 0; u < plain.size(); ++u) plain[u].name = kept[u].name = "user" + std::to_string(u);
  RepeatChecker checker(3);  // fewer than the users: ids get dropped
  int blocked = 0;
  for (int step = 0; step < 3000; ++step) {
    const std::size_t u = rng() % plain.size();
    const int remembered = step < 1500 ? 10 : static_cast<int>(rng() % 11);
    const int percent = 40 + static_cast<int>(rng() % 60);
    if (rng() % 100 == 0) {  // the record is reused for someone else
      plain[u] = TUserData2{};
      kept[u] = TUserData2{};
      plain[u].name = kept[u].name = "other" + std::to_string(step);
    }
    if (rng() % 50 == 0) {  // a post changed elsewhere
      const std::size_t slot = 1 + rng() % kRecentPostCount;
      plain[u].recentPosts[slot] = kept[u].recentPosts[slot] = line();
    }
    const std::string text = line();
    double m1 = -1;
    double m2 = -1;
    const bool b1 = RepeatCheckBlocks(plain[u], text, remembered, percent, &m1, 1.0);
    const bool b2 = checker.Check(kept[u], text, remembered, percent, &m2, 1.0);
    ASSERT_EQ(b1, b2) << "step " << step;
    ASSERT_EQ(m1, m2) << "step " << step;
    ASSERT_EQ(plain[u].recentPostsPos, kept[u].recentPostsPos);
    blocked += b1;
  }
  EXPECT_GT(blocked, 100);  // the comparison saw blocking lines
  EXPECT_LE(checker.users(), 3u);
}

}  // namespace
}  // namespace zorbit
