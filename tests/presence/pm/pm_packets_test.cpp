// The readers of received private messages and typing notices.
#include <gtest/gtest.h>

#include <random>

#include "presence/pm/pm_packets.h"
#include "protocol/crvn_codec.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Pairs are written in the order given, with kV9, kStatus5A55AA55 and four zero bytes. Key order
// and duplicate keys in a case therefore reach the reader as written.
std::string Ymsg(YmsgService service, const Pairs& pairs) {
  YmsgWriter w(kV9, service, kStatus5A55AA55, std::string(4, '\0'));
  for (const auto& [k, v] : pairs) w.Pair(k, v);
  return w.Finish();
}

// Wraps kFieldSep in a std::string so payloads can be joined with +.
std::string Sep() { return std::string(kFieldSep); }

struct YmsgCase {
  const char* name;
  YmsgService service;
  Pairs pairs;
  // read says whether a message must come back; sender, target and text are checked only when it
  // does.
  bool read;
  std::string sender, target, text;
};

TEST(PmPackets, YmsgPrivateMessages) {
  // One byte over kMaxPmIdBytes must be refused for either id, while exactly kMaxPmIdBytes is
  // accepted.
  const std::string long_id(kMaxPmIdBytes + 1, 'x');
  const std::string max_id(kMaxPmIdBytes, 'x');
  // The cases pin whole-key matching: "4ever" under key 5 and "5 eve" under key 14 are values, and
  // keys 49 and 41 are never taken for key 4. The first of two key 5 values wins, and a missing
  // key 14 reads as empty text. A missing key 4, an over-long id or a room-message service gives
  // nothing.
  const std::vector<YmsgCase> cases = {
      {"service 6 as the server sends it", YmsgService::kMessage,
       {{"5", "me"}, {"4", "bob"}, {"14", "hi there"}, {"97", "1"}}, true, "bob", "me", "hi there"},
      {"service 32", YmsgService::kMessageAlt, {{"4", "bob"}, {"5", "me"}, {"14", "yo"}}, true,
       "bob", "me", "yo"},
      {"an own id that begins with the sender key", YmsgService::kMessage,
       {{"5", "4ever"}, {"4", "bob"}, {"14", "x"}}, true, "bob", "4ever", "x"},
      {"a text that begins with the target key", YmsgService::kMessage,
       {{"4", "bob"}, {"14", "5 eve"}, {"5", "me"}}, true, "bob", "me", "5 eve"},
      {"a longer key that begins with the sender key", YmsgService::kMessage,
       {{"49", "TYPING"}, {"41", "z"}, {"4", "bob"}, {"5", "me"}, {"14", "t"}}, true, "bob", "me",
       "t"},
      {"the first of two target keys", YmsgService::kMessage,
       {{"4", "bob"}, {"5", "me"}, {"5", "eve"}, {"14", "t"}}, true, "bob", "me", "t"},
      {"no text key: empty text", YmsgService::kMessage, {{"4", "bob"}, {"5", "me"}}, true, "bob",
       "me", ""},
      {"an id of the longest length", YmsgService::kMessage, {{"4", max_id}, {"5", "me"}}, true,
       max_id, "me", ""},
      {"no sender", YmsgService::kMessage, {{"5", "me"}, {"14", "hi"}}, false, "", "", ""},
      {"a sender id too long", YmsgService::kMessage, {{"4", long_id}, {"5", "me"}}, false, "", "",
       ""},
      {"a target id too long", YmsgService::kMessage, {{"4", "bob"}, {"5", long_id}}, false, "",
       "", ""},
      {"another service", YmsgService::kRoomMessage, {{"4", "bob"}, {"5", "me"}, {"14", "x"}},
       false, "", "", ""},
  };
  for (const YmsgCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pm = ReadYmsgPrivateMessage(Ymsg(c.service, c.pairs));
    ASSERT_EQ(pm.has_value(), c.read);
    // Only read cases go on to have their fields compared.
    if (!pm) continue;
    EXPECT_EQ(pm->sender, c.sender);
    EXPECT_EQ(pm->target, c.target);
    EXPECT_EQ(pm->text, c.text);
  }
}

// Raw writes key 14 and its value with no separator after the value. The reader must end it at the
// end of the packet and still return it whole.
TEST(PmPackets, YmsgLastValueWithoutClosingSeparator) {
  YmsgWriter w(kV9, YmsgService::kMessage, kStatusZero, std::string(4, '\0'));
  w.Pair("4", "bob").Pair("5", "me").Raw("14").Raw(kFieldSep).Raw("tail");
  const auto pm = ReadYmsgPrivateMessage(w.Finish());
  ASSERT_TRUE(pm);
  EXPECT_EQ(pm->text, "tail");
}

// Inputs shorter than a header give nothing from either reader instead of reading past the end.
TEST(PmPackets, YmsgTooShortForAHeader) {
  EXPECT_FALSE(ReadYmsgPrivateMessage("YMSG"));
  EXPECT_FALSE(ReadYmsgPrivateMessage(""));
  EXPECT_FALSE(ReadTypingNotice("YMSG\x00\x00"));
}

struct YchtCase {
  const char* name;
  // The command is a plain number so the cases can use 69 and 65 and cast when building.
  std::uint32_t command;
  std::string payload;
  bool read;
  std::string sender, target, text;
};

TEST(PmPackets, YchtPrivateMessages) {
  const std::string s = Sep();
  // The YCHT payload is positional: sender, target, text, split on the separator. The text stops
  // at the next separator and may be empty, but the second separator must be present. An empty
  // sender gives nothing, and 0x01 bytes stay in the text. "a\x01" "b" is split so that "b" is not
  // read as part of the hex escape.
  const std::vector<YchtCase> cases = {
      {"three fields", 69, "bob" + s + "me" + s + "hello", true, "bob", "me", "hello"},
      {"the text runs to the next separator", 69, "bob" + s + "me" + s + "a" + s + "b", true,
       "bob", "me", "a"},
      {"an empty text", 69, "bob" + s + "me" + s, true, "bob", "me", ""},
      {"the text holds 0x01 bytes", 69, "bob" + s + "me" + s + "a\x01" "b", true, "bob", "me",
       "a\x01" "b"},
      {"two fields", 69, "bob" + s + "me", false, "", "", ""},
      {"no separator", 69, "bob", false, "", "", ""},
      {"no sender", 69, s + "me" + s + "x", false, "", "", ""},
      {"a room message", 65, "bob" + s + "me" + s + "x", false, "", "", ""},
  };
  for (const YchtCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string packet =
        BuildYchtPacket(kYchtV17D, static_cast<YchtCommand>(c.command), c.payload);
    const auto pm = ReadYchtPrivateMessage(packet);
    ASSERT_EQ(pm.has_value(), c.read);
    if (!pm) continue;
    EXPECT_EQ(pm->sender, c.sender);
    EXPECT_EQ(pm->target, c.target);
    EXPECT_EQ(pm->text, c.text);
  }
}

// Key 31 gives the sender and key 41 the text. The target comes from the second argument as given,
// so "Me" keeps its case. A packet without key 31, or with the room-message command, gives
// nothing.
TEST(PmPackets, CrvnPrivateMessageIsForTheOwnId) {
  const std::string zero(4, '\0');
  const auto pm = ReadCrvnPrivateMessage(
      CrvnWriter(CrvnCommand::kPrivateMessage, zero).Field("31", "bob").Field("41", "hey").Finish(),
      "Me");
  ASSERT_TRUE(pm);
  EXPECT_EQ(pm->sender, "bob");
  EXPECT_EQ(pm->target, "Me");
  EXPECT_EQ(pm->text, "hey");

  EXPECT_FALSE(ReadCrvnPrivateMessage(
      CrvnWriter(CrvnCommand::kPrivateMessage, zero).Field("41", "hey").Finish(), "me"));
  EXPECT_FALSE(ReadCrvnPrivateMessage(
      CrvnWriter(CrvnCommand::kRoomMessage, zero).Field("31", "bob").Field("41", "x").Finish(),
      "me"));
}

// Key 4 gives the sender, 13 the state and 49 the kind. A notice without key 4, or the same pairs
// under the message service, gives nothing.
TEST(PmPackets, TypingNotices) {
  const auto typing = ReadTypingNotice(
      Ymsg(YmsgService::kNotify, {{"5", "me"}, {"4", "bob"}, {"13", "1"}, {"49", "TYPING"}}));
  ASSERT_TRUE(typing);
  EXPECT_EQ(typing->sender, "bob");
  EXPECT_EQ(typing->state, "1");
  EXPECT_EQ(typing->kind, "TYPING");

  EXPECT_FALSE(ReadTypingNotice(Ymsg(YmsgService::kNotify, {{"13", "1"}, {"49", "TYPING"}})));
  EXPECT_FALSE(ReadTypingNotice(
      Ymsg(YmsgService::kMessage, {{"4", "bob"}, {"13", "1"}, {"49", "TYPING"}})));
}

// A frame full of separators, or of more pairs than are looked at, reads
// in one bounded walk; the sender behind the bound is not found.
TEST(PmPackets, HostileYmsgPayloads) {
  YmsgWriter seps(kV9, YmsgService::kMessage, kStatusZero, std::string(4, '\0'));
  std::string many;
  // 30000 separators and no key at all: the reader must walk them once and find no sender.
  for (int i = 0; i < 30000; ++i) many += kFieldSep;
  seps.Raw(many);
  EXPECT_FALSE(ReadYmsgPrivateMessage(seps.Finish()));

  Pairs junk;
  // kMaxPmPairs filler pairs come first, so key 4 sits just past the number of pairs looked at and
  // is expected not to be found.
  for (std::size_t i = 0; i < kMaxPmPairs; ++i) junk.emplace_back("97", "1");
  junk.emplace_back("4", "bob");
  EXPECT_FALSE(ReadYmsgPrivateMessage(Ymsg(YmsgService::kMessage, junk)));
}

// Random bytes behind valid headers never crash a reader, and what is read
// comes from the packet.
TEST(PmPackets, RandomPayloads) {
  std::mt19937 rng(7);
  // "abc" is a separate literal because after "\xAE" its letters would continue the hex escape;
  // the explicit length 10 covers the bytes before it.
  const std::string alphabet = std::string("45139\x01\xC0\x80\xEA\xAE", 10) + "abc";
  for (int round = 0; round < 2000; ++round) {
    // Payloads of 0 to 199 bytes are drawn from key digits, 0x01, the listed high bytes and three
    // letters.
    std::string payload(rng() % 200, '\0');
    for (char& c : payload) c = alphabet[rng() % alphabet.size()];
    YmsgWriter w(kV9, round % 2 ? YmsgService::kMessage : YmsgService::kNotify, kStatusZero,
                 std::string(4, '\0'));
    const std::string ymsg = w.Raw(payload).Finish();
    if (const auto pm = ReadYmsgPrivateMessage(ymsg)) {
      // Every field read is a piece of the payload, so their sizes together cannot exceed its
      // size.
      EXPECT_LE(pm->sender.size() + pm->target.size() + pm->text.size(), payload.size());
    }
    // The result is not checked; the test only requires that reading returns.
    ReadTypingNotice(ymsg);
    if (const auto pm = ReadYchtPrivateMessage(
            BuildYchtPacket(kYchtV17D, YchtCommand::kPrivateMessage, payload))) {
      EXPECT_LE(pm->sender.size() + pm->target.size() + pm->text.size(), payload.size());
    }
    // The CRVN framing is finished before the payload is appended, so the random bytes come after
    // it.
    std::string crvn = CrvnWriter(CrvnCommand::kPrivateMessage, std::string(4, '\0')).Finish();
    crvn += payload;
    ReadCrvnPrivateMessage(crvn, "me");
  }
}

}  // namespace
}  // namespace zorbit
