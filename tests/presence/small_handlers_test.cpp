// New mail, game notices, the YCHT log-off and the CRVN server texts.
#include <gtest/gtest.h>

#include "connection_support.h"
#include "protocol/dispatch/dispatcher.h"
#include "recording_dispatch_view.h"

namespace zorbit::testing {
namespace {

using M = ConnectionMode;

// kSep follows every key and every value in a YMSG payload, while kCSep comes before every CRVN
// key and value.
const std::string kSep("\xC0\x80", 2);
const std::string kCSep("\xEA\xAE", 2);

// Gives key, separator, value, separator for each pair, so the payload ends with a separator.
std::string Pairs(std::initializer_list<std::pair<const char*, std::string>> kv) {
  std::string out;
  for (const auto& [k, v] : kv) out += k + kSep + v + kSep;
  return out;
}
// Puts the separator before each key and each value, so the payload starts with one and has none
// at the end.
std::string CrvnPairs(std::initializer_list<std::pair<const char*, std::string>> kv) {
  std::string out;
  for (const auto& [k, v] : kv) out += kCSep + k + kCSep + v;
  return out;
}

// Service 11 is read the same way in YMSG and DHTML modes. Key 43 gives the green sender name, 42
// the blue address, 18 the subject after " - ", and 9 the count, which is shown with the web mail
// address. The styled line is followed by one empty line and one scroll.
TEST(MailNotice, ShowsTheStyledLineAnEmptyLineAndScrolls) {
  for (const M mode : {M::kYmsg, M::kDhtml}) {
    RecordingDispatchView view;
    Dispatcher d(view);
    d.SetWebMailAddress("http://mail.test/");
    std::string pending;
    d.Dispatch(mode,
               YmsgPacket(11, Pairs({{"9", "3"}, {"18", "Hello"}, {"42", "a@b.c"}, {"43", "Ann"}})),
               pending);
    const Rgb red{255, 0, 0}, green{0, 128, 0}, blue{0, 0, 255}, black{0, 0, 0};
    const std::vector<ChatRun> expected{
        {"Email Message From: ", red, true, true}, {"Ann", green, true, true},
        {" (", black, true, true},                 {"a@b.c", blue, true, true},
        {") ", black, true, true},                 {" - Hello", green, true, true},
        {" Mail Messages, 3 http://mail.test/", red, true, true}};
    ASSERT_EQ(view.runs.size(), 1u);
    EXPECT_EQ(view.runs[0], expected);
    EXPECT_EQ(view.lines, std::vector<std::string>{""});
    EXPECT_EQ(view.scrolls, 1);
  }
}

// Key 43 is required: with it missing, present at the very end with a separator but no value, or
// present with no separator at all, neither runs nor lines are added.
TEST(MailNotice, WithoutKey43NothingIsShown) {
  RecordingDispatchView view;
  Dispatcher d(view);
  std::string pending;
  d.DispatchYmsg(YmsgPacket(11, Pairs({{"9", "3"}, {"42", "a@b.c"}})), pending);
  // A key with no value at the end of the payload.
  d.DispatchYmsg(YmsgPacket(11, "43" + kSep), pending);
  d.DispatchYmsg(YmsgPacket(11, "43"), pending);
  EXPECT_TRUE(view.runs.empty());
  EXPECT_TRUE(view.lines.empty());
}

// Key 14 holds a location, then a tab and the game name. Anything before "ante?" is dropped and
// the rest is put after the games address. Without a tab the whole text is the location and the
// name is empty, which gives the two spaces. "1\tbye" gives the line for leaving.
TEST(GameNotice, LinesForJoiningAndLeaving) {
  const struct {
    std::string key14;
    std::string line;
  } cases[] = {
      {"junk ante?room=7\tChess", "Bob: Is having a game.. Chess http://g.test/ante?room=7"},
      {"ante?1\tx", "Bob: Is having a game.. x http://g.test/ante?1"},
      {"1\tbye", "Bob: Has Left Yahoo Games!"},
      {"no tab here", "Bob: Is having a game..  http://g.test/no tab here"},
      {"", "Bob: Is having a game..  http://g.test/"},
  };
  for (const auto& c : cases) {
    RecordingDispatchView view;
    Dispatcher d(view);
    d.SetGamesAddress("http://g.test/");
    std::string pending;
    // Key 49 "GAME" picks the game notice out of service 75.
    d.DispatchDhtml(YmsgPacket(75, Pairs({{"4", "Bob"}, {"14", c.key14}, {"49", "GAME"}})),
                    pending);
    EXPECT_EQ(view.lines, std::vector<std::string>{c.line}) << c.key14;
  }
}

// With view.games off, a game notice shows nothing and does not reach the typing handler either. A
// "TYPING" notice is passed to that handler as the whole packet, header included.
TEST(GameNotice, OffOptionShowsNothingAndTypingGoesToItsHandler) {
  RecordingDispatchView view;
  Dispatcher d(view);
  std::vector<std::string> typing;
  d.SetTypingHandler([&](std::string_view p) { typing.emplace_back(p); });
  view.games = false;
  std::string pending;
  d.DispatchYmsg(YmsgPacket(75, Pairs({{"4", "Bob"}, {"14", "1\tx"}, {"49", "GAME"}})), pending);
  EXPECT_TRUE(view.lines.empty());
  EXPECT_TRUE(typing.empty());
  const std::string t = YmsgPacket(75, Pairs({{"4", "Bob"}, {"49", "TYPING"}}));
  d.DispatchYmsg(t, pending);
  EXPECT_EQ(typing, std::vector<std::string>{t});
}

TEST(GameNotice, NulByteWhereASeparatorShouldBe) {
  RecordingDispatchView view;
  Dispatcher d(view);
  std::string pending;
  std::string payload = Pairs({{"4", "Bob"}, {"49", "GAME"}});
  // Index 1 is the first byte of the separator after key "4". Even so, one line is shown and
  // nothing is held back in pending as an unfinished packet.
  payload[1] = '\0';  // "4" NUL 0x80 "Bob" ...
  d.DispatchYmsg(YmsgPacket(75, payload), pending);
  EXPECT_EQ(view.lines.size(), 1u);
  EXPECT_TRUE(pending.empty());
}

// YCHT service 2 ignores its payload: it adds the log-off line and no styled runs, and it does not
// scroll.
TEST(YchtLogoff, AddsOnlyTheLine) {
  RecordingDispatchView view;
  Dispatcher d(view);
  std::string pending;
  d.DispatchYcht(YchtPacket(2, "whatever" + kSep + "x"), pending);
  EXPECT_EQ(view.lines, std::vector<std::string>{"You Have Been Logged Off!"});
  EXPECT_TRUE(view.runs.empty());
  EXPECT_EQ(view.scrolls, 0);
}

// Each CRVN command reads its own keys: 1 reads 41; 64 reads 32, 104 and 43; 160 reads those and
// adds 47 and 160; 171 reads 200 after "Server Message: "; 172 reads 301 to 306; 255 reads 100. A
// missing key, or a key with no value, leaves its part of the line empty.
TEST(CrvnTexts, EachCommandAddsItsLine) {
  const struct {
    std::uint8_t command;
    std::string payload;
    std::string line;
  } cases[] = {
      {1, CrvnPairs({{"41", "Welcome!"}}), "Welcome!"},
      {64, CrvnPairs({{"32", "ann"}, {"104", "Lobby"}, {"43", "noon"}}),
       "User ann is in Lobby and has been logged in since: noon"},
      {160, CrvnPairs({{"32", "ann"}, {"104", "Lobby"}, {"43", "noon"}, {"47", "1.2.3.4"},
                       {"160", "host"}}),
       "User ann is in Lobby and has been logged in since: noon IP: 1.2.3.4 (host)"},
      {171, CrvnPairs({{"200", "Going down"}}), "Server Message: Going down"},
      {172, CrvnPairs({{"301", "1"}, {"302", "2"}, {"303", "3"}, {"304", "4"}, {"305", "5"},
                       {"306", "6"}}),
       "Total Connections: 1 Invalid Logins: 2 ServerStarted: 3 Killed Connections 4 "
       "Users Online: 5 PreConnections: 6"},
      {255, CrvnPairs({{"100", "Notice"}}), "Notice"},
      {171, "", "Server Message: "},
      {171, kCSep + "200", "Server Message: "},  // key with no value at the end
  };
  for (const auto& c : cases) {
    RecordingDispatchView view;
    Dispatcher d(view);
    std::string pending;
    d.DispatchCrvn(CrvnPacket(c.command, "SESS", c.payload), pending);
    EXPECT_EQ(view.lines, std::vector<std::string>{c.line}) << int(c.command);
  }
}

}  // namespace
}  // namespace zorbit::testing
