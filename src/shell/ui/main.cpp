// The chat client's entry point.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Zorbit"));
  window.resize(770, 362);
  window.show();

  // Automated runs: close the main window (and so run the normal shutdown)
  // after this many milliseconds.
  if (const char* ms = std::getenv("ZORBIT_QUIT_AFTER_MS"); ms && *ms) {
    const int delay = std::atoi(ms);
    QTimer::singleShot(delay > 0 ? delay : 0, &window, &QMainWindow::close);
  }
  return app.exec();
}
