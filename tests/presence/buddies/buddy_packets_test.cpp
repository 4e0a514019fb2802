// The readers of the buddy packets: one pass over the pairs, names cleaned,
// hostile lists bounded.
#include "presence/buddies/buddy_packets.h"

#include <gtest/gtest.h>

#include <chrono>

#include "buddy_rig.h"

namespace zorbit::testing {
namespace {

using Ids = std::vector<std::string>;

TEST(BuddyNames, AreTrimmedAndRefusedWithControlBytes) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  // Leading and trailing white space and DEL are stripped; a line break or NUL inside, an empty
  // result, or more than 255 characters refuses the name.
  const Case cases[] = {
      {"amy", "amy"},
      {"  Bob \r\n", "Bob"},
      {"\tcarl\x7F", "carl"},
      {"", std::nullopt},
      {" \r\n ", std::nullopt},
      {"evil\r\nline", std::nullopt},
      {std::string("nul\0in", 6), std::nullopt},
      {std::string(255, 'x'), std::string(255, 'x')},
      {std::string(256, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CleanBuddyName(c.in), c.out);
  }
}

TEST(BuddyListText, GivesTheIdsOfEveryGroup) {
  struct Case {
    const char* name;
    std::string text;
    Ids ids;
  };
  // Ids come in first-seen order and blank pieces vanish. A repeat that differs only in case keeps
  // its first spelling. A piece holding a line break or another control byte is dropped whole,
  // which is why "G:amy\nbob" yields nothing.
  const Case cases[] = {
      {"two groups", "Friends:Amy,bob\nWork:Carl\n", {"Amy", "bob", "Carl"}},
      {"CR LF lines", "Friends:amy,bob\r\nWork:carl\r\n", {"amy", "bob", "carl"}},
      {"no line end", "G:amy", {"amy"}},
      {"blank pieces and spaces", "G: amy , ,bob,\nH:,carl", {"amy", "bob", "carl"}},
      {"duplicates ignoring case", "G:amy,AMY\nH:Amy,bob", {"amy", "bob"}},
      {"no colon at all", "amy,bob", {"amy", "bob"}},
      {"a line break without a later group stays in its piece", "G:amy\nbob", {}},
      {"an empty group", "G:\nH:amy\n", {"amy"}},
      {"a colon inside a line", "G:a:b\nH:c\n", {"a:b", "c"}},
      {"control bytes refuse the piece", "G:ok,bad\x01id,fine\n", {"ok", "fine"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseBuddyListText(c.text), c.ids);
  }
}

TEST(BuddyListText, TakesAtMostTheCap) {
  std::string text = "G:";
  for (int i = 0; i < 6000; ++i) text += "u" + std::to_string(i) + ",";
  const Ids ids = ParseBuddyListText(text);
  // Surplus ids are ignored: the first kMaxBuddyListIds pieces are kept in their order, starting
  // with u0.
  ASSERT_EQ(ids.size(), kMaxBuddyListIds);
  EXPECT_EQ(ids.front(), "u0");
}

TEST(Presence, ListAndSingleForms) {
  struct Case {
    const char* name;
    std::string packet;
    bool chat_form;
    bool list;
    Ids ids;
  };
  // Each group is key 7 with the id, followed by keys 10 and 13. list_of puts the count under key
  // 8 in front of them and, for the chat form, a leading key 1 pair that the reader skips.
  const auto group = [](const std::string& id) {
    return std::vector<std::pair<std::string, std::string>>{{"7", id}, {"10", "0"}, {"13", "1"}};
  };
  auto list_of = [&](std::initializer_list<std::string> ids, bool chat) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (chat) pairs.push_back({"1", "me"});
    pairs.push_back({"8", std::to_string(ids.size())});
    for (const auto& id : ids) {
      auto g = group(id);
      pairs.insert(pairs.end(), g.begin(), g.end());
    }
    return YmsgPacket(1, pairs);
  };
  // Key 8 marks the list form; without it only the first key 7 is read. A group runs from key 7 to
  // key 13, so a second 7 before the 13 is ignored, and an empty id adds nothing. A value equal to
  // a key name is not read as a key.
  const Case cases[] = {
      {"three groups", list_of({"amy", "bob", "carl"}, false), false, true, {"amy", "bob", "carl"}},
      {"single", YmsgPacket(1, {{"7", "amy"}, {"10", "0"}, {"13", "1"}, {"7", "bob"}}), false, false, {"amy"}},
      {"chat form skips the first pair", list_of({"amy", "bob"}, true), true, true, {"amy", "bob"}},
      {"chat form: a first key 8 is cut", YmsgPacket(150, {{"8", "1"}, {"7", "amy"}, {"13", "1"}}), true, false,
       {"amy"}},
      {"a group without key 13 swallows the rest", YmsgPacket(1, {{"8", "2"}, {"7", "amy"}, {"7", "bob"}, {"13", "1"}, {"7", "carl"}}),
       false, true, {"amy", "carl"}},
      {"empty key 7", YmsgPacket(1, {{"8", "1"}, {"7", ""}, {"13", "1"}, {"7", "bob"}, {"13", "1"}}), false, true,
       {"bob"}},
      {"a value that looks like a key", YmsgPacket(1, {{"1", "7"}, {"5", "13"}}), false, false, {}},
      {"no pairs", YmsgPacket(1, {}), false, false, {}},
      {"header only, cut short", std::string("YMSG\0\x0c", 6), false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gives a report, including a packet too short to hold a full header, which has no
    // list and no ids.
    const PresenceReport r = ReadPresence(c.packet, c.chat_form);
    EXPECT_EQ(r.list, c.list);
    EXPECT_EQ(r.ids, c.ids);
  }
}

TEST(Presence, FiveThousandGroupsAreReadInOnePass) {
  // 13 bytes a group: as many as one packet holds.
  std::vector<std::pair<std::string, std::string>> pairs{{"8", "1"}};
  for (int i = 0; i < 5000; ++i) {
    pairs.push_back({"7", "ab"});
    pairs.push_back({"13", ""});
  }
  const std::string packet = YmsgPacket(1, pairs);
  // This is checked first so the count below is not read from an empty string.
  ASSERT_FALSE(packet.empty());
  const PresenceReport r = ReadPresence(packet, false);
  // Every one of the 5,000 groups yields an id, and the repeats of "ab" are kept, unlike in the
  // buddy-list text reader.
  EXPECT_EQ(r.ids.size(), 5000u);
}

TEST(OtherReplies, AreReadPairByPair) {
  // The offline name is trimmed; a "7" that is only the value under key 1 gives an empty name.
  EXPECT_EQ(ReadOfflineBuddy(YmsgPacket(2, {{"7", " amy\r\n"}})), "amy");
  EXPECT_EQ(ReadOfflineBuddy(YmsgPacket(2, {{"1", "7"}})), "");
  // The requester is the value of key 3, not the own id under key 1.
  EXPECT_EQ(ReadBuddyRequest(YmsgPacket(15, {{"1", "me"}, {"3", "asker"}, {"14", "hi"}})), "asker");
  const BuddyAddedReply added = ReadBuddyAdded(YmsgPacket(131, {{"1", "me"}, {"7", "amy"}, {"66", "0"}}));
  EXPECT_EQ(added.buddy, "amy");
  EXPECT_EQ(added.state, "0");
  EXPECT_EQ(ReadBuddyRemoved(YmsgPacket(132, {{"1", "me"}, {"65", "Chat"}, {"7", "amy"}})), "amy");
  EXPECT_EQ(ReadBuddyRemoved(YmsgPacket(132, {{"1", "me"}})), "");
  // Without key 87 there is no text; with it, the text comes back untouched, line break included.
  EXPECT_EQ(ReadBuddyListText(YmsgPacket(85, {{"1", "me"}})), std::nullopt);
  EXPECT_EQ(ReadBuddyListText(YmsgPacket(85, {{"1", "me"}, {"87", "G:a\n"}})), std::optional<std::string>("G:a\n"));
}

TEST(CrvnNames, SplitAtCommasWithTheLastPiece) {
  EXPECT_EQ(SplitCrvnNames("amy, bob\r\n,,carl"), (Ids{"amy", "bob", "carl"}));
  // Pieces are split at commas and trimmed, and blank pieces are dropped; "x\ny" holds a line
  // break and is refused, so only z remains.
  EXPECT_EQ(SplitCrvnNames("x\ny,z"), (Ids{"z"}));
  EXPECT_EQ(SplitCrvnNames(""), Ids{});
}

}  // namespace
}  // namespace zorbit::testing
