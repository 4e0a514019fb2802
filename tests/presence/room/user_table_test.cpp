// The user table (slots, index, full table), the record's length limits,
// GenderClass, UserInfoText, RecentLeavers and the decoder's record writer.
#include <gtest/gtest.h>

#include "presence/room/room_options.h"
#include "presence/room/user_speaker_record.h"
#include "presence/room/user_table.h"
#include "room_recorder.h"

namespace zorbit::testing {
namespace {

TEST(UserTable, CreatesFindsAndFreesIgnoringCase) {
  UserTable t;
  // Alias lines are matched on the text before the first comma regardless of case. The first match
  // wins, so "bob,second" is not used, and the rest of the line becomes customName.
  std::vector<std::string> aliases = {"nobody", "BOB,Bobby,the builder", "bob,second"};
  t.SetAliasLines(&aliases);
  // A fixed clock lets the test compare the join and last-post times exactly.
  t.SetClock([] { return 45000.5; });
  EXPECT_EQ(t.FindUser("bob"), -1);
  const int slot = t.UserIndex("Bob");
  EXPECT_EQ(slot, 1);  // lowest free slot; 0 is never used
  EXPECT_EQ(t.UserIndex("BOB"), slot);
  EXPECT_EQ(t.FindUser("bOb"), slot);
  const TUserData2& rec = t.Slot(slot);
  EXPECT_EQ(rec.name.str(), "Bob");
  EXPECT_EQ(rec.customName.str(), "Bobby,the builder");
  EXPECT_DOUBLE_EQ(rec.joinedAt, 45000.5);
  EXPECT_DOUBLE_EQ(rec.lastPostAt, 45000.5);
  EXPECT_EQ(t.UserIndex("amy"), 2);
  // Freeing by "BOB" also frees the record created as "Bob".
  t.FreeUser("BOB");
  EXPECT_EQ(t.FindUser("bob"), -1);
  EXPECT_TRUE(t.Slot(1).IsFree());
  EXPECT_EQ(t.UserIndex("cy"), 1);  // the freed slot is reused
  t.ClearUserTable();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.FindUser("amy"), -1);
  EXPECT_TRUE(t.Consistent());
}

TEST(UserTable, FullTableEvictsAbsentUsersOrRefusesToTrack) {
  UserTable t;
  std::set<std::string> present;
  t.SetPresenceTest([&](std::string_view n) { return present.count(std::string(n)) != 0; });
  // Slots 1 to 120 are used in order, because slot 0 is never handed out.
  for (int i = 0; i < 120; ++i) {
    const std::string n = "u" + std::to_string(i);
    present.insert(n);
    EXPECT_EQ(t.UserIndex(n), i + 1);
  }
  // All present: the newcomer gets the scratch slot, which keeps no data.
  EXPECT_EQ(t.UserIndex("extra"), kUntrackedSlot);
  // Writes to the scratch record are not kept: reading it back gives the default count of 0.
  t.Record("extra").postCount = 9;
  EXPECT_EQ(t.Record("extra").postCount, 0);
  EXPECT_EQ(t.FindUser("extra"), -1);
  EXPECT_EQ(t.Count(), 120);
  EXPECT_TRUE(t.Consistent());
  // u5 left the lists: its record makes room.
  present.erase("u5");
  // "u5" was stored in slot 6 (i = 5, plus one), and that slot is reused for the newcomer.
  EXPECT_EQ(t.UserIndex("extra"), 6);
  EXPECT_EQ(t.FindUser("u5"), -1);
  EXPECT_TRUE(t.Consistent());
  // Without a presence test nothing is evicted.
  t.SetPresenceTest({});
  EXPECT_EQ(t.UserIndex("another"), kUntrackedSlot);
  // An empty name is never tracked.
  EXPECT_EQ(t.UserIndex(""), kUntrackedSlot);
  EXPECT_TRUE(t.Consistent());
}

TEST(UserRecord, TextsAreCutToTheirFieldLength) {
  TUserData2 r;
  // Assigning longer text cuts it to the field's limit: 3 characters for age, 255 for name and 21
  // for attributes.
  r.age = "12345";
  r.name = std::string(300, 'x');
  r.attributes = std::string(30, '1');
  EXPECT_EQ(r.age.str(), "123");
  EXPECT_EQ(r.name.size(), 255u);
  EXPECT_EQ(r.attributes.size(), 21u);
}

TEST(GenderClass, TableUnknownNumbersAndText) {
  // Leading and trailing spaces are ignored. Listed numbers give their text, other integers give
  // "Unknown N?", and non-numeric, empty, partly numeric or too-large input gives "".
  const std::pair<const char*, const char*> cases[] = {
      {"1024", "Unknown"}, {"1040", "CamU"},  {"1088", "Unknown"}, {"1104", "Female"},
      {"33792", "Male"},   {"33808", "CamM"}, {"33856", "Male"},    {"33872", "Male"},
      {"34112", "Male"},   {"50240", "Male"}, {"66560", "Female"},  {"66576", "CamF"},
      {"66624", "Female"}, {"66640", "Female"}, {"83008", "Female"}, {" 1104 ", "Female"},
      {"2048", "Unknown 2048?"}, {"-5", "Unknown -5?"}, {"abc", ""}, {"", ""},
      {"12x", ""}, {"99999999999999", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(GenderClass(in), out) << in;
}

TEST_F(RoomTest, UserInfoTextListsNonEmptyFields) {
  TUserData2& r = session->users().Record("kim");
  // An empty record gives an empty text, with no labels.
  EXPECT_EQ(session->UserInfoText("kim"), "");
  r.nick = "K";
  r.age = "21";
  r.attributes = "2048";
  // A chat client of only spaces counts as empty and is left out of the text.
  r.chatClient = "   ";
  r.extendedInfo = "ext";
  // Fields appear in the order Nick Name, Location, Age, Gender, Chat Client Detected, Extended
  // Info, each only when non-empty.
  EXPECT_EQ(session->UserInfoText("KIM"),
            "Nick Name: K Age: 21 Gender: Unknown 2048? Extended Info: ext");
  r.location = "Here";
  r.chatClient = "Zorbit";
  EXPECT_EQ(session->UserInfoText("kim"),
            "Nick Name: K Location: Here Age: 21 Gender: Unknown 2048? Chat Client Detected: "
            "Zorbit Extended Info: ext");
}

TEST(RecentLeavers, SortedAndDroppingTheGreatestOnlyWhenHoldingMoreThanTheLimit) {
  constexpr std::size_t kMax = RecentLeaverList::kMaxRecentLeavers;
  // Names added in rising order, so the newest is always the greatest.
  const struct {
    std::size_t added;
    std::size_t held;
    const char* dropped;  // nullptr: nothing dropped
  } cases[] = {
      {kMax, kMax, nullptr},
      {kMax + 1, kMax + 1, nullptr},  // holding exactly the limit: nothing goes
      {kMax + 2, kMax + 1, "n1300"},  // holding more: the greatest makes room
      {kMax + 100, kMax + 1, "n1398"},
  };
  for (const auto& c : cases) {
    RoomState s;
    // Every name has four digits, so text order matches numeric order.
    for (std::size_t i = 0; i < c.added; ++i) s.RecentLeavers.Add("n" + std::to_string(1000 + i));
    EXPECT_EQ(s.RecentLeavers.names().size(), c.held) << c.added;
    // The upper-case "N" shows that Contains ignores letter case.
    EXPECT_TRUE(s.RecentLeavers.Contains("N" + std::to_string(1000 + c.added - 1)))
        << "the newest is always kept";
    EXPECT_TRUE(s.RecentLeavers.Contains("n1000"));
    if (c.dropped) {
      EXPECT_FALSE(s.RecentLeavers.Contains(c.dropped)) << c.added;
    }
    const auto& lines = s.RecentLeavers.names().lines();
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  }
}

TEST(UserSpeakerRecord, WritesTheSendersRecord) {
  UserTable t;
  // Creating the writer creates the sender's record in the table, and each setter writes straight
  // into that record.
  UserSpeakerRecord w(t, "Zed");
  w.SetLocalTime(45000.25);
  w.SetLineNumber(7);
  w.SetChatClient("Client");
  w.SetAvatarName("face");
  w.SetFadeTag("<fade #ff0000>");
  w.SetAltTag("<alt #00ff00>");
  // Extended info is cut to 255 characters, as with the other text fields.
  w.SetExtendedInfo(std::string(300, 'e'));
  const TUserData2* r = t.Find("zed");
  ASSERT_NE(r, nullptr);
  EXPECT_DOUBLE_EQ(r->localTime, 45000.25);
  EXPECT_EQ(r->lineNumber, 7);
  EXPECT_EQ(r->chatClient.str(), "Client");
  EXPECT_EQ(r->avatarName.str(), "face");
  EXPECT_EQ(r->fadeTag.str(), "<fade #ff0000>");
  EXPECT_EQ(r->altTag.str(), "<alt #00ff00>");
  EXPECT_EQ(r->extendedInfo.size(), 255u);
}

TEST(RoomOptions, KnockIntervalFromText) {
  EXPECT_EQ(KnockIntervalFromText("1000"), 1000);
  // Leading spaces are skipped and trailing letters are ignored after the digits. Non-numeric
  // input or a value too large for the result gives 2200, and 0 is raised to 1.
  EXPECT_EQ(KnockIntervalFromText(" 500ms"), 500);
  EXPECT_EQ(KnockIntervalFromText("fast"), 2200);
  EXPECT_EQ(KnockIntervalFromText("0"), 1);
  EXPECT_EQ(KnockIntervalFromText("99999999999"), 2200);
}

}  // namespace
}  // namespace zorbit::testing
