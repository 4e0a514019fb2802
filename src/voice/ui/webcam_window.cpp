/*
 * Shows and edits one WebcamValues set. SetValues fills the widgets, and Values reads them back.
 * Each user change emits edited with the whole set, and the three action buttons are passed on as
 * signals. filling_ silences these reports while SetValues writes into the widgets.
 */
#include "voice/ui/webcam_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace zorbit {

WebcamWindow::WebcamWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm38"));
  setWindowTitle(QStringLiteral("WebCam Settings & Launcher"));
  setModal(true);
  path_ = new QLineEdit(this);
  launch_ = new QPushButton(QStringLiteral("Launch External Viewer"), this);
  auto* view_as = new QGroupBox(QStringLiteral("View As...."), this);
  anonymous_ = new QRadioButton(QStringLiteral("Anonymous"), view_as);
  own_ = new QRadioButton(view_as);
  // "View as" the own id is the default choice until SetValues says otherwise.
  own_->setChecked(true);
  auto* choices = new QVBoxLayout(view_as);
  choices->addWidget(anonymous_);
  choices->addWidget(own_);
  viewed_ = new QLineEdit(this);
  token_ = new QLineEdit(QStringLiteral("user token"), this);
  get_token_ = new QPushButton(QStringLiteral("Get Token"), this);
  start_now_ = new QPushButton(QStringLiteral("Start My WebCam Now!"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(path_, 0, 0, 1, 2);
  grid->addWidget(launch_, 0, 2);
  grid->addWidget(view_as, 1, 0, 1, 2);
  grid->addWidget(close, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("View WebCam: "), this), 2, 0);
  grid->addWidget(viewed_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Token"), this), 3, 0);
  grid->addWidget(token_, 3, 1);
  grid->addWidget(get_token_, 3, 2);
  grid->addWidget(start_now_, 4, 0, 1, 3);

  auto report = [this] {
    // Without the filling_ check, the setChecked calls in SetValues would fire toggled and report
    // a half-filled set.
    if (!filling_) emit edited(Values());
  };
  // Only edits the user makes are reported. setText does not emit textEdited.
  for (QLineEdit* edit : {path_, viewed_, token_}) connect(edit, &QLineEdit::textEdited, this, report);
  // Both radio buttons sit in one exclusive group, so a change to either one toggles anonymous_,
  // and this single connection covers both.
  connect(anonymous_, &QRadioButton::toggled, this, report);
  connect(launch_, &QPushButton::clicked, this, &WebcamWindow::launchViewer);
  connect(get_token_, &QPushButton::clicked, this, &WebcamWindow::getToken);
  connect(start_now_, &QPushButton::clicked, this, &WebcamWindow::startNow);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void WebcamWindow::SetValues(const WebcamValues& v) {
  filling_ = true;
  // The path is a file name of this system, not chat text.
  path_->setText(QString::fromLocal8Bit(v.viewerPath.data(), static_cast<qsizetype>(v.viewerPath.size())));
  anonymous_->setChecked(v.anonymous);
  own_->setChecked(!v.anonymous);
  // The own id's caption comes from the values, and Values reads it back, so it survives a round
  // trip.
  own_->setText(FromCp1252(v.viewAsCaption));
  viewed_->setText(FromCp1252(v.viewedUser));
  token_->setText(FromCp1252(v.token));
  filling_ = false;
}

WebcamValues WebcamWindow::Values() const {
  WebcamValues v;
  v.viewerPath = path_->text().toLocal8Bit().toStdString();
  v.anonymous = anonymous_->isChecked();
  v.viewAsCaption = ToCp1252(own_->text());
  v.viewedUser = ToCp1252(viewed_->text());
  v.token = ToCp1252(token_->text());
  return v;
}

}  // namespace zorbit

#include "moc_webcam_window.cpp"
