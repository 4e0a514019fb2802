#pragma once

// The "Url Selector" window: shows a clicked web address and offers the
// browsers to open it with.

#include <QDialog>
#include <QLineEdit>

namespace zorbit {

class TUrlSelector : public QDialog {
  Q_OBJECT
 public:
  enum class Browser { Default, InternetExplorer, Netscape, Opera };

  explicit TUrlSelector(QWidget* parent = nullptr);
  void SetUrl(const QString& url);
  QString Url() const { return url_->text(); }

 signals:
  // A browser button was pressed; the window closes.
  void BrowserChosen(zorbit::TUrlSelector::Browser browser, const QString& url);

 private:
  QLineEdit* url_;
};

}  // namespace zorbit
