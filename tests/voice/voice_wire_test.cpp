// The voice frames: fields round-trip, a stream cut anywhere reads the
// same, and bad lengths or short fields are refused without reading past
// the end.
#include <gtest/gtest.h>

#include "voice/voice_wire.h"

namespace zorbit {
namespace {

TEST(VoiceWireTest, FramesSurviveAnyCutOfTheStream) {
  const std::string stream = VoiceFrameWriter(VoiceMsg::kEntry).Number(-7).Text("Alice").Finish() +
                             VoiceFrameWriter(VoiceMsg::kAudioFrom).Number(3).Samples({-32768, 0, 32767}).Finish();
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    VoiceFrameReader reader;
    reader.Feed(std::string_view(stream).substr(0, cut));
    std::vector<VoiceFrame> frames;
    while (auto f = reader.Next()) frames.push_back(*f);
    reader.Feed(std::string_view(stream).substr(cut));
    while (auto f = reader.Next()) frames.push_back(*f);
    ASSERT_EQ(frames.size(), 2u) << cut;
    VoiceFieldReader entry(frames[0].fields);
    EXPECT_EQ(entry.Number(), -7);
    EXPECT_EQ(entry.Text(), "Alice");
    VoiceFieldReader audio(frames[1].fields);
    EXPECT_EQ(audio.Number(), 3);
    EXPECT_EQ(audio.Samples(), (std::vector<std::int16_t>{-32768, 0, 32767}));
  }
}

TEST(VoiceWireTest, BadLengthsBreakTheStream) {
  const struct {
    std::string bytes;
    bool broken;
  } cases[] = {
      {std::string("\0\0\0\0", 4), true},                         // empty body
      {std::string("\0\x01\0\x01", 4) + "x", true},               // 64 KiB + 1
      {std::string("\0\x10\0\0", 4), true},                        // 1 MB
      {std::string("\0\x01\0\0", 4) + std::string(10, 'x'), false} // 64 KiB, still coming
  };
  for (const auto& c : cases) {
    VoiceFrameReader reader;
    reader.Feed(c.bytes);
    EXPECT_FALSE(reader.Next());
    EXPECT_EQ(reader.broken(), c.broken);
  }
}

TEST(VoiceWireTest, ShortFieldsFailAndStayFailed) {
  const std::string fields("\0\x09" "ab", 4);  // a text of 9 with 2 bytes
  VoiceFieldReader r(fields);
  EXPECT_FALSE(r.Text());
  EXPECT_FALSE(r.Number());
  EXPECT_TRUE(r.Samples().empty());
  EXPECT_FALSE(r.ok());
  // Texts are cut to the longest name on writing.
  VoiceFrameReader reader;
  reader.Feed(VoiceFrameWriter(VoiceMsg::kExit).Text(std::string(1000, 'n')).Finish());
  const auto f = reader.Next();
  ASSERT_TRUE(f);
  EXPECT_EQ(VoiceFieldReader(f->fields).Text()->size(), kMaxVoiceName);
}

}  // namespace
}  // namespace zorbit
