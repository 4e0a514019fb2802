#pragma once
// The updater's one small window: a status label and a progress bar.
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <functional>

#include "update_run.h"

namespace zorbitupdate {

class UpdaterWindow : public QWidget, public UpdaterView {
 public:
  UpdaterWindow();

  // Asked before the window closes; false keeps it open.
  void SetCloseGuard(std::function<bool()> guard) { guard_ = std::move(guard); }

  void SetStatus(const std::string& text) override;
  void SetProgress(std::uint64_t done_kb, std::uint64_t total_kb) override;

  QLabel* status() const { return status_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* status_;
  QProgressBar* progress_;
  std::function<bool()> guard_;
};

}  // namespace zorbitupdate
