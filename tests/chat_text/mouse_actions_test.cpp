// What a mouse press in the chat display means.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chat_text/mouse_actions.h"

namespace zorbit {
namespace {

// Offsets index into text: 4 is the space after "bob:", 23 is the first letter after the line
// feed, and 999 lies past the end, which falls back to the last word.
TEST(WordAt, TakesTheWordAroundThePointer) {
  const std::string text = "bob: see www.x.com now\nnext";
  EXPECT_EQ(WordAt(text, 0), "bob:");
  EXPECT_EQ(WordAt(text, 2), "bob:");
  EXPECT_EQ(WordAt(text, 12), "www.x.com");
  EXPECT_EQ(WordAt(text, 4), "bob:");  // on the space: the word before it
  EXPECT_EQ(WordAt(text, 23), "next");
  EXPECT_EQ(WordAt(text, 999), "next");
  EXPECT_EQ(WordAt("", 0), "");
}

TEST(ClickedUserId, CutsMarksAndPunctuation) {
  const struct {
    const char* word;
    const char* id;
  } cases[] = {
      {"bob:", "bob"}, {"bob*:", "bob"}, {"bob*", "bob"}, {"bob,", "bob"},
      {"bob.", "bob"}, {"bob", "bob"},   {":x", ""},      {"", ""},
  };
  // Trailing ":", "*", "," and "." are cut, while a word starting with ":" gives an empty id.
  for (const auto& c : cases) EXPECT_EQ(ClickedUserId(c.word), c.id) << c.word;
}

TEST(DecideRightClick, UserMenuForKnownIds) {
  const std::set<std::string> room = {"bob"}, gone = {"eve"};
  auto inRoom = [&](const std::string& id) { return room.count(id) > 0; };
  auto known = [&](const std::string& id) { return gone.count(id) > 0; };
  // A menu opens for an id that is in the room or known but absent; the title marks the second
  // kind with "(Not in Room)".
  RightClick c = DecideRightClick("bob*:", inRoom, known);
  EXPECT_TRUE(c.userMenu);
  EXPECT_EQ(UserMenuTitle(c.id, c.inRoom), "Action for user bob");
  c = DecideRightClick("eve:", inRoom, known);
  EXPECT_TRUE(c.userMenu);
  EXPECT_EQ(UserMenuTitle(c.id, c.inRoom), "Action for user eve (Not in Room)");
  EXPECT_FALSE(DecideRightClick("hello", inRoom, known).userMenu);
}

TEST(DecideLeftClick, UrlSelectorOrPictureDownload) {
  const std::vector<std::string> urls = {"http://www.x.com/a.JPG?full"};
  // A plain word does nothing. An address opens the selector with the word itself, or with the
  // stored address it begins, "?full" query included. A ".bmp" address with the last argument true
  // asks for an image download instead.
  LeftClick c = DecideLeftClick("word", urls, true);
  EXPECT_EQ(c.kind, LeftClick::Kind::None);
  c = DecideLeftClick("www.y.com", urls, true);
  EXPECT_EQ(c.kind, LeftClick::Kind::UrlSelector);
  EXPECT_EQ(c.url, "www.y.com");
  c = DecideLeftClick("http://www.x.com/a.JPG", urls, false);
  EXPECT_EQ(c.kind, LeftClick::Kind::UrlSelector);
  EXPECT_EQ(c.url, "http://www.x.com/a.JPG?full");
  c = DecideLeftClick("http://z.org/p.bmp", urls, true);
  EXPECT_EQ(c.kind, LeftClick::Kind::DownloadImage);
  EXPECT_EQ(c.status, "Attempting to download image: http://z.org/p.bmp");
}

}  // namespace
}  // namespace zorbit
