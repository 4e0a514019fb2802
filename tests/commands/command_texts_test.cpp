/*
 * Checks the text builders used by commands by comparing exact output strings for fixed inputs, so
 * the spacing, capitals and punctuation in each expected text are part of what is tested.
 * Clock-dependent builders take the current time or date as a parameter, which keeps the results
 * fixed. The census texts count and list one shared table of six users.
 */
#include "commands/command_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zorbit {
namespace {

TEST(FormatDuration, SingularOnlyForExactlyOne) {
  // 5,000,000,000 seconds splits into 57870 days with 32,000 seconds left, which is 8 hours, 53
  // minutes and 20 seconds. A negative input shows all zeros.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, " 0 days, 0 Hours, 0 Minutes, 0 Seconds."},
      {60, " 0 days, 0 Hours, 1 Minute, 0 Seconds."},
      {90061, " 1 day, 1 Hour, 1 Minute, 1 Second."},
      {2 * 86400 + 23 * 3600 + 59 * 60 + 59, " 2 days, 23 Hours, 59 Minutes, 59 Seconds."},
      // Years of uptime need more than 32 bits of milliseconds.
      {5'000'000'000, " 57870 days, 8 Hours, 53 Minutes, 20 Seconds."},
      {-5, " 0 days, 0 Hours, 0 Minutes, 0 Seconds."},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatDuration(seconds), text) << seconds;
}

TEST(GreetingName, LongestWordFourLettersForOneWordCustomNameWins) {
  // The longest word wins ("smith" over "john"), is capitalised, and is cut to four letters
  // ("xxbabe" becomes "Xxba"). Separators and trailing digits split or drop out, and a non-empty
  // custom name replaces the result.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"john_smith22", "", "Smith"}, {"bob", "", "Bob"},     {"xxbabe", "", "Xxba"},
      {"a1", "", "A"},               {"", "", ""},           {"big.al", "", "Big"},
      {"123", "", "123"},            {"john_smith22", "jo", "Jo"}, {"x", "", "X"},
  };
  for (const auto& [id, custom, name] : cases) EXPECT_EQ(GreetingName(id, custom), name) << id;
}

TEST(Countdowns, CountToTheNextOccurrenceNeverBelowZero) {
  const QDateTime before(QDate(2026, 12, 24), QTime(0, 0, 1));
  // From one second past midnight on 24 December to 25 December counts as 1 day, shown as 24
  // hours.
  EXPECT_EQ(CountdownText(before, 12, 25, "christmas day :)"), "1 Days or 24 hours until christmas day :)");
  // Past this year's date the count runs to next year's.
  const QDateTime after(QDate(2026, 12, 26), QTime(0, 0, 1));
  // Hours are days times 24: 364 × 24 = 8736.
  EXPECT_EQ(CountdownText(after, 12, 25, "x"), "364 Days or 8736 hours until x");
  EXPECT_EQ(CountdownText(after, 1, 1, "x"), "6 Days or 144 hours until x");

  // From 15:30 to 17:00 is 1 hour 30 minutes.
  EXPECT_EQ(EventCountdownText("Tea", "17:00", QTime(15, 30)), "You have 1hr[s] and 30min[s] left to the event \"Tea\"");
  // An event time already past still gives a non-negative distance: 18:00 against 17:00 shows 1
  // hour 0 minutes.
  EXPECT_EQ(EventCountdownText("Tea", "17:00", QTime(18, 0)), "You have 1hr[s] and 0min[s] left to the event \"Tea\"");
  // Unreadable parts give the event time 00:00, which is 1 hour 1 minute from 01:01.
  EXPECT_EQ(EventCountdownText("T", "x:y", QTime(1, 1)), "You have 1hr[s] and 1min[s] left to the event \"T\"");
  // An hour too large to read counts as zero, while the minute part is still used.
  EXPECT_EQ(EventCountdownText("T", "99999999999999999999:5", QTime(0, 0)),
            "You have 0hr[s] and 5min[s] left to the event \"T\"");
}

TEST(RecordDateTime, OnlyRealDatesFrom2001) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN, infinities, zero, values below the cutoff and values far out of range all give no date.
  for (const double bad : {nan, inf, -inf, 0.0, 36891.9, 1e300, -1e300, 3e6}) EXPECT_FALSE(RecordDateTime(bad)) << bad;
  // The fraction .5 of a record value is noon.
  const auto noon = RecordDateTime(46000.5);
  ASSERT_TRUE(noon);
  EXPECT_EQ(noon->date(), QDate(2025, 12, 9));
  EXPECT_EQ(noon->time(), QTime(12, 0));
}

TEST(UserReport, JoinTimeAndOnlyAPlausibleLocalTime) {
  UserReport r{"bob", "Nick Name: Bob", 46000.0, std::numeric_limits<double>::quiet_NaN(), 7, 2};
  // A join 95/1440 of a day earlier is 1 hour 35 minutes. A NaN local time leaves out the
  // local-time part.
  EXPECT_EQ(UserReportText(r, 46000.0 + 95.0 / 1440.0),
            "User: bob's info Nick Name: Bob Joined the room 1 hours, and 35 minutes ago. Posts Made: 7 Total "
            "Posts Blocked: 2");
  r.local_time = 46000.5;
  EXPECT_NE(UserReportText(r, 46000.0).find(" Local Time,  "), std::string::npos);
}

TEST(RoomCensus, GenderCountsListsAndClients) {
  const std::vector<RoomCensusUser> users = {
      {"amy", "2", "Female", "", 0},  {"bob", "1", "Male", "YahElite", 3}, {"cat", "2", "Female", "Zorbit", 1},
      {"dan", "", "", "", 4},         {"eve", "9", "Unknown", "YahElite", 0}, {"fay", "66", "CamF", "", 0},
  };
  // The second argument is shown as the ignored count.
  EXPECT_EQ(GenderCountText(users, 2), "There are: 1 Males and 2 Females in this room... (1 Unknown?) (2 ignored)");
  // Names come out in reverse table order, each with a leading blank.
  EXPECT_EQ(GenderListText(users, "Female"), " cat, amy");
  EXPECT_EQ(GenderListText(users, "Male"), " bob");
  EXPECT_EQ(GenderListText(users, "Nobody"), "");
  EXPECT_EQ(ClientCensusText(users),
            "Client Count, Zorbit: 2 , YahElite: 2 (2 Yet To Detect. Detected, 1 are unknown (Messenger/Parlo/etc) )");
}

TEST(IgnorePattern, TheTextBeforeTheStarAndTheFilterGrowsOnce) {
  // A pattern with no star is not an ignore pattern. Otherwise only the text before the first star
  // is kept.
  EXPECT_EQ(IgnorePattern("bob"), std::nullopt);
  EXPECT_EQ(IgnorePattern("bot*"), "bot");
  EXPECT_EQ(IgnorePattern("*"), "");
  EXPECT_EQ(IgnorePattern("a*b*"), "a");
  EXPECT_EQ(PermanentFilterWith("", "bot"), "bot");
  EXPECT_EQ(PermanentFilterWith("spam", "bot"), "spam,bot");
  // A name already in the comma list leaves the filter unchanged.
  EXPECT_EQ(PermanentFilterWith("spam,bot", "bot"), "spam,bot");
}

TEST(EmoteLine, SmileysStayAsTheyAreEverythingElseIsAnEmote) {
  const auto match = [](std::string_view text, std::size_t pos) -> std::size_t {
    return text.substr(pos, 2) == ":)" ? 2 : 0;
  };
  EXPECT_EQ(SmileyPosition(":)", match), 1);
  EXPECT_EQ(SmileyPosition("  x:)", match), 2);
  // A line without a smiley gives -1.
  EXPECT_EQ(SmileyPosition(":waves", match), -1);
  EXPECT_EQ(SmileyPosition("   ", match), -1);
  EXPECT_TRUE(EmoteLineIsSmiley(":)", true, 1));
  EXPECT_FALSE(EmoteLineIsSmiley("x:)", true, 2));
  EXPECT_TRUE(EmoteLineIsSmiley("x:)", false, 2));
  EXPECT_FALSE(EmoteLineIsSmiley(":) and more", false, 1));
  EXPECT_FALSE(EmoteLineIsSmiley(":waves", true, -1));
}

TEST(SystemTexts, SummaryAndDiskSpaceIn64Bits) {
  SystemFacts f;
  f.system = "Linux";
  f.major = 6;
  f.minor = 1;
  f.build = "6.1.0";
  f.update = "#1 SMP";
  // 64 << 30 bytes is 65536 Meg.
  f.total_memory = 64ull << 30;
  f.available_memory = 5ull << 30;
  EXPECT_EQ(SystemSummaryText(f),
            "Running on Linux: 6.1 (Build 6.1.0)  update: #1 SMP Total Memory: 65536 Meg / Available memory: 5120 Meg");
  f.product = "Debian";
  f.cpu = "Fast CPU";
  f.installed_days_ago = 15;
  // 15 days shows as 2 weeks, because only whole weeks are counted.
  EXPECT_EQ(SystemSummaryText(f).substr(SystemSummaryText(f).find(" Extended")),
            " Extended Info Debian was installed 2 Weeks / 15 Days ago. CPU Type - Fast CPU");
  // 6 << 40 bytes is 6291456 Meg, which needs 64-bit arithmetic.
  EXPECT_EQ(DiskSpaceText("/", 6ull << 40, 8ull << 40), "RootPath : /'s Info, Free Meg : 6291456 Total Meg : 8388608");
}

}  // namespace
}  // namespace zorbit
