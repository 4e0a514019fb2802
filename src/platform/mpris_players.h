#pragma once
// The media players of the session bus (MPRIS: services named
// "org.mpris.MediaPlayer2.*", object /org/mpris/MediaPlayer2).
//
// A window class the commands look for is answered by a player whose
// service name contains the class's player ("winamp" for the three Winamp
// classes, "ultraplayer" for the second player's class); the first class
// each command tries ("winamp", "UltraPlayerMainWindowClass88667", "Media
// Player 2") falls back to the bus's playing player, else its first one, so
// any running player answers every command. The title is "artist - title"
// from the metadata (the file name of the track's URL when it has no
// title, the player's Identity when it has neither). Every bus call waits
// at most kCallTimeoutMs and a whole question at most kFindBudgetMs, so a
// player that never answers costs a bounded wait. Find may be called from
// any thread (the bus connection is thread-safe); the ticker asks it on a
// worker.
#include <QString>

#include "platform/media_players.h"

namespace zorbit {

class MprisPlayers : public MediaPlayers {
 public:
  static constexpr int kCallTimeoutMs = 250;
  static constexpr int kFindBudgetMs = 1000;
  static constexpr int kMaxPlayers = 64;

  // The session bus (DBUS_SESSION_BUS_ADDRESS when it is set).
  MprisPlayers();
  // A bus at `address` (tests).
  explicit MprisPlayers(const QString& address);
  ~MprisPlayers() override;

  std::optional<PlayerWindow> Find(std::string_view window_class) override;

 private:
  QString connection_name_;
  bool own_connection_ = false;
};

}  // namespace zorbit
