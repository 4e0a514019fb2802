/*
 * Shows the ignore list and turns activating an entry into unignoreRequested with that entry's
 * bytes. SetIds and Ids pass straight through to the list.
 */
#include "filters/ui/ignore_list_window.h"

#include <QVBoxLayout>

#include "filters/ui/text_list_view.h"

namespace zorbit {

IgnoreListWindow::IgnoreListWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("IgnoreListWindow"));
  setWindowTitle(QStringLiteral("Users Ignored"));
  auto* layout = new QVBoxLayout(this);
  list_ = new TextListView(this);
  layout->addWidget(list_);
  // rowActivated fires only for a selected row, so the index lies within Texts.
  connect(list_, &TextListView::rowActivated, this,
          [this](int row) { emit unignoreRequested(list_->Texts()[static_cast<size_t>(row)]); });
  resize(220, 320);
}

void IgnoreListWindow::SetIds(const std::vector<std::string>& ids) { list_->SetTexts(ids); }

const std::vector<std::string>& IgnoreListWindow::Ids() const { return list_->Texts(); }

}  // namespace zorbit

#include "moc_ignore_list_window.cpp"
