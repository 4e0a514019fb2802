#pragma once
// The now-playing texts of "/winamp", "/ultra" and "/mplayer" made from a
// player's title, the ticker's text steps, and the pick of "/random mp3".
//
// Mended on purpose: the player's name is stripped from a title only when
// the title really ends with it (" - Winamp", " - UltraPlayer"), so a title
// without it, or one that starts with it, stays whole; a title without
// ".mp3" is used whole; the ticker's width is clamped.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media_players.h"

namespace zorbit {

inline constexpr const char* kWinampNotRunning = "Winamp Not Running!!!";
inline constexpr const char* kUltraNotRunning = "UltraPlayer Not Running!!!";
inline constexpr const char* kMediaPlayerNotRunning = "Media Player Not Running!!!";

// The player windows each command looks for, in order, with their labels.
struct PlayerClass {
  const char* windowClass;
  const char* label;  // Winamp only
};
std::vector<PlayerClass> WinampClasses();
std::vector<PlayerClass> UltraPlayerClasses();
std::vector<PlayerClass> MediaPlayerClasses();

// The texts from a found window (nullopt: none found).
std::string WinampText(const std::optional<PlayerWindow>& window);
std::string UltraPlayerText(const std::optional<PlayerWindow>& window);
std::string MediaPlayerText(const std::optional<PlayerWindow>& window);

// Finds the first window of `classes` through `players`.
std::optional<PlayerWindow> FindPlayer(MediaPlayers& players, const std::vector<PlayerClass>& classes);

// The ticker: 6 pixels per character, between kTickerMinWidth and
// kTickerMaxWidth.
inline constexpr int kTickerMinWidth = 6;
inline constexpr int kTickerMaxWidth = 220;
int TickerWidth(std::string_view text);
// One step of the scroll: the first character moves to the end (texts of
// one character or none stay).
std::string RotateTicker(std::string_view text);

// "/random mp3": the file names (of `names`) whose lower-cased name contains
// the lower-cased `word` and ends in ".mp3"; an empty word matches nothing.
std::vector<std::string> MatchingMp3s(const std::vector<std::string>& names, std::string_view word);

}  // namespace zorbit
