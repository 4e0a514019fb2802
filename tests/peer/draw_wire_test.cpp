// The drawing game's lines and one server connection's protocol, driven
// without sockets.
#include <gtest/gtest.h>

#include "peer/draw_connection.h"
#include "peer/draw_wire.h"

namespace zorbit {
namespace {

TEST(DrawWire, StrokeLinesAreCheckedValueByValue) {
  struct Case {
    const char* line;
    // A stroke is four numbers and a one-word colour, and the command name ignores case. Numbers
    // outside 1 to 500, including 2147483648, are out of bounds, as is a missing or two-word
    // colour. "1e3" and a 20-digit run are not numbers at all, and a bare DRAW or any other
    // command is skipped.
    DrawLine::Kind kind;
  } cases[] = {
      {"DRAW 1 1 500 500 red", DrawLine::kStroke},
      {"draw 10 20 30 40 Green", DrawLine::kStroke},
      {"DRAW 0 1 2 3 red", DrawLine::kOutOfBounds},
      {"DRAW 2147483648 1 2 3 red", DrawLine::kOutOfBounds},
      {"DRAW 1 1 501 1 red", DrawLine::kOutOfBounds},
      {"DRAW 1 2 3 4", DrawLine::kOutOfBounds},
      {"DRAW 1 2 3 4 dark red", DrawLine::kOutOfBounds},
      {"DRAW 1e3 1 2 3 red", DrawLine::kNotANumber},
      {"DRAW 99999999999999999999 1 2 3 red", DrawLine::kNotANumber},
      {"DRAW", DrawLine::kSkip},
      {"HELLO 1 2 3 4 red", DrawLine::kSkip},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDrawLine(c.line).kind, c.kind) << c.line;
}

TEST(DrawWire, RelayedStrokesAreReadFromTheEnd) {
  // The fields are read from the end of the line, so a name with spaces stays whole.
  const auto s = ReadRelayLine("DRAWMSG john smith 1 2 3 4 red");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "john smith");
  EXPECT_EQ(s->stroke.x1, 1);
  EXPECT_EQ(s->stroke.y2, 4);
  EXPECT_EQ(s->stroke.colour, "red");
  // Relayed coordinates are clamped to 1 to 500, not rejected: 0 and -5 become 1, and 9999 becomes
  // 500.
  const auto clamped = ReadRelayLine("DRAWMSG x 0 9999 -5 250 blue");
  ASSERT_TRUE(clamped);
  EXPECT_EQ(clamped->stroke.x1, 1);
  EXPECT_EQ(clamped->stroke.y1, 500);
  EXPECT_EQ(clamped->stroke.x2, 1);
  // A missing field, or the lower-case command name, makes the relay line unreadable.
  EXPECT_FALSE(ReadRelayLine("DRAWMSG x 1 2 3 red"));
  EXPECT_FALSE(ReadRelayLine("drawmsg x 1 2 3 4 red"));
}

// However the bytes come (one big read, a CR and its LF in two reads, a
// byte at a time), the reader keeps at most one line's bytes and fails on
// a longer line for good.
TEST(DrawWire, LineReaderKeepsAtMostOneLineAndFailsForGood) {
  // A line of exactly kMaxDrawLine bytes is still accepted; one byte more fails.
  const std::string longest(kMaxDrawLine, 'a');
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
    bool ok;
  } cases[] = {
      {"CR LF split", {"ab\r", "\ncd\r\n"}, {"ab", "cd"}, true},
      {"longest line", {longest + "\r\n"}, {longest}, true},
      {"longest line cut", {longest.substr(0, 100), longest.substr(100) + "\r", "\n"}, {longest}, true},
      {"line one too long", {"x" + longest + "\r\n", "ok\r\n"}, {}, false},
      {"good lines then a flood", {"a\r\nb\r\n" + std::string(1 << 20, 'z'), "c\r\n"}, {"a", "b"}, false},
      {"flood in small reads", {std::string(300, 'z'), std::string(300, 'z'), "\r\n"}, {}, false},
  };
  for (const Case& c : cases) {
    DrawLineReader reader;
    std::vector<std::string> lines;
    bool ok = true;
    for (const std::string& r : c.reads) {
      // The results are ANDed, so a single failed Feed stays visible. After a failure the reader
      // delivers no more lines, not even the "ok" and "c" that follow.
      ok = reader.Feed(r, [&](std::string_view l) { lines.emplace_back(l); }) && ok;
      // The "longest line cut" case shows a buffer can hold a full line plus its CR while waiting
      // for the LF, which is kMaxDrawLine + 1 bytes.
      EXPECT_LE(reader.buffered(), kMaxDrawLine + 1) << c.what;
    }
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(ok, c.ok) << c.what;
  }
}

TEST(DrawWire, ClientReaderReportsRelayedStrokesAndTheLastLine) {
  DrawClientReader reader;
  // The unfinished DRAWMSG waits for the next Feed. last is the newest complete line, whether or
  // not it parsed as a stroke.
  auto read = reader.Feed("WELCOME Welcome to this server\r\nLOGIN_OK\r\nDRAWMSG <h1>big</h1> 1 2 3");
  EXPECT_TRUE(read.ok);
  EXPECT_TRUE(read.strokes.empty());
  EXPECT_EQ(read.last, "LOGIN_OK");
  read = reader.Feed(" 4 red\r\nDRAWMSG x 1 2 3\r\n");
  ASSERT_EQ(read.strokes.size(), 1u);
  // The name is kept as plain text, markup and all.
  EXPECT_EQ(read.strokes[0].name, "<h1>big</h1>");
  EXPECT_EQ(read.strokes[0].stroke.y2, 4);
  EXPECT_EQ(read.last, "DRAWMSG x 1 2 3");
  // An unterminated run of kMaxDrawLine + 2 bytes fails the reader, and the valid line fed after
  // it fails too.
  EXPECT_FALSE(reader.Feed(std::string(kMaxDrawLine + 2, 'q')).ok);
  EXPECT_FALSE(reader.Feed("DRAWMSG a 1 2 3 4 red\r\n").ok);
}

class DrawConnectionTest : public ::testing::Test {
 protected:
  // Holds the logged-in names, shared by every connection a test creates.
  DrawNames names_;
};

TEST_F(DrawConnectionTest, LogsInAndRelaysStrokesCutAnywhere) {
  DrawConnection c(names_);
  const std::string wire = "login Demo\r\nDRAW 1 1 500 500 red\r\nNOISE\r\ndraw 5 6 7 8 blue\r\n";
  std::vector<std::string> replies, relays;
  // Feeding one byte at a time shows that lines split anywhere are joined. NOISE is ignored,
  // lower-case commands are accepted, and the login name keeps its case in relays.
  for (char ch : wire) {
    const auto out = c.Feed(std::string_view(&ch, 1));
    ASSERT_FALSE(out.close);
    replies.insert(replies.end(), out.reply.begin(), out.reply.end());
    relays.insert(relays.end(), out.broadcast.begin(), out.broadcast.end());
  }
  EXPECT_EQ(replies, std::vector<std::string>{kDrawLoginOk});
  EXPECT_EQ(relays, (std::vector<std::string>{"DRAWMSG Demo 1 1 500 500 red", "DRAWMSG Demo 5 6 7 8 blue"}));
}

TEST_F(DrawConnectionTest, OutOfBoundsAfterAGoodStrokeRelaysTheFirstAndCloses) {
  DrawConnection c(names_);
  c.Feed("LOGIN a\r\n");
  // The out-of-bounds stroke gets one reply and a close, and the stroke after it is never relayed.
  const auto out = c.Feed("DRAW 1 2 3 4 red\r\nDRAW 0 2 3 4 red\r\nDRAW 5 5 5 5 red\r\n");
  EXPECT_EQ(out.broadcast, std::vector<std::string>{"DRAWMSG a 1 2 3 4 red"});
  EXPECT_EQ(out.reply, std::vector<std::string>{kDrawOutOfBounds});
  EXPECT_TRUE(out.close);
}

TEST_F(DrawConnectionTest, NamesAreUniqueWithoutRegardToCaseUntilTheirConnectionEnds) {
  // Held in a unique_ptr so the connection can be destroyed partway through the test.
  auto first = std::make_unique<DrawConnection>(names_);
  first->Feed("LOGIN Demo\r\n");
  {
    DrawConnection second(names_);
    const auto out = second.Feed("LOGIN dEMO\r\n");
    EXPECT_EQ(out.reply, std::vector<std::string>{kDrawNameInUse});
    EXPECT_TRUE(out.close);
  }
  // Destroying the first connection frees "Demo", so the third login succeeds.
  first.reset();
  DrawConnection third(names_);
  EXPECT_EQ(third.Feed("LOGIN demo\r\n").reply, std::vector<std::string>{kDrawLoginOk});
}

TEST_F(DrawConnectionTest, BadLoginsAndLongLinesClose) {
  // Each wire closes the connection: a command other than LOGIN before login, a blank name, or 600
  // bytes with no line end.
  for (const std::string& wire : {std::string("HELLO\r\n"), std::string("LOGIN \r\n"), std::string(600, 'x')}) {
    DrawConnection c(names_);
    EXPECT_TRUE(c.Feed(wire).close) << wire.substr(0, 10);
  }
}

}  // namespace
}  // namespace zorbit
