#pragma once
// "Check For Latest Updates...." (TForm13): the installed build, a text
// area, the latest build, the five buttons and the two tick boxes. Thin:
// it shows what it is given and passes the clicks on.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

namespace zorbit {

class UpdateWindow : public QDialog {
  Q_OBJECT
 public:
  explicit UpdateWindow(QWidget* parent = nullptr);

  void SetOwnBuild(const std::string& build);
  void ClearText() { Memo1->clear(); }
  void AddLine(const std::string& line);
  void SetLatestBuild(const std::string& build);
  void SetTicks(bool auto_check, bool auto_smileys);

  QLabel* Panel1;  // "Current Installed Version No. " + build
  QPlainTextEdit* Memo1;
  QLabel* LatestBuild;
  QPushButton* CheckButton;
  QPushButton* GetBuildButton;
  QPushButton* GetSmileysButton;
  QPushButton* WebSiteButton;
  QPushButton* CloseButton;
  QCheckBox* AutoCheck;
  QCheckBox* AutoSmileys;

 signals:
  void checkClicked();
  void getBuildClicked();
  void getSmileysClicked();
  void webSiteClicked();
  void autoCheckToggled(bool on);
  void autoSmileysToggled(bool on);
};

}  // namespace zorbit
