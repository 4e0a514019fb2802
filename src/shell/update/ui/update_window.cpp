/*
 * Builds the update dialog in code: the installed-build label, a read-only text area, and the
 * latest-build row with the two tick boxes, above a 2x3 grid of five buttons. Each button click
 * and tick change is re-emitted as one of the window's own signals, except Close, which closes the
 * dialog directly. The setters convert the given byte strings with FromCp1252 and show them
 * literally. SetTicks changes both boxes without emitting their toggle signals, so code can load
 * stored values without it looking like a user change.
 */
#include "shell/update/ui/update_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace zorbit {

UpdateWindow::UpdateWindow(QWidget* parent)
    : QDialog(parent),
      Panel1(new QLabel(this)),
      Memo1(new QPlainTextEdit(this)),
      LatestBuild(new QLabel(QStringLiteral("000"), this)),
      CheckButton(new QPushButton(QStringLiteral("Check Latest Version"), this)),
      GetBuildButton(new QPushButton(QStringLiteral("Get Latest Build"), this)),
      GetSmileysButton(new QPushButton(QStringLiteral("Get Latest Smiley File"), this)),
      WebSiteButton(new QPushButton(QStringLiteral("Visit Zorbit's WebSite "), this)),
      CloseButton(new QPushButton(QStringLiteral("Close"), this)),
      AutoCheck(new QCheckBox(QStringLiteral("AutoCheck"), this)),
      AutoSmileys(new QCheckBox(QStringLiteral("Auto Smileys."), this)) {
  setObjectName(QStringLiteral("TForm13"));
  setWindowTitle(QStringLiteral("Check For Latest Updates...."));
  // ApplicationModal blocks input to every other window of the application while this dialog is
  // shown.
  setWindowModality(Qt::ApplicationModal);
  Memo1->setReadOnly(true);
  // The build numbers come from the update server: shown literally.
  Panel1->setTextFormat(Qt::PlainText);
  LatestBuild->setTextFormat(Qt::PlainText);
  // Row order from top to bottom: installed build, text area (the only row with a stretch factor,
  // so it takes any extra height), latest build with the ticks, buttons.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addWidget(Memo1, 1);
  auto* latest = new QHBoxLayout;
  latest->addWidget(new QLabel(QStringLiteral("Latest Build"), this));
  latest->addWidget(LatestBuild);
  latest->addStretch();
  latest->addWidget(AutoCheck);
  latest->addWidget(AutoSmileys);
  layout->addLayout(latest);
  auto* buttons = new QGridLayout;
  buttons->addWidget(CheckButton, 0, 0);
  buttons->addWidget(GetBuildButton, 0, 1);
  buttons->addWidget(GetSmileysButton, 0, 2);
  // The grid leaves row 1, column 1 empty, so Close sits under "Get Latest Smiley File".
  buttons->addWidget(WebSiteButton, 1, 0);
  buttons->addWidget(CloseButton, 1, 2);
  layout->addLayout(buttons);
  resize(460, 340);
  connect(CheckButton, &QPushButton::clicked, this, &UpdateWindow::checkClicked);
  connect(GetBuildButton, &QPushButton::clicked, this, &UpdateWindow::getBuildClicked);
  connect(GetSmileysButton, &QPushButton::clicked, this, &UpdateWindow::getSmileysClicked);
  connect(WebSiteButton, &QPushButton::clicked, this, &UpdateWindow::webSiteClicked);
  // Close needs no outside handling, so it is the one button without a signal of its own.
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(AutoCheck, &QCheckBox::toggled, this, &UpdateWindow::autoCheckToggled);
  connect(AutoSmileys, &QCheckBox::toggled, this, &UpdateWindow::autoSmileysToggled);
}

void UpdateWindow::SetOwnBuild(const std::string& build) {
  Panel1->setText(QStringLiteral("Current Installed Version No. ") + FromCp1252(build));
}

void UpdateWindow::AddLine(const std::string& line) { Memo1->appendPlainText(FromCp1252(line)); }

void UpdateWindow::SetLatestBuild(const std::string& build) { LatestBuild->setText(FromCp1252(build)); }

void UpdateWindow::SetTicks(bool auto_check, bool auto_smileys) {
  // The blockers silence both boxes until the end of this function, so autoCheckToggled and
  // autoSmileysToggled fire only for changes the user makes.
  const QSignalBlocker a(AutoCheck), b(AutoSmileys);
  AutoCheck->setChecked(auto_check);
  AutoSmileys->setChecked(auto_smileys);
}

}  // namespace zorbit

#include "moc_update_window.cpp"
