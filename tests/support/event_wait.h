#pragma once
// Runs the event loop until a condition holds or the time is up: tests that
// wait on sockets, timers and threads use it instead of fixed sleeps, so a
// slow machine only makes them slower, never red.
#include <QCoreApplication>
#include <QElapsedTimer>

namespace zorbit {

template <typename Done>
bool WaitFor(Done done, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

}  // namespace zorbit
