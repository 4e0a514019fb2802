#pragma once
// "FileTransfer Status For:" (TForm52), thin: the status field, the share
// list, the progress bar with its statistics line, the buttons "Request
// Permission/IP", "Get Users FileShare List", "Download Highlighted File"
// and "Cancel Download", and the hidden manual address field that a double
// click on the small corner panel shows ("Override").
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace zorbit {

class FileTransferWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FileTransferWindow(QWidget* parent = nullptr);

  void SetCaption(const std::string& caption);
  void SetStatus(const std::string& text);
  std::string Status() const;
  void SetButtons(bool request, bool list, bool download, bool cancel);
  void SetNames(const std::vector<std::string>& names);
  void SetProgress(int maximum, int position, const std::string& stats);
  // The manual address when its field is shown and not blank, else "".
  std::string ManualAddress() const;
  void ToggleManualAddress(const std::string& current);

  QListWidget& Names() { return *names_; }
  QProgressBar& Progress() { return *progress_; }
  QPushButton& RequestButton() { return *request_; }
  QPushButton& ListButton() { return *list_; }
  QPushButton& DownloadButton() { return *download_; }
  QPushButton& CancelButton() { return *cancel_; }
  std::string SelectedName() const;

 signals:
  void requestClicked();
  void listClicked();
  void downloadClicked(const std::string& name);
  void cancelClicked();
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* status_;
  QListWidget* names_;
  QProgressBar* progress_;
  QLabel* stats_;
  QPushButton* request_;
  QPushButton* list_;
  QPushButton* download_;
  QPushButton* cancel_;
  QWidget* corner_;
  QLineEdit* manual_;
  QLabel* manual_label_;
};

}  // namespace zorbit
