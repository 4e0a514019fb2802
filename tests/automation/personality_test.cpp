/*
 * Tests Personality's rewrite table. LoadText reads "key|replacement" lines and returns how many
 * entries it kept, SetLoaded switches rewriting on, and Apply replaces keys word by word. The
 * tests cover which lines are kept, the cap on the table, and when Apply leaves a line unchanged.
 */
#include "automation/personality.h"

#include <gtest/gtest.h>

namespace zorbit {
namespace {

TEST(PersonalityTest, RewritesLongestKeyFirst) {
  Personality p;
  // The loader accepts both \r\n and \n as line ends; seven lines hold text here, and four of them
  // count.
  ASSERT_EQ(p.LoadText("how are you|hru\r\nyou|u\n# comment|x\n*star|y\n\nare you|ru\nblank|\n"), 4u);
  p.SetLoaded(true);
  struct Case {
    const char* in;
    const char* out;
  };
  // Each rewritten word gets a trailing space, so "thank you" becomes "thank u ". The longest key
  // wins ("how are you" over "you"), and the match ignores case.
  const Case cases[] = {
      {"how are you today", "hru today "},
      {"thank you", "thank u "},
      {"HOW ARE YOU", "hru "},
      {"are you there", "ru there "},
      {"blank stays", "blank stays "},  // an empty replacement is no match
      {"two  blanks", "two  blanks "},
      {"ends with blanks  ", "ends with blanks   "},  // two empty words
      {"", ""},
      {"# comment", "# comment "},
  };
  for (const Case& c : cases) EXPECT_EQ(p.Apply(c.in), c.out) << c.in;
}

TEST(PersonalityTest, LinesWithoutAKeyAreSkippedAndTheTableIsCapped) {
  Personality p;
  EXPECT_EQ(p.LoadText("no bar here\n|empty key\n\n\nyou|u\n"), 1u);
  p.SetLoaded(true);
  // A double blank makes an empty word, which must not find anything.
  EXPECT_EQ(p.Apply("a  you"), "a  u ");
  std::string big;
  for (int i = 0; i < 2500; ++i) big += "k" + std::to_string(i) + "|v\n";
  // 2500 distinct keys are cut down to kMaxEntries.
  EXPECT_EQ(p.LoadText(big), Personality::kMaxEntries);
}

TEST(PersonalityTest, UnloadedOrEmptyLeavesLinesAlone) {
  Personality p;
  EXPECT_EQ(p.Apply("you there"), "you there");
  p.LoadText("you|u\n");
  EXPECT_EQ(p.Apply("you there"), "you there");  // not switched on
  p.SetLoaded(true);
  EXPECT_TRUE(p.loaded());
  // A text with no usable line turns loaded() off even after SetLoaded(true).
  p.LoadText("nothing usable\n");
  p.SetLoaded(true);
  EXPECT_FALSE(p.loaded());
}

}  // namespace
}  // namespace zorbit
