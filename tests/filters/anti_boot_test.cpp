/*
 * Tests the announcement limiter against a clock the test sets by hand, the PM window limiter
 * advanced by Tick calls, and the anti-boot preset applied to a settings model. The limiter cases
 * check a 5-second gap and a five-per-minute window step by step, including a clock that goes
 * backwards. The PM cases check the seconds a new window must wait, the first-post web address
 * drop, and which reports reach the status bar. The preset test checks which settings the preset
 * changes and which it leaves alone.
 */
#include "filters/anti_boot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "filters/announcement_limiter.h"

namespace zorbit {
namespace {

TEST(AnnouncementLimiter, OnePerFiveSecondsAndFivePerMinute) {
  std::int64_t now = 0;
  // The limiter reads time only from this lambda, so assigning now moves its clock.
  AnnouncementLimiter limiter([&] { return now; });
  struct Step {
    std::int64_t at;
    bool allowed;
  };
  // At 25000 a sixth announcement within the minute is refused. At 60000 the entry from 0 is a
  // full minute old and drops out. At 64999 the 5-second gap from 60000 is not yet over. At 66000
  // the gap from 65000 is only 1000.
  const Step steps[] = {
      {0, true},      {4999, false},  {5000, true},  {10000, true}, {15000, true},
      {20000, true},  // five within the minute
      {25000, false}, {59999, false},  // the first is not yet a minute old
      {60000, true},  {64999, false},  // the gap rule still holds
      {65000, true},  // the one at 5000 has left the minute
      {66000, false},
  };
  std::size_t refused = 0;
  for (const Step& s : steps) {
    now = s.at;
    EXPECT_EQ(limiter.Allow(), s.allowed) << s.at;
    refused += !s.allowed;
  }
  // The five refusals in the table are at 4999, 25000, 59999, 64999 and 66000, and all are counted
  // as suppressed.
  EXPECT_EQ(limiter.suppressed(), refused);
  limiter.ResetSuppressed();
  EXPECT_EQ(limiter.suppressed(), 0u);
}

TEST(AnnouncementLimiter, AClockThatGoesBackDoesNotCloseTheLimiter) {
  std::int64_t now = 1000000;
  AnnouncementLimiter limiter([&] { return now; });
  EXPECT_TRUE(limiter.Allow());
  now = 5;
  // After the jump back from 1,000,000 to 5, the next announcement is still allowed. At 10 the gap
  // rule measured from 5 refuses again.
  EXPECT_TRUE(limiter.Allow());
  now = 10;
  EXPECT_FALSE(limiter.Allow());
}

TEST(PmWindowLimiter, NewWindowsWaitTheConfiguredSecondsFromProgramStart) {
  PmWindowLimiter pm;
  // The count starts at 0: the first window has to wait as well.
  PmVerdict v = pm.Allow("amy", "hi", false, 7);
  EXPECT_FALSE(v.allowed);
  // Seven ticks reach the configured 7 seconds, so amy's window opens.
  for (int i = 0; i < 7; ++i) pm.Tick();
  EXPECT_TRUE(pm.Allow("amy", "hi", false, 7).allowed);

  // A second new sender within seven seconds: dropped, log only.
  for (int i = 0; i < 6; ++i) pm.Tick();
  v = pm.Allow("bob", "hello there", false, 7);
  EXPECT_FALSE(v.allowed);
  EXPECT_EQ(v.report, "Blocked PM (PMing To Fast) bob: hello there");
  EXPECT_FALSE(v.toStatusBar);
  pm.Tick();
  EXPECT_TRUE(pm.Allow("bob", "hello there", false, 7).allowed);
  // Zero seconds: never limited.
  EXPECT_TRUE(pm.Allow("cat", "x", false, 0).allowed);
}

TEST(PmWindowLimiter, AFirstPmWithAWebAddressIsDroppedWithoutTouchingTheCount) {
  PmWindowLimiter pm;
  for (int i = 0; i < 10; ++i) pm.Tick();
  // The third argument turns on the first-post web address check. With 10 ticks already counted,
  // the drop comes from that check alone.
  const PmVerdict v = pm.Allow("bot", "free stuff WWW.spam.example now", true, 7);
  EXPECT_FALSE(v.allowed);
  EXPECT_EQ(v.report, "bot: Spam Bot(?) Blocked free stuff WWW.spam.example now");
  EXPECT_TRUE(v.toStatusBar);
  // Not blocked as a URL when the option is off, and the count still allows it.
  EXPECT_TRUE(pm.Allow("bot", "see http://x.example", false, 7).allowed);
  EXPECT_TRUE(pm.Allow("amy", "plain words", true, 0).allowed);
}

TEST(AntiBootPreset, SetsTheProtectionsAndLeavesOtherSettings) {
  SettingsModel s;
  s.smartFilter = s.smartAiFilter = false;
  s.floodLevel = 1;
  s.numberFilter = s.blockFirstPostUrl = s.autoIgnore = s.cloneScan = false;
  s.cloneEnterLeaveFilter = false;
  s.cloneEnterLeavePercent = 90;
  s.rejectNonFriendPms = s.deflectPm = s.replyWhenPmsDisabled = s.deflectInvite = true;
  s.incomingPmWarning = s.enterLeaveMessages = true;
  // The preset switches this mode to kYcht. The user name and the auto-ignore limit are left
  // unchanged.
  s.mode = ConnectionMode::kCrvn;
  s.userName = "me";
  s.autoIgnoreLimit = 7;

  ApplyAntiBootPreset(s);
  EXPECT_TRUE(s.smartFilter && s.smartAiFilter && s.numberFilter && s.blockFirstPostUrl &&
              s.autoIgnore && s.cloneScan && s.cloneEnterLeaveFilter);
  EXPECT_EQ(s.floodLevel, 4);
  EXPECT_EQ(s.smartCount, 50);
  EXPECT_EQ(s.smartFilterCount, 40);
  EXPECT_EQ(s.repeatPostsScanned, 5);
  EXPECT_EQ(s.cloneEnterLeavePercent, 60);
  EXPECT_FALSE(s.rejectNonFriendPms || s.deflectPm || s.replyWhenPmsDisabled || s.deflectInvite ||
               s.incomingPmWarning || s.enterLeaveMessages);
  EXPECT_EQ(s.mode, ConnectionMode::kYcht);
  EXPECT_EQ(s.userName, "me");
  EXPECT_EQ(s.autoIgnoreLimit, 7);
  EXPECT_EQ(std::string(kAntiBootOnText),
            "Antiboot On, this will give you protection against ALL known boots (as of 10th june 2004).");
}

}  // namespace
}  // namespace zorbit
