/*
 * Runs the player text functions against real D-Bus players on a private bus. PrivateBus supplies
 * the bus address, and StandInPlayer registers an MPRIS player there with a chosen identity and
 * track. MprisPlayers then answers Find for class names by querying that bus. Every test is
 * skipped when the private bus has no address.
 */
#include "platform/mpris_players.h"

#include <gtest/gtest.h>

#include "automation/media_titles.h"
#include "mpris_standin.h"

namespace zorbit {
namespace {

using testing::PrivateBus;
using testing::StandInPlayer;
using testing::StandInTrack;

// Skips the test, with the bus's error text, when the private bus has no address.
#define ZORBIT_NEED_BUS(bus)                                                    \
  if ((bus).address().isEmpty()) GTEST_SKIP() << (bus).error().toStdString();

TEST(MprisPlayersTest, NoPlayerOnTheBus) {
  PrivateBus bus;
  ZORBIT_NEED_BUS(bus);
  MprisPlayers players(bus.address());
  EXPECT_EQ(WinampText(FindPlayer(players, WinampClasses())), kWinampNotRunning);
  EXPECT_EQ(MediaPlayerText(FindPlayer(players, MediaPlayerClasses())), kMediaPlayerNotRunning);
}

TEST(MprisPlayersTest, TitlesOfStandInPlayers) {
  PrivateBus bus;
  ZORBIT_NEED_BUS(bus);
  struct Case {
    StandInTrack track;
    std::string title;
  };
  // A title is built as the artists joined by ", ", then " - " and the track title. Without a
  // title, the file name is taken from the URL and percent-decoded; with no metadata, the player's
  // identity is used. The UTF-8 title is expected back in the single-byte encoding used by the
  // other texts.
  const Case cases[] = {
      {{QStringLiteral("Song"), {QStringLiteral("Band")}, {}}, "Band - Song"},
      {{QStringLiteral("Solo"), {}, {}}, "Solo"},
      {{{}, {}, QStringLiteral("file:///music/Some%20Track.mp3")}, "Some Track.mp3"},
      {{QString::fromUtf8("Caf\xc3\xa9"), {QStringLiteral("A"), QStringLiteral("B")}, {}}, "A, B - Caf\xe9"},
      {{{}, {}, {}}, "standin"},  // the Identity
  };
  for (const Case& c : cases) {
    StandInPlayer player(bus.address(), QStringLiteral("standin"), c.track);
    ASSERT_TRUE(player.registered());
    // Created for each row after its player has registered.
    MprisPlayers players(bus.address());
    const auto found = players.Find("winamp");
    ASSERT_TRUE(found) << c.title;
    EXPECT_EQ(found->title, c.title);
    EXPECT_FALSE(players.Find("winamp v1.x"));  // only the first class falls back to any player
  }
}

TEST(MprisPlayersTest, APlayerNamedForACommandAnswersIt) {
  PrivateBus bus;
  ZORBIT_NEED_BUS(bus);
  // Two paused players, one registered under the name the UltraPlayer classes look for; the third
  // player is playing.
  StandInPlayer other(bus.address(), QStringLiteral("aaa"), {QStringLiteral("Other"), {}, {}, QStringLiteral("Paused")});
  StandInPlayer ultra(bus.address(), QStringLiteral("UltraPlayer"), {QStringLiteral("Ultra Song"), {}, {}, QStringLiteral("Paused")});
  StandInPlayer playing(bus.address(), QStringLiteral("zzz"), {QStringLiteral("Now.mp3"), {}, {}});
  ASSERT_TRUE(other.registered() && ultra.registered() && playing.registered());
  MprisPlayers players(bus.address());
  // The player whose name matches the command's class is chosen even though it is paused.
  EXPECT_EQ(UltraPlayerText(FindPlayer(players, UltraPlayerClasses())), "UltraPlayer Is Currently Playing: Ultra Song");
  // Without a player of its name a command takes the one that plays.
  EXPECT_EQ(MediaPlayerText(FindPlayer(players, MediaPlayerClasses())), "Media Player Is Playing: Now");
}

// A player that is registered but never answers costs each question a
// bounded wait; a player after it still answers.
TEST(MprisPlayersTest, APlayerThatNeverAnswersIsPassedOver) {
  PrivateBus bus;
  ZORBIT_NEED_BUS(bus);
  // The trailing false leaves this player registered but silent, as the comment above describes.
  StandInPlayer hung(bus.address(), QStringLiteral("aaa"), {QStringLiteral("Never"), {}, {}}, false);
  StandInPlayer playing(bus.address(), QStringLiteral("zzz"), {QStringLiteral("Heard"), {}, {}});
  ASSERT_TRUE(hung.registered() && playing.registered());
  MprisPlayers players(bus.address());
  // The text comes from the answering player even though the silent one is on the bus too.
  EXPECT_EQ(MediaPlayerText(FindPlayer(players, MediaPlayerClasses())), "Media Player Is Playing: Heard");
}

}  // namespace
}  // namespace zorbit
