/*
 * Turns a media player's window title into the line posted by "/winamp", "/ultra" and "/mplayer".
 * FindPlayer asks MediaPlayers for each listed window class in order and returns the first window
 * found. The Text functions then strip the player's name or the ".mp3" tail and prefix a fixed
 * phrase, or give the not-running notice for nullopt. Also sizes and scrolls the ticker and
 * filters file names for "/random mp3".
 */
#include "automation/media_titles.h"

#include <algorithm>

#include "platform/text_search.h"

namespace zorbit {
using markup::LowerAscii;
using markup::Trim;
namespace {

// `title` without a real " - <player>" ending, trimmed.
std::string StripPlayerSuffix(std::string_view title, std::string_view player) {
  const std::string suffix = " - " + std::string(player);
  std::string_view t = Trim(title);
  // The strict ">" keeps a title that is nothing but the suffix. Example: "Song - Winamp" is 13
  // characters and " - Winamp" is 9, so "Song" is left.
  if (t.size() > suffix.size() && t.substr(t.size() - suffix.size()) == suffix) t.remove_suffix(suffix.size());
  return std::string(Trim(t));
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // Only the tail is lowered, so `end` must already be in lower case, as ".mp3" is.
  return text.size() >= end.size() && LowerAscii(text.substr(text.size() - end.size())) == end;
}

}  // namespace

std::vector<PlayerClass> WinampClasses() {
  return {{"winamp", "(Winamp V0.XX)"}, {"winamp v1.x", "(Winamp V1 - 2)"}, {"STUDIO", "(Winamp V3)"}};
}
std::vector<PlayerClass> UltraPlayerClasses() { return {{"UltraPlayerMainWindowClass88667", ""}}; }
std::vector<PlayerClass> MediaPlayerClasses() { return {{"Media Player 2", ""}, {"Media Player 3", ""}}; }

std::optional<PlayerWindow> FindPlayer(MediaPlayers& players, const std::vector<PlayerClass>& classes) {
  for (const PlayerClass& c : classes) {
    if (auto window = players.Find(c.windowClass)) return window;
  }
  return std::nullopt;
}

std::string WinampText(const std::optional<PlayerWindow>& window) {
  if (!window) return kWinampNotRunning;
  std::string label;
  for (const PlayerClass& c : WinampClasses()) {
    // A class missing from this list leaves the label empty, so the text starts with a blank.
    if (window->windowClass == c.windowClass) label = c.label;
  }
  return label + " Winamp Is Currently Playing: " + StripPlayerSuffix(window->title, "Winamp");
}

std::string UltraPlayerText(const std::optional<PlayerWindow>& window) {
  if (!window) return kUltraNotRunning;
  return "UltraPlayer Is Currently Playing: " + StripPlayerSuffix(window->title, "UltraPlayer");
}

std::string MediaPlayerText(const std::optional<PlayerWindow>& window) {
  if (!window) return kMediaPlayerNotRunning;
  std::string_view title = window->title;
  const std::size_t mp3 = LowerAscii(title).find(".mp3");
  // Cuts at the first ".mp3" in any letter case: "Track.MP3 - Player" gives "Track".
  if (mp3 != std::string::npos) title = title.substr(0, mp3);
  return "Media Player Is Playing: " + std::string(title);
}

int TickerWidth(std::string_view text) {
  const std::size_t chars = std::min<std::size_t>(text.size(), kTickerMaxWidth);
  // The count is capped at 220 before the multiply, which keeps the product small. Examples: 10
  // characters give 60; an empty text gives 0, raised to 6; 50 characters give 300, lowered to
  // 220.
  return std::clamp(static_cast<int>(chars) * 6, kTickerMinWidth, kTickerMaxWidth);
}

std::string RotateTicker(std::string_view text) {
  if (text.size() <= 1) return std::string(text);
  std::string out(text.substr(1));
  out += text.front();
  return out;
}

std::vector<std::string> MatchingMp3s(const std::vector<std::string>& names, std::string_view word) {
  std::vector<std::string> out;
  if (word.empty()) return out;
  const std::string w = LowerAscii(word);
  for (const std::string& name : names) {
    const std::string lower = LowerAscii(name);
    if (EndsWithNoCase(lower, ".mp3") && lower.find(w) != std::string::npos) out.push_back(name);
  }
  return out;
}

}  // namespace zorbit
