/*
 * Checks the player text functions against a fake window lookup, plus the ticker's width and
 * rotation and the .mp3 filter. FakePlayers answers Find with the title stored under an exact
 * class name. Each case passes FindPlayer one player's list of classes.
 */
#include "automation/media_titles.h"

#include <gtest/gtest.h>

#include <map>

namespace zorbit {
namespace {

class FakePlayers : public MediaPlayers {
 public:
  std::map<std::string, std::string> windows;  // class -> title
  // Only an exact class match is found; any other class yields nullopt.
  std::optional<PlayerWindow> Find(std::string_view cls) override {
    const auto it = windows.find(std::string(cls));
    if (it == windows.end()) return std::nullopt;
    return PlayerWindow{it->first, it->second};
  }
};

TEST(MediaTitlesTest, Texts) {
  struct Case {
    std::map<std::string, std::string> windows;
    std::string winamp, ultra, mplayer;
  };
  // Each row gives the open windows, then the three expected texts. The application's own suffix
  // is dropped from a title. A title that is only the application's name falls through to the next
  // class in the first row set. The media player text cuts at the first ".mp3" in any letter case.
  const Case cases[] = {
      {{{"winamp", "12. Band - Song - Winamp"}},
       "(Winamp V0.XX) Winamp Is Currently Playing: 12. Band - Song", kUltraNotRunning, kMediaPlayerNotRunning},
      {{{"STUDIO", "Winamp"}, {"winamp v1.x", "Song"}},
       "(Winamp V1 - 2) Winamp Is Currently Playing: Song", kUltraNotRunning, kMediaPlayerNotRunning},
      {{{"STUDIO", "Winamp - Intro"}}, "(Winamp V3) Winamp Is Currently Playing: Winamp - Intro", kUltraNotRunning,
       kMediaPlayerNotRunning},
      {{{"UltraPlayerMainWindowClass88667", "Track - UltraPlayer"}, {"Media Player 3", "a.MP3 b.mp3"}},
       kWinampNotRunning, "UltraPlayer Is Currently Playing: Track", "Media Player Is Playing: a"},
      {{{"UltraPlayerMainWindowClass88667", "UltraPlayer"}, {"Media Player 2", "No extension"}}, kWinampNotRunning,
       "UltraPlayer Is Currently Playing: UltraPlayer", "Media Player Is Playing: No extension"},
  };
  for (const Case& c : cases) {
    FakePlayers players;
    players.windows = c.windows;
    EXPECT_EQ(WinampText(FindPlayer(players, WinampClasses())), c.winamp);
    EXPECT_EQ(UltraPlayerText(FindPlayer(players, UltraPlayerClasses())), c.ultra);
    EXPECT_EQ(MediaPlayerText(FindPlayer(players, MediaPlayerClasses())), c.mplayer);
  }
}

TEST(MediaTitlesTest, Ticker) {
  EXPECT_EQ(TickerWidth(""), kTickerMinWidth);
  // Three characters give 18, between the minimum for empty text and the cap that a very long
  // title reaches.
  EXPECT_EQ(TickerWidth("abc"), 18);
  EXPECT_EQ(TickerWidth(std::string(100000, 'x')), kTickerMaxWidth);
  // The first character moves to the end.
  EXPECT_EQ(RotateTicker("abc"), "bca");
  EXPECT_EQ(RotateTicker("a"), "a");
  EXPECT_EQ(RotateTicker(""), "");
}

TEST(MediaTitlesTest, RandomMp3Matches) {
  const std::vector<std::string> names = {"Band - Song.mp3", "other.MP3", "song.txt", "SONGBIRD.mp3"};
  // The match ignores case in both the search word and the extension, and keeps the input order;
  // an empty word matches nothing.
  EXPECT_EQ(MatchingMp3s(names, "song"), (std::vector<std::string>{"Band - Song.mp3", "SONGBIRD.mp3"}));
  EXPECT_TRUE(MatchingMp3s(names, "").empty());
  EXPECT_TRUE(MatchingMp3s(names, "nowhere").empty());
}

}  // namespace
}  // namespace zorbit
