// The chat client's entry point.
#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zorbit::ShellApp shell;

  // Benchmarks: print the wall-clock time (microseconds since the epoch)
  // once the main window has been shown and its first events handled.
  const char* stamp = std::getenv("ZORBIT_PRINT_SHOWN_AT");
  const bool print_shown = stamp && *stamp && *stamp != '0';

  if (print_shown) {
    shell.SetShownHandler([] {
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
      std::printf("zorbit-shown-us %lld\n", static_cast<long long>(us));
      std::fflush(stdout);
    });
  }
  shell.Start();

  // Automated runs: close the main window (and so run the normal shutdown)
  // after this many milliseconds.
  if (const char* ms = std::getenv("ZORBIT_QUIT_AFTER_MS"); ms && *ms) {
    const int delay = std::atoi(ms);
    QTimer::singleShot(delay > 0 ? delay : 0, shell.form(), [&shell] {
      shell.form()->close();
      QApplication::quit();
    });
  }
  // The main window's close runs the shutdown; the secondary windows are
  // its children, so the program ends with it.
  QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
  return app.exec();
}
