/*
 * Tests ReadClientMarkers, which removes client-marker tags from a line in place and writes what
 * they say into a speaker record. With avatarsOn it also asks an avatar sink for pictures. Local
 * time and line number are read independently of the client marker. Among the client markers, only
 * the first kind in table order is handled, and when no specific marker matches, a generic font
 * tag names the client. Bad, empty or overlong values are checked for both the record and the
 * text.
 */
#include "chat_text/client_markers.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_speaker.h"

namespace zorbit {
namespace {

using testing::RecordingAvatars;
using testing::RecordingSpeaker;

DecodeOptions AvatarsOn() {
  DecodeOptions o;
  o.avatarsOn = true;
  return o;
}

// Keeps the edited text and both recorders together, so one call can be inspected afterwards.
struct Read {
  std::string text;
  RecordingSpeaker speaker;
  RecordingAvatars avatars;
};

Read ReadMarkers(std::string text, const DecodeOptions& options = {}) {
  Read r;
  r.text = std::move(text);
  ReadClientMarkers(r.text, options, r.speaker, &r.avatars);
  return r;
}

// All three tags are removed; the YHLT tag sets the client and the info.
TEST(ClientMarkers, LocalTimeAndLineNumberAreReadIndependently) {
  Read r = ReadMarkers("<font ltime 12.5>hi<font line# 42 ><font YHLT 2.1>");
  EXPECT_EQ(r.text, "hi");
  EXPECT_EQ(r.speaker.localTime, 12.5);
  EXPECT_EQ(r.speaker.lineNumber, 42);
  EXPECT_EQ(r.speaker.chatClient, "YahElite");
  EXPECT_EQ(r.speaker.extendedInfo, "2.1");
}

// Each value is unreadable: a word, an overflow, nan, a missing number, a too-large or fractional
// line number. The tag still goes, and the field stays unset.
TEST(ClientMarkers, UnreadableNumbersLeaveTheRecordButGoFromTheText) {
  for (std::string_view line :
       {"<font ltime soon>x", "<font ltime 1e999>x", "<font ltime nan>x", "<font line#>x",
        "<font line# 99999999999>x", "<font line# 4.5>x", "<font ltime >x"}) {
    Read r = ReadMarkers(std::string(line));
    EXPECT_EQ(r.text, "x") << line;
    EXPECT_FALSE(r.speaker.localTime) << line;
    EXPECT_FALSE(r.speaker.lineNumber) << line;
  }
}

// YHLT is handled even though the Zorbit tag comes first in the text; every YHLT tag is removed
// and the Zorbit tag is left.
TEST(ClientMarkers, OnlyTheFirstKindInTableOrderIsHandled) {
  Read r = ReadMarkers("<font Zorbit Star><font YHLT elite>x<font YHLT again>");
  EXPECT_EQ(r.speaker.chatClient, "YahElite");
  EXPECT_EQ(r.speaker.extendedInfo, "elite");
  EXPECT_FALSE(r.speaker.avatarName);
  EXPECT_EQ(r.text, "<font Zorbit Star>x");  // left for the later font steps
}

// Lower-case "yhlt" misses the YHLT marker, and the generic rule stores it in lower case.
TEST(ClientMarkers, MarkersAreCaseSensitive) {
  Read r = ReadMarkers("<font yhlt 1>x");
  EXPECT_EQ(r.speaker.chatClient, "yhlt");  // the generic rule, lower case
  EXPECT_EQ(r.speaker.extendedInfo, "1");
}

// The Zorbit marker stores the avatar in lower case ("Star" becomes "star") and asks for it as
// Visagio only when avatars are on.
TEST(ClientMarkers, ZorbitMarkerSetsLowerCaseAvatarAndAsksForIt) {
  Read off = ReadMarkers("<font Zorbit Star>hi");
  EXPECT_EQ(off.text, "hi");
  EXPECT_EQ(off.speaker.chatClient, "Zorbit");
  EXPECT_EQ(off.speaker.avatarName, "star");
  EXPECT_TRUE(off.avatars.requests.empty());

  Read on = ReadMarkers("<font Zorbit Star>hi", AvatarsOn());
  ASSERT_EQ(on.avatars.requests.size(), 1u);
  EXPECT_EQ(on.avatars.requests[0].first, AvatarKind::Visagio);
  EXPECT_EQ(on.avatars.requests[0].second, "star");
}

// The ALT ID form keeps "MyPic" as written and requests nothing, even with avatars on.
TEST(ClientMarkers, AltIdMarkerKeepsTheNameAsWritten) {
  Read r = ReadMarkers("<ALT ID=Zorbit MyPic>hey", AvatarsOn());
  EXPECT_EQ(r.text, "hey");
  EXPECT_EQ(r.speaker.chatClient, "Zorbit");
  EXPECT_EQ(r.speaker.avatarName, "MyPic");
  EXPECT_TRUE(r.avatars.requests.empty());
}

// "ext" names Cheeta Chat and keeps the info verbatim; the avatar "cheeta_Tiger" is stored and
// requested only when avatars are on.
TEST(ClientMarkers, CheetaMarkerCarriesInfoAndAvatar) {
  Read off = ReadMarkers("<font ext 5.0;Tiger ; x>hi");
  EXPECT_EQ(off.text, "hi");
  EXPECT_EQ(off.speaker.chatClient, "Cheeta Chat");
  EXPECT_EQ(off.speaker.extendedInfo, "5.0;Tiger ; x");
  EXPECT_FALSE(off.speaker.avatarName);

  Read on = ReadMarkers("<font ext 5.0;Tiger ; x>hi", AvatarsOn());
  EXPECT_EQ(on.speaker.avatarName, "cheeta_Tiger");
  ASSERT_EQ(on.avatars.requests.size(), 1u);
  EXPECT_EQ(on.avatars.requests[0].first, AvatarKind::Cheeta);
  EXPECT_EQ(on.avatars.requests[0].second, "Tiger");
}

// The name is the text between the first and second ';', trimmed, or "" when there is none.
TEST(ClientMarkers, CheetaAvatarName) {
  EXPECT_EQ(CheetaAvatarName("1;abc;2"), "abc");
  EXPECT_EQ(CheetaAvatarName("1; abc "), "abc");
  EXPECT_EQ(CheetaAvatarName("1;;2"), "");
  EXPECT_EQ(CheetaAvatarName("no separator"), "");
}

// Path characters, 10000 characters or an inner space reject the avatar, but the client is still
// recorded.
TEST(ClientMarkers, InvalidAvatarNamesAreNeitherStoredNorFetched) {
  const std::string longName(10000, 'a');
  for (const std::string& line : std::vector<std::string>{
           "<font Zorbit ../../etc/passwd>x", "<font Zorbit " + longName + ">x",
        "<font ext 1;..\\evil;>x", "<font ext 1;" + longName + ";>x",
        "<ALT ID=Zorbit a b>x"}) {
    Read r = ReadMarkers(line, AvatarsOn());
    EXPECT_EQ(r.text, "x");
    EXPECT_FALSE(r.speaker.avatarName) << line.substr(0, 40);
    EXPECT_TRUE(r.avatars.requests.empty()) << line.substr(0, 40);
    ASSERT_TRUE(r.speaker.chatClient);
  }
}

// Empty values make no write to the record, yet the tag is removed.
TEST(ClientMarkers, EmptyValuesChangeNothingButAreRemoved) {
  for (std::string_view line : {"<font YHLT>x", "<font ext >x", "<font Zorbit>x",
                                "<ALT ID=Zorbit   >x", "<font >x"}) {
    Read r = ReadMarkers(std::string(line), AvatarsOn());
    EXPECT_EQ(r.speaker.writes, 0) << line;
    if (line != "<font >x") {
      EXPECT_EQ(r.text, "x") << line;
    }
  }
}

// The first font tag stays in the text, later ones are removed, and the last supplies the client
// name (its first word) and the info (the rest), both in lower case.
TEST(ClientMarkers, GenericTagSkipsTheFirstFontTagOfSeveral) {
  struct Case {
    std::string line, text, client, info;
  };
  const Case cases[] = {
      {"<font CoolChat 3.1 Beta>hi", "hi", "coolchat", "3.1 beta"},
      {"<font Solo>hi", "hi", "solo", ""},
      {"<font First 1><font Second 2>hi", "<font First 1>hi", "second", "2"},
      {"<font face=\"Arial\"><font Other v>hi", "<font face=\"Arial\">hi", "other", "v"},
      {"<font face=\"Arial\"><font A 1><font B 2>hi", "<font face=\"Arial\">hi", "b", "2"},
  };
  for (const Case& c : cases) {
    Read r = ReadMarkers(c.line);
    EXPECT_EQ(r.text, c.text) << c.line;
    EXPECT_EQ(r.speaker.chatClient, c.client) << c.line;
    EXPECT_EQ(r.speaker.extendedInfo, c.info) << c.line;
  }
}

// Tags carrying face, size or colour, even inside a word like "SurFace", and quoted tags record
// nothing and stay in the text.
TEST(ClientMarkers, FontFaceSizeColourAndQuotedTagsAreNotClients) {
  for (std::string_view line :
       {"<font face=Arial>x", "<font size=3>x", "<font color=red>x", "<font Fancy \"q\">x",
        "<font x><font SurFace 1>y"}) {
    Read r = ReadMarkers(std::string(line));
    EXPECT_EQ(r.speaker.writes, 0) << line;
    EXPECT_EQ(r.text, line) << line;
  }
}

// A 10000-character value is cut to kUserTextMax.
TEST(ClientMarkers, LongValuesAreCutToTheRecordSize) {
  Read r = ReadMarkers("<font YHLT " + std::string(10000, 'v') + ">x");
  ASSERT_TRUE(r.speaker.extendedInfo);
  EXPECT_EQ(r.speaker.extendedInfo->size(), kUserTextMax);
  EXPECT_EQ(r.text, "x");
}

}  // namespace
}  // namespace zorbit
