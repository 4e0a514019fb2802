// YCHT room lines (65, 67): room, sender, text, in that order.
#include "modes/ycht_room_line.h"

#include <gtest/gtest.h>

#include "../packet_bytes.h"
#include "state/connection_mode.h"

namespace zorbit {
namespace {

using testing::kSep;
using testing::YchtBytes;
const std::string kV("\x00\x00\x01\x7D", 4);

struct LineCase {
  const char* name;
  std::string packet;
  bool read;
  std::string room, sender, text;
  bool emote;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class YchtRoomLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(YchtRoomLines, ReadRoomSenderText) {
  const LineCase& c = GetParam();
  const auto line = ReadYchtRoomLine(c.packet);
  ASSERT_EQ(line.has_value(), c.read);
  if (!line) return;
  EXPECT_EQ(line->place, c.room);
  EXPECT_EQ(line->sender, c.sender);
  EXPECT_EQ(line->text, c.text);
  EXPECT_EQ(line->emote, c.emote);
  EXPECT_EQ(line->mode, static_cast<int>(ConnectionMode::kYcht));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YchtRoomLines,
    ::testing::Values(
        LineCase{"Normal", YchtBytes(kV, 65, "Lounge:1" + kSep + "bob" + kSep + "hi"), true, "Lounge:1", "bob", "hi",
                 false},
        LineCase{"Emote", YchtBytes(kV, 67, "R" + kSep + "bob" + kSep + "waves"), true, "R", "bob", "waves", true},
        // The text is the rest of the payload, separators and all.
        LineCase{"SeparatorInText", YchtBytes(kV, 65, "R" + kSep + "bob" + kSep + "a" + kSep + "b"), true, "R", "bob",
                 "a" + kSep + "b", false},
        LineCase{"SenderTrimmed", YchtBytes(kV, 65, "R" + kSep + " bob " + kSep + "x"), true, "R", "bob", "x", false},
        LineCase{"EmptyText", YchtBytes(kV, 65, "R" + kSep + "bob" + kSep), true, "R", "bob", "", false},
        LineCase{"NoSender", YchtBytes(kV, 65, "R"), false, "", "", "", false},
        LineCase{"Empty", YchtBytes(kV, 65, ""), false, "", "", "", false},
        LineCase{"ShortPacket", "YCHT\x00\x00", false, "", "", "", false}));

}  // namespace
}  // namespace zorbit
