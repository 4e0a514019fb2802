/*
 * Lays out an imported ID list above a row with the merge button, a stretch and Close. The merge
 * button only re-emits mergeRequested and merges nothing itself. The caller supplies the title and
 * IDs as code page 1252 bytes.
 */
#include "filters/ui/ignore_merge_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "filters/ui/text_list_view.h"
#include "platform/cp1252.h"

namespace zorbit {

IgnoreMergeWindow::IgnoreMergeWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("IgnoreMergeWindow"));
  auto* layout = new QVBoxLayout(this);
  list_ = new TextListView(this);
  layout->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  merge_ = new QPushButton(QStringLiteral("Merge with Zorbit's Ignore List"), this);
  close_ = new QPushButton(QStringLiteral("Close"), this);
  row->addWidget(merge_);
  row->addStretch(1);
  row->addWidget(close_);
  layout->addLayout(row);
  connect(merge_, &QPushButton::clicked, this, &IgnoreMergeWindow::mergeRequested);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  resize(320, 400);
}

// Qt titles are QString, so the caller's code page 1252 bytes are converted first.
void IgnoreMergeWindow::SetTitle(const std::string& title) { setWindowTitle(FromCp1252(title)); }

void IgnoreMergeWindow::SetIds(const std::vector<std::string>& ids) { list_->SetTexts(ids); }

const std::vector<std::string>& IgnoreMergeWindow::Ids() const { return list_->Texts(); }

}  // namespace zorbit

#include "moc_ignore_merge_window.cpp"
