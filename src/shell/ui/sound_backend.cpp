// The wave player, built as a module of its own and loaded the first time a
// sound is played, so that the client does not map the multimedia
// libraries at start-up. It plays one file on the calling (sound) thread
// and returns when the sound has ended, failed, run past `max_ms`, or the
// thread was told to quit.
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSoundEffect>
#include <QString>
#include <QTimer>
#include <QUrl>

namespace {

int PlayOnce(const char* path, int max_ms) {
  QEventLoop loop;
  QSoundEffect effect;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&effect, &loop] {
    if (effect.status() == QSoundEffect::Error) loop.quit();
    if (effect.status() == QSoundEffect::Ready && !effect.isPlaying()) effect.play();
  });
  QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&effect, &loop] {
    if (!effect.isPlaying() && effect.status() == QSoundEffect::Ready) loop.quit();
  });
  effect.setSource(QUrl::fromLocalFile(QString::fromUtf8(path)));
  limit.start(max_ms);
  loop.exec();
  effect.stop();
  return effect.status() == QSoundEffect::Error ? 1 : 0;
}

}  // namespace

extern "C" Q_DECL_EXPORT int zorbit_play_wave_blocking(const char* path, int max_ms) {
  const int result = PlayOnce(path, max_ms);
  // The sound system hands its sample objects back for deletion on this
  // thread; run those deletions before the thread ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
