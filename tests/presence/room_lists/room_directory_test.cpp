// The room directory's two formats as the client reads them, hostile bodies
// included, and the CRVN room names.
#include "presence/room_lists/room_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorbit {
namespace {

std::vector<std::string> Texts(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.text);
  return out;
}

TEST(RoomCategories, LevelsGiveTheirPrefixesAndTheIdReadsBack) {
  struct Case {
    const char* body;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"100\t1\tMusic\n", {" 100:Music"}},
      {"200\t2\tRock\n", {"|_ 200:Rock"}},
      {"300\t3\tA\n400\t4\tB\n500\t5\tC\n", {"|__ 300:A", "|___ 400:B", "|____ 500:C"}},
      {"700\t7\tSeven\n", {}},
      {"1\t0\tZero\n2\t9\tNine\n3\t\tEmpty\n4\t11\tTwo digits\n5\t1\tKept\n", {" 5:Kept"}},
      // CR LF lines, and no line break at the end.
      {"1\t1\tOne\r\n2\t2\tTwo", {" 1:One", "|_ 2:Two"}},
      // A line without a tab ends the list.
      {"1\t1\tOne\nthe end\n2\t1\tTwo\n", {" 1:One"}},
      // A line with one tab names no category but does not end the list.
      {"1\t1\n2\t1\tTwo\n", {" 2:Two"}},
      // Ids the text could not give back are not listed.
      {"a:b\t1\tColon\na b\t1\tBlank\n\t1\tNone\nok\t1\tFine\n", {" ok:Fine"}},
      // Control bytes are dropped from what is shown.
      {"9\t1\tBe\x01ll\x7F\n", {" 9:Bell"}},
      {"", {}},
      {"no tabs at all\n", {}},
  };
  for (const Case& c : cases) {
    const auto entries = ParseRoomCategories(c.body);
    EXPECT_EQ(Texts(entries), c.texts) << c.body;
    for (const auto& e : entries) EXPECT_EQ(CategoryIdOfText(e.text), e.id) << e.text;
  }
}

TEST(RoomCategories, ExtraTabsNeitherSplitANameNorAddLines) {
  // Tabs in a name are dropped with the other control bytes; a tab count
  // far above the lines ends the reading at the body's end.
  EXPECT_EQ(Texts(ParseRoomCategories("1\t1\tA\tB\t\t\t\t\t\t\n")), (std::vector<std::string>{" 1:AB"}));
  EXPECT_EQ(Texts(ParseRoomCategories("1\t1\tA\n\t\t\t")), (std::vector<std::string>{" 1:A"}));
}

TEST(RoomList, InstancesBecomeEntriesToJoin) {
  struct Case {
    const char* body;
    std::vector<std::string> texts;
    std::vector<std::string> joins;
  };
  const Case cases[] = {
      {"42\tGeneral\t\t0\t1:12:3,2:40:0\n",
       {"42:General:1 ( Users: 12 V Users: 3)", "42:General:2 ( Users: 40 V Users: 0)"},
       {"General:1", "General:2"}},
      // One instance only, no comma; LF-only and CR LF alike.
      {"7\tA\t\t0\t1:0:0\r\n", {"7:A:1 ( Users: 0 V Users: 0)"}, {"A:1"}},
      // A trailing comma: nothing after it to list.
      {"7\tA\t\t0\t1:2:0,\n", {"7:A:1 ( Users: 2 V Users: 0)"}, {"A:1"}},
      // The private section: its heading joins nothing.
      {"1\tPub\t\t0\t1:1:0\nPRIVATE_ROOMS\n2\tPriv\t00\t1:2:0\n",
       {"1:Pub:1 ( Users: 1 V Users: 0)", "Private Rooms...", "2:Priv:1 ( Users: 2 V Users: 0)"},
       {"Pub:1", "", "Priv:1"}},
      // Instances missing ":" or holding no digits give nothing.
      {"5\tR\t\t0\t1,2:3,x:1:1,3:4:5\n", {"5:R:3 ( Users: 4 V Users: 5)"}, {"R:3"}},
      // A line too short for instances, one without a second tab.
      {"5\tR\t\t\n6\tS\n9\tT\t\t0\t1:1:1\n", {"9:T:1 ( Users: 1 V Users: 1)"}, {"T:1"}},
      {"", {}, {}},
      {"PRIVATE_ROOMS\n", {"Private Rooms..."}, {""}},
  };
  for (const Case& c : cases) {
    const auto entries = ParseRoomList(c.body);
    EXPECT_EQ(Texts(entries), c.texts) << c.body;
    std::vector<std::string> joins;
    for (const auto& e : entries) joins.push_back(e.join);
    EXPECT_EQ(joins, c.joins) << c.body;
  }
}

TEST(RoomList, FieldsAreCutAndEntriesCapped) {
  const std::string name(1000, 'n');
  const auto entries = ParseRoomList("1\t" + name + "\t\t0\t1:1:1\n");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].join, std::string(kMaxDirectoryField, 'n') + ":1");
  // A count of more than nine digits is not a count.
  EXPECT_TRUE(ParseRoomList("1\tA\t\t0\t1:1234567890:0\n").empty());

  std::string many;
  for (int i = 0; i < 50; ++i) many += "1\tA\t\t0\t1:1:1,2:2:2,3:3:3\n";
  EXPECT_EQ(ParseRoomList(many, 10).size(), 10u);
  std::string cats;
  for (int i = 0; i < 50; ++i) cats += "1\t1\tA\n";
  EXPECT_EQ(ParseRoomCategories(cats, 7).size(), 7u);
}

TEST(CrvnRoomNames, EachNameIsJoinedAsItIs) {
  const auto entries = ParseCrvnRoomNames("Lobby,,Back Room\x01,");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (DirectoryEntry{"Lobby", "", "Lobby"}));
  EXPECT_EQ(entries[1], (DirectoryEntry{"Back Room", "", "Back Room"}));
  EXPECT_TRUE(ParseCrvnRoomNames("").empty());
}

}  // namespace
}  // namespace zorbit
