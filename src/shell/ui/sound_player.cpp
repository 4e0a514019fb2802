#include "shell/ui/sound_player.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <vector>

#include "shell/app/wave_check.h"

#ifdef ZORBIT_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

namespace zorbit {
namespace {

// A sound never keeps its thread longer than this.
constexpr int kMaxSoundMs = 60000;

QMutex g_mutex;
std::vector<QThread*> g_threads;

void Forget(QThread* t) {
  QMutexLocker lock(&g_mutex);
  std::erase(g_threads, t);
}

}  // namespace

bool PlaySound(const std::string& path) {
#ifdef ZORBIT_HAVE_MULTIMEDIA
  if (!IsPlayableWaveFile(path)) return false;
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  QThread* thread = QThread::create([url] {
    // QThread::quit() from StopAllSounds ends this loop as well.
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
    effect.setSource(url);
    limit.start(kMaxSoundMs);
    loop.exec();
    effect.stop();
  });
  QObject::connect(thread, &QThread::finished, thread, [thread] {
    Forget(thread);
    thread->deleteLater();
  });
  {
    QMutexLocker lock(&g_mutex);
    g_threads.push_back(thread);
  }
  thread->start();
  return true;
#else
  (void)path;
  return false;
#endif
}

void StopAllSounds() {
  std::vector<QThread*> threads;
  {
    QMutexLocker lock(&g_mutex);
    threads = g_threads;
  }
  for (QThread* t : threads) {
    t->quit();
    t->wait(2000);
  }
  // Let the finished handlers run and free the threads.
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int RunningSoundThreads() {
  QMutexLocker lock(&g_mutex);
  int n = 0;
  for (QThread* t : g_threads)
    if (t->isRunning()) ++n;
  return n;
}

}  // namespace zorbit
