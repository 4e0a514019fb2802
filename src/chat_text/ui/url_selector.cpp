/*
 * Builds a dialog with a read-only address field above a row of browser buttons and a Close
 * button. Each browser button emits BrowserChosen with its browser and the field's current text,
 * then accepts the dialog. Close rejects it without emitting anything. SetUrl fills the field that
 * the buttons read when clicked.
 */
#include "chat_text/ui/url_selector.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorbit {

TUrlSelector::TUrlSelector(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Url Selector"));
  setObjectName(QStringLiteral("UrlSelector"));
  auto* layout = new QVBoxLayout(this);
  url_ = new QLineEdit(this);
  url_->setReadOnly(true);
  layout->addWidget(url_);
  auto* buttons = new QHBoxLayout;
  const struct {
    const char* text;
    Browser browser;
  } kButtons[] = {{"Default Browser", Browser::Default},
                  {"InterNet Explorer", Browser::InternetExplorer},
                  {"Netscape", Browser::Netscape},
                  {"Opera", Browser::Opera}};
  for (const auto& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    // Copied into a local so the lambda captures the value rather than a reference into the loop's
    // array.
    const Browser browser = b.browser;
    connect(button, &QPushButton::clicked, this, [this, browser] {
      // The text is read at click time, so the address from the latest SetUrl call is the one
      // sent.
      emit BrowserChosen(browser, url_->text());
      accept();
    });
    buttons->addWidget(button);
  }
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  layout->addLayout(buttons);
}

void TUrlSelector::SetUrl(const QString& url) { url_->setText(url); }

}  // namespace zorbit

#include "moc_url_selector.cpp"
