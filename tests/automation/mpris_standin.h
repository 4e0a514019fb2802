#pragma once
// A private session bus and a stand-in media player on it for tests: the
// bus is a dbus-daemon this process starts (and ends), the player an
// object answering org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player
// on a thread of its own, so blocking calls from the test's thread are
// answered.
#include <QProcess>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <memory>

namespace zorbit::testing {

class PrivateBus {
 public:
  // Starts dbus-daemon; address() is empty when it could not start.
  PrivateBus();
  ~PrivateBus();
  const QString& address() const { return address_; }
  // Why there is no bus (dbus-daemon missing or refusing).
  const QString& error() const { return error_; }

 private:
  QProcess daemon_;
  QString address_;
  QString error_;
};

struct StandInTrack {
  QString title;
  QStringList artists;
  QString url;
  QString status = QStringLiteral("Playing");
};

// Registers "org.mpris.MediaPlayer2.<name>" on the bus at `address`. A
// player made with `answers` false is registered but its thread is held
// until it is destroyed, so calls to it are never answered (a hung player).
class StandInPlayer {
 public:
  StandInPlayer(const QString& address, const QString& name, const StandInTrack& track, bool answers = true);
  ~StandInPlayer();
  bool registered() const { return registered_; }

 private:
  QThread thread_;
  QString connection_;
  QObject* player_ = nullptr;
  QSemaphore held_;
  bool hung_ = false;
  bool registered_ = false;
};

}  // namespace zorbit::testing
