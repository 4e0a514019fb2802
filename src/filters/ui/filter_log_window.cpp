/*
 * Shows a capped log of filtered lines, newest on top, in a stay-on-top window and turns the
 * user's actions on a line into signals. A TextListView holds the lines. SetLines replaces them
 * and AddLine pushes one on top, and both keep at most kMaxLines. A right-click selects the row
 * under the pointer and opens the menu, whose actions read the selected line through SelectedLine.
 */
#include "filters/ui/filter_log_window.h"

#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "filters/ui/line_text_window.h"
#include "filters/ui/text_list_view.h"

namespace zorbit {

// Strips bytes up to and including space from both ends of the text before the first colon. For "
// bob : hi" the colon is at 6, b moves to 2 and e back to 5, giving "bob".
std::string FilterLogLineId(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return {};
  size_t b = 0, e = colon;
  while (b < e && static_cast<unsigned char>(line[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ') --e;
  return line.substr(b, e - b);
}

FilterLogWindow::FilterLogWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FilterLogWindow"));
  setWindowTitle(QStringLiteral("Filtered data...."));
  auto* layout = new QVBoxLayout(this);
  list_ = new TextListView(this);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(list_);

  menu_ = new QMenu(this);
  show_to_room_ = menu_->addAction(QStringLiteral("Show Message To Room"));
  ignore_user_ = menu_->addAction(QStringLiteral("Ignore User"));
  connect(show_to_room_, &QAction::triggered, this, &FilterLogWindow::ShowSelectedToRoom);
  connect(ignore_user_, &QAction::triggered, this, &FilterLogWindow::IgnoreSelectedUser);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex at = list_->indexAt(pos);
    // A right-click on a row selects it first, so the menu acts on the clicked line. On empty
    // space the earlier selection stays, and the menu opens only if a row is selected.
    if (at.isValid()) list_->SelectRow(at.row());
    if (list_->SelectedRow() >= 0) menu_->popup(list_->viewport()->mapToGlobal(pos));
  });
  connect(list_, &TextListView::rowActivated, this, &FilterLogWindow::ShowSelectedLine);
  resize(480, 300);
}

void FilterLogWindow::SetLines(const std::deque<std::string>& lines) {
  const size_t n = std::min(lines.size(), static_cast<size_t>(kMaxLines));
  // Copies just the first n lines, so a longer deque loses its tail and a shorter one is copied
  // whole.
  list_->SetTexts(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(n)));
}

void FilterLogWindow::AddLine(const std::string& line) {
  // With 40 lines shown, the 41st insertion makes 41 rows, and the loop below drops the last one.
  list_->InsertText(0, line);
  while (list_->Count() > kMaxLines) list_->RemoveText(list_->Count() - 1);
}

const std::vector<std::string>& FilterLogWindow::Lines() const { return list_->Texts(); }

const std::string* FilterLogWindow::SelectedLine() const {
  const int row = list_->SelectedRow();
  // Points into the list's own vector, so the pointer holds only until the list next changes.
  return row < 0 ? nullptr : &list_->Texts()[static_cast<size_t>(row)];
}

void FilterLogWindow::ShowSelectedLine() {
  const std::string* line = SelectedLine();
  if (!line) return;
  // Created on first use and reused after, so each later line replaces the text in the same
  // window.
  if (!line_window_) line_window_ = new LineTextWindow(this);
  line_window_->SetText(*line);
  line_window_->show();
  line_window_->raise();
}

void FilterLogWindow::ShowSelectedToRoom() {
  if (const std::string* line = SelectedLine()) emit showToRoomRequested(*line);
}

void FilterLogWindow::IgnoreSelectedUser() {
  const std::string* line = SelectedLine();
  if (!line) return;
  const std::string id = FilterLogLineId(*line);
  if (!id.empty()) emit ignoreRequested(id);
}

}  // namespace zorbit

#include "moc_filter_log_window.cpp"
