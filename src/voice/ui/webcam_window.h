#pragma once
// "WebCam Settings & Launcher" (TForm38): the viewer program path with
// "Launch External Viewer", the "View As...." choice ("Anonymous" or the
// own id), the viewed user, the token with "Get Token", "Start My WebCam
// Now!" and "Close". The values come from and go back to the webcam
// launcher; the buttons are reported.
#include <QDialog>

#include "voice/webcam_launcher.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorbit {

class WebcamWindow : public QDialog {
  Q_OBJECT
 public:
  explicit WebcamWindow(QWidget* parent = nullptr);

  void SetValues(const WebcamValues& values);
  WebcamValues Values() const;

  QLineEdit* ViewerPath() const { return path_; }
  QLineEdit* ViewedUser() const { return viewed_; }
  QLineEdit* Token() const { return token_; }
  QRadioButton* Anonymous() const { return anonymous_; }
  QRadioButton* ViewAsOwn() const { return own_; }
  QPushButton* LaunchViewerButton() const { return launch_; }
  QPushButton* GetTokenButton() const { return get_token_; }
  QPushButton* StartNowButton() const { return start_now_; }

 signals:
  // The user changed a value (the whole set as it now stands).
  void edited(const WebcamValues& values);
  void launchViewer();
  void getToken();
  void startNow();

 private:
  QLineEdit* path_;
  QLineEdit* viewed_;
  QLineEdit* token_;
  QRadioButton* anonymous_;
  QRadioButton* own_;
  QPushButton* launch_;
  QPushButton* get_token_;
  QPushButton* start_now_;
  bool filling_ = false;
};

}  // namespace zorbit
