/*
 * Plays wave files through a player module loaded at run time, on one worker thread per sound.
 * PlaySound resolves the module once, checks the file, and starts a QThread that calls the
 * module's blocking play function. Each thread stays in a mutex-guarded list until its finished
 * handler removes it and schedules its deletion. StopAllSounds asks every listed thread to quit,
 * waits for each, and then delivers the queued handlers and deletions on the calling thread.
 */
#include "shell/ui/sound_player.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <vector>

#include "shell/app/wave_check.h"

#include <QLibrary>

namespace zorbit {
namespace {

// A sound never keeps its thread longer than this.
constexpr int kMaxSoundMs = 60000;

QMutex g_mutex;
std::vector<QThread*> g_threads;

using PlayWaveFn = int (*)(const char* path, int max_ms);

// The wave player module: beside the executable, in lib/zorbit of an
// installed client, else where the build put it.
PlayWaveFn Backend() {
  // The static local is initialised once, even across threads, and a failed search is cached as
  // nullptr too. QLibrary's destructor does not unload the library, so the resolved function stays
  // valid after lib goes.
  static const PlayWaveFn fn = []() -> PlayWaveFn {
    const QString bin = QCoreApplication::applicationDirPath();
    QStringList candidates = {bin + QStringLiteral("/zorbit_sound_backend"),
                              bin + QStringLiteral("/../lib/zorbit/zorbit_sound_backend")};
#ifdef ZORBIT_SOUND_BACKEND_PATH
    candidates << QStringLiteral(ZORBIT_SOUND_BACKEND_PATH);
#endif
    for (const QString& name : candidates) {
      QLibrary lib(name);
      if (!lib.load()) continue;
      if (auto f = reinterpret_cast<PlayWaveFn>(lib.resolve("zorbit_play_wave_blocking"))) return f;
    }
    return nullptr;
  }();
  return fn;
}

void Forget(QThread* t) {
  QMutexLocker lock(&g_mutex);
  std::erase(g_threads, t);
}

}  // namespace

bool PlaySound(const std::string& path) {
  const PlayWaveFn play = Backend();
  if (!play || !IsPlayableWaveFile(path)) return false;
  // path is captured by value, so the worker keeps its own copy after the caller's string is gone.
  QThread* thread = QThread::create([play, path] { play(path.c_str(), kMaxSoundMs); });
  // The QThread object lives in the starting thread, so this handler runs there, queued, after the
  // worker has ended.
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
}

void StopAllSounds() {
  std::vector<QThread*> threads;
  {
    QMutexLocker lock(&g_mutex);
    // The list is copied so the lock is not held while waiting; the finished handlers call Forget
    // and need that lock.
    threads = g_threads;
  }
  for (QThread* t : threads) {
    t->quit();
    // Each join is bounded at 2 s, so a stuck sound costs at most that long per thread.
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
