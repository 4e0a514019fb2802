#pragma once
// The media players the "/winamp", "/ultra" and "/mplayer" commands read:
// a player is asked for by the window class the command knows it by, and
// answers with that class and its title text (CP1252). On Linux the
// players are the MPRIS services of the session bus (mpris_players.h);
// where there is no such layer, none is running.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorbit {

struct PlayerWindow {
  std::string windowClass;
  std::string title;
};

class MediaPlayers {
 public:
  virtual ~MediaPlayers() = default;
  // The player known by `window_class`, or nullopt when none runs.
  virtual std::optional<PlayerWindow> Find(std::string_view window_class) = 0;
};

// No players at all.
class NoMediaPlayers : public MediaPlayers {
 public:
  std::optional<PlayerWindow> Find(std::string_view) override { return std::nullopt; }
};

}  // namespace zorbit
