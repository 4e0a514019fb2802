#include "chat_text/expand_emote.h"

#include <gtest/gtest.h>

#include <string>

#include "chat_text/escape_codes.h"
#include "platform/build_number.h"

namespace zorbit {
namespace {

const std::string B = EscapeCode(esc::kBlue);
const std::string R = EscapeCode(esc::kRed);
const std::string G = EscapeCode(esc::kGreen);
const std::string P = EscapeCode(esc::kPurple);

constexpr const char* kNow = "6/10/04 1:23 PM";

TEST(ExpandEmote, TagsAreReplacedInTheirColoursInsideBlueText) {
  const EmoteCounts counts{12, 30, 4};
  struct Case {
    const char* text;
    std::string want;
  };
  const Case cases[] = {
      {"Hey %s at %time", B + "Hey " + R + "cat7" + B + " at " + G + kNow + B},
      {"waves at <username>", B + "waves at " + R + "cat7" + B},
      {"%S <UserName> %s", B + R + "cat7" + B + " " + R + "cat7" + B + " " + R + "cat7" + B},
      {"%ignored/%USERS/%roomignored",
       B + R + "12" + B + "/" + R + "30" + B + "/" + R + "4" + B},
      {"x%autoignore", B + "x" + P + " {Auto Ignore}" + B},
      // A tag directly after another, and "%AutoIgnore" taken before "%ignored".
      {"%s%s%AutoIgnored", B + R + "cat7" + B + R + "cat7" + B + P + " {Auto Ignore}" + B + "d"},
      {"by %build", B + "by " + ProductBanner() + " " + ClientBuildNumber() + B},
      // Unfinished tags and lone markers stay as typed.
      {"100% <user %tim %", B + "100% <user %tim %"},
      {"", B},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandEmote(c.text, "cat7", counts, kNow), c.want) << c.text;
}

// The user name is peer text: tags and codes in it are shown as they are,
// never expanded again.
TEST(ExpandEmote, TagsInsideTheUserNameAreNotExpanded) {
  const char* const names[] = {"%s", "%time", "<username>", "%s%s%s%s", "%AutoIgnore%build",
                               "\x1b[38m%ignored"};
  for (const char* name : names) {
    EXPECT_EQ(ExpandEmote("hi %s and <username>", name, {1, 2, 3}, kNow),
              B + "hi " + R + name + B + " and " + R + name + B)
        << name;
  }
}

}  // namespace
}  // namespace zorbit
