/*
 * The updater's window: a word-wrapped plain-text status label above a progress bar counted in
 * kilobytes, driven through SetStatus and SetProgress, plus a close guard that can keep the window
 * open.
 */
#include "updater_window.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace zorbitupdate {

UpdaterWindow::UpdaterWindow() : status_(new QLabel(QStringLiteral("Downloaded"), this)), progress_(new QProgressBar(this)) {
  setWindowTitle(QStringLiteral("Zorbit Updater 2.1"));
  auto* layout = new QVBoxLayout(this);
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);  // may carry a server's or system's error text
  layout->addWidget(status_);
  layout->addWidget(progress_);
  progress_->setRange(0, 1);
  progress_->setValue(0);
  resize(360, 120);
}

void UpdaterWindow::SetStatus(const std::string& text) { status_->setText(QString::fromStdString(text)); }

void UpdaterWindow::SetProgress(std::uint64_t done_kb, std::uint64_t total_kb) {
  // The maximum is clamped to 1..INT_MAX, so an unknown total of 0 still gives the range 0..1 and
  // a huge total fits an int.
  const int total = static_cast<int>(std::min<std::uint64_t>(std::max<std::uint64_t>(total_kb, 1), INT_MAX));
  if (progress_->maximum() != total) progress_->setRange(0, total);
  // Done is capped at the total, so an answer longer than announced shows a full bar instead of an
  // out-of-range value.
  progress_->setValue(static_cast<int>(std::min<std::uint64_t>(done_kb, static_cast<std::uint64_t>(total))));
  status_->setText(QStringLiteral("Downloaded.. %1K").arg(done_kb));
}

void UpdaterWindow::closeEvent(QCloseEvent* event) {
  // With no guard set, closing always goes ahead.
  if (guard_ && !guard_()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace zorbitupdate
