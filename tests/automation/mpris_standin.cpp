/*
 * Starts a private dbus-daemon for tests and puts a fake MPRIS player on it. PrivateBus launches
 * the daemon with --print-address and takes the first line it prints as the bus address; if none
 * arrives, it keeps the daemon's stderr as the error. Its destructor stops the process.
 * StandInPlayer connects a named QDBusConnection to that address and exports two adaptors hung on
 * one QObject that lives on the player's own thread. It then claims the well-known name. A player
 * that does not answer parks that thread on a semaphore, and the destructor releases the semaphore
 * before it tears anything down.
 */
#include "mpris_standin.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QStandardPaths>

namespace zorbit::testing {
namespace {

// Read-only Identity property of org.mpris.MediaPlayer2; StandInPlayer passes the player name as
// the identity.
class RootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(QString Identity READ Identity)
 public:
  RootAdaptor(QObject* parent, QString identity) : QDBusAbstractAdaptor(parent), identity_(std::move(identity)) {}
  QString Identity() const { return identity_; }

 private:
  QString identity_;
};

// Serves Metadata and PlaybackStatus from its own copy of the track given at construction.
class PlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
 public:
  PlayerAdaptor(QObject* parent, StandInTrack track) : QDBusAbstractAdaptor(parent), track_(std::move(track)) {}
  // Empty fields are left out of the map, so a track with only a title yields a single xesam:title
  // entry.
  QVariantMap Metadata() const {
    QVariantMap m;
    if (!track_.title.isEmpty()) m.insert(QStringLiteral("xesam:title"), track_.title);
    if (!track_.artists.isEmpty()) m.insert(QStringLiteral("xesam:artist"), track_.artists);
    if (!track_.url.isEmpty()) m.insert(QStringLiteral("xesam:url"), track_.url);
    return m;
  }
  QString PlaybackStatus() const { return track_.status; }

 private:
  StandInTrack track_;
};

}  // namespace

PrivateBus::PrivateBus() {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
  if (program.isEmpty()) {
    error_ = QStringLiteral("dbus-daemon is not installed (Debian package dbus-daemon)");
    return;
  }
  daemon_.setProgram(program);
  daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
  daemon_.setProcessChannelMode(QProcess::SeparateChannels);
  daemon_.start();
  // Polls in 200 ms steps for at most 20000 ms, stopping early once a whole line is readable or
  // the daemon has exited.
  const QDeadlineTimer deadline(20000);
  while (!daemon_.canReadLine() && !deadline.hasExpired() && daemon_.state() != QProcess::NotRunning)
    daemon_.waitForReadyRead(200);
  // If nothing was printed, readLine yields an empty address, and the next line turns that into
  // the error.
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  if (address_.isEmpty()) error_ = QStringLiteral("dbus-daemon gave no address: ") + daemon_.readAllStandardError();
}

// Asks the daemon to end, and kills it only if it has not finished within 5000 ms.
PrivateBus::~PrivateBus() {
  if (daemon_.state() != QProcess::NotRunning) {
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
      daemon_.kill();
      daemon_.waitForFinished(5000);
    }
  }
}

StandInPlayer::StandInPlayer(const QString& address, const QString& name, const StandInTrack& track, bool answers)
    : connection_(QStringLiteral("standin-") + name), hung_(!answers) {
  // The thread must be running before player_ is moved to it and before anything is queued to it.
  thread_.start();
  player_ = new QObject;
  new RootAdaptor(player_, name);
  new PlayerAdaptor(player_, track);
  // The adaptors are children of player_, so they move to the thread with it.
  player_->moveToThread(&thread_);
  QDBusConnection bus = QDBusConnection::connectToBus(address, connection_);
  // The && chain stops at the first failure, so a failed connection never tries to export the
  // object or claim the name.
  registered_ = bus.isConnected() &&
                bus.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), player_, QDBusConnection::ExportAdaptors) &&
                bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + name);
  // Queues a call that blocks the player's thread on held_, so calls to the object wait behind it
  // until the destructor releases it.
  if (hung_) QMetaObject::invokeMethod(player_, [this] { held_.acquire(); });
}

// The semaphore must be released first, or the blocking delete below would wait forever behind the
// held call; disconnecting before the delete stops delivery to player_.
StandInPlayer::~StandInPlayer() {
  if (hung_) held_.release();
  QDBusConnection::disconnectFromBus(connection_);
  QMetaObject::invokeMethod(player_, [p = player_] { delete p; }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
}

}  // namespace zorbit::testing

#include "mpris_standin.moc"
