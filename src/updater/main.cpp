// The updater's entry point: one small window.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Zorbit Updater 2.1"));
  window.resize(360, 120);
  window.show();
  if (const char* ms = std::getenv("ZORBIT_QUIT_AFTER_MS"); ms && *ms) {
    const int delay = std::atoi(ms);
    QTimer::singleShot(delay > 0 ? delay : 0, &window, &QWidget::close);
  }
  return app.exec();
}
