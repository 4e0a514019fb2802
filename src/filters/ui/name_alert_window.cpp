/*
 * Lists the name-alert entries by label in a stay-on-top window. When an entry is activated, the
 * window builds "id: plain" from the stored entry, emits it and passes it to a replaceable show
 * function. entries_ sits beside the list's labels so that a row maps back to its ID and text, so
 * SetEntries sets both together.
 */
#include "filters/ui/name_alert_window.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QVBoxLayout>

#include "filters/ui/text_list_view.h"
#include "platform/cp1252.h"
#include "platform/plain_text_widgets.h"

namespace zorbit {

NameAlertWindow::NameAlertWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("NameAlertWindow"));
  setWindowTitle(QStringLiteral("Who Said Your Name?"));
  auto* layout = new QVBoxLayout(this);
  list_ = new TextListView(this);
  layout->addWidget(list_);
  connect(list_, &TextListView::rowActivated, this, &NameAlertWindow::OpenSelected);
  // The sender's id and line, literally; window-modal without a nested
  // event loop, so the chat goes on while the box is open.
  show_message_ = [this](const std::string& text) {
    QMessageBox* box = NewPlainMessageBox(QMessageBox::Information, QString(), FromCp1252(text), QMessageBox::Ok, this);
    // Each opening creates a new box, and this attribute frees it once dismissed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("NameAlertMessage"));
    box->open();
  };
  resize(260, 220);
}

void NameAlertWindow::SetEntries(const std::vector<NameAlertEntry>& entries) {
  entries_ = entries;
  std::vector<std::string> labels;
  labels.reserve(entries.size());
  for (const NameAlertEntry& e : entries) labels.push_back(e.label);
  list_->SetTexts(labels);
}

void NameAlertWindow::SetMessageBox(std::function<void(const std::string&)> show) {
  show_message_ = std::move(show);
}

void NameAlertWindow::OpenSelected() {
  const int row = list_->SelectedRow();
  // The row is checked against entries_ too, since List() exposes the view and its rows could
  // differ from entries_.
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  const NameAlertEntry& e = entries_[static_cast<size_t>(row)];
  const std::string text = e.id + ": " + e.plain;
  emit entryOpened(text);
  if (show_message_) show_message_(text);
}

void NameAlertWindow::closeEvent(QCloseEvent* event) {
  // closed is emitted after the base handling, whether or not the event was accepted.
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace zorbit

#include "moc_name_alert_window.cpp"
