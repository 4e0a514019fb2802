/*
 * Builds the transfer window's widgets and turns their clicks into signals, while the owner drives
 * it through the setters; every text crosses between cp1252 std::string and QString in those
 * setters and getters. Only "Request Permission/IP" starts enabled. The download button and a
 * double click on a list entry both take their name from SelectedName. A double click on the small
 * corner panel toggles the manual address field, and ManualAddress reads that field only while it
 * is shown.
 */
#include "peer/ui/file_transfer_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "platform/plain_text_widgets.h"

namespace zorbit {

FileTransferWindow::FileTransferWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("TForm52"));
  setWindowTitle(QStringLiteral("FileTransfer Status For:"));
  auto* layout = new QVBoxLayout(this);
  // The status and statistics name listed files and peers: shown literally.
  status_ = MakePlainLabel(new QLabel(this));
  names_ = new QListWidget(this);
  progress_ = new QProgressBar(this);
  stats_ = MakePlainLabel(new QLabel(this));
  request_ = new QPushButton(QStringLiteral("Request Permission/IP"), this);
  list_ = new QPushButton(QStringLiteral("Get Users FileShare List"), this);
  download_ = new QPushButton(QStringLiteral("Download Highlighted File"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel Download"), this);
  corner_ = new QWidget(this);
  corner_->setFixedSize(12, 12);
  // A plain QWidget has no double-click signal, so the window's own eventFilter watches the corner
  // panel for that event.
  corner_->installEventFilter(this);
  manual_ = new QLineEdit(this);
  manual_label_ = new QLabel(this);
  // Hidden at start, so ManualAddress returns "" until the corner panel is double-clicked.
  manual_->hide();
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {request_, list_, download_, cancel_}) buttons->addWidget(b);
  auto* override_row = new QHBoxLayout;
  override_row->addWidget(manual_);
  override_row->addWidget(manual_label_);
  override_row->addWidget(corner_);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  layout->addWidget(names_);
  layout->addWidget(progress_);
  layout->addWidget(stats_);
  layout->addLayout(override_row);
  SetButtons(true, false, false, false);
  connect(request_, &QPushButton::clicked, this, &FileTransferWindow::requestClicked);
  connect(list_, &QPushButton::clicked, this, &FileTransferWindow::listClicked);
  connect(download_, &QPushButton::clicked, this, [this] {
    const std::string name = SelectedName();
    // An empty name (nothing selected or current) emits nothing.
    if (!name.empty()) emit downloadClicked(name);
  });
  connect(names_, &QListWidget::itemDoubleClicked, this, [this] {
    const std::string name = SelectedName();
    // Unlike the button, a double click also checks that the download button is enabled, so it
    // cannot start a download the current button state forbids.
    if (!name.empty() && download_->isEnabled()) emit downloadClicked(name);
  });
  connect(cancel_, &QPushButton::clicked, this, &FileTransferWindow::cancelClicked);
  resize(460, 360);
}

void FileTransferWindow::SetCaption(const std::string& caption) { setWindowTitle(FromCp1252(caption)); }
void FileTransferWindow::SetStatus(const std::string& text) { status_->setText(FromCp1252(text)); }
std::string FileTransferWindow::Status() const { return ToCp1252(status_->text()); }

void FileTransferWindow::SetButtons(bool request, bool list, bool download, bool cancel) {
  request_->setEnabled(request);
  list_->setEnabled(list);
  download_->setEnabled(download);
  cancel_->setEnabled(cancel);
}

void FileTransferWindow::SetNames(const std::vector<std::string>& names) {
  names_->clear();
  for (const std::string& n : names) names_->addItem(FromCp1252(n));
}

void FileTransferWindow::SetProgress(int maximum, int position, const std::string& stats) {
  // The maximum is clamped to at least 1 because QProgressBar shows a busy indicator when both its
  // minimum and maximum are 0, as with an unknown size.
  progress_->setMaximum(std::max(1, maximum));
  progress_->setValue(position);
  stats_->setText(FromCp1252(stats));
}

std::string FileTransferWindow::SelectedName() const {
  const QList<QListWidgetItem*> chosen = names_->selectedItems();
  // The first selected item wins; otherwise the current item is used, so an entry that has
  // keyboard focus but no selection still names a file.
  if (!chosen.isEmpty()) return ToCp1252(chosen.front()->text());
  return names_->currentItem() ? ToCp1252(names_->currentItem()->text()) : std::string();
}

std::string FileTransferWindow::ManualAddress() const {
  // While the field is hidden the result is "" even if text was typed earlier; trimming turns an
  // all-blank entry into "".
  if (manual_->isHidden()) return {};
  return ToCp1252(manual_->text().trimmed());
}

void FileTransferWindow::ToggleManualAddress(const std::string& current) {
  // Either way the field is toggled, "Get Users FileShare List" ends enabled and "Request
  // Permission/IP" disabled, and the status is set again from `current`.
  manual_->setVisible(manual_->isHidden());
  list_->setEnabled(true);
  request_->setEnabled(false);
  manual_label_->setText(QStringLiteral("Override"));
  SetStatus(current);
}

void FileTransferWindow::closeEvent(QCloseEvent* event) {
  // Closing resets to request-only but keeps "Cancel Download" as it was, so a running download
  // can still be cancelled after reopening.
  SetButtons(true, false, false, cancel_->isEnabled());
  emit closed();
  QWidget::closeEvent(event);
}

bool FileTransferWindow::eventFilter(QObject* watched, QEvent* event) {
  // The base result is returned, so the event is still delivered to the corner panel.
  if (watched == corner_ && event->type() == QEvent::MouseButtonDblClick) ToggleManualAddress(Status());
  return QWidget::eventFilter(watched, event);
}

}  // namespace zorbit

#include "moc_file_transfer_window.cpp"
