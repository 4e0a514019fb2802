// The yardstick of the start-up benchmark: a bare Qt main window with one
// text edit. Like the client it prints the wall-clock time once its window
// is shown (ZORBIT_PRINT_SHOWN_AT) and quits after ZORBIT_QUIT_AFTER_MS.
#include <QApplication>
#include <QMainWindow>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setCentralWidget(new QTextEdit(&window));
  window.resize(770, 362);
  window.show();
  if (const char* s = std::getenv("ZORBIT_PRINT_SHOWN_AT"); s && *s && *s != '0') {
    QTimer::singleShot(0, [] {
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
      std::printf("zorbit-shown-us %lld\n", static_cast<long long>(us));
      std::fflush(stdout);
    });
  }
  if (const char* ms = std::getenv("ZORBIT_QUIT_AFTER_MS"); ms && *ms)
    QTimer::singleShot(std::max(0, std::atoi(ms)), &app, &QApplication::quit);
  return app.exec();
}
