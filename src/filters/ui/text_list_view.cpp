/*
 * Keeps each row twice: as the caller's bytes in texts_ and as converted text in the model. Every
 * change goes through SetTexts, InsertText or RemoveText, so the two stay the same length and
 * order. Editing is off, and a double-click or Enter on a selected row emits rowActivated.
 */
#include "filters/ui/text_list_view.h"

#include <QKeyEvent>
#include <QStringListModel>

#include "platform/cp1252.h"

namespace zorbit {

TextListView::TextListView(QWidget* parent) : QListView(parent) {
  model_ = new QStringListModel(this);
  setModel(model_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TextListView::SetTexts(const std::vector<std::string>& texts) {
  texts_ = texts;
  QStringList rows;
  rows.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& t : texts) rows.append(FromCp1252(t));
  model_->setStringList(rows);
}

void TextListView::InsertText(int row, const std::string& text) {
  // A row equal to Count appends. A row outside 0..Count is ignored.
  if (row < 0 || row > Count()) return;
  texts_.insert(texts_.begin() + row, text);
  model_->insertRows(row, 1);
  model_->setData(model_->index(row), FromCp1252(text));
}

void TextListView::RemoveText(int row) {
  if (row < 0 || row >= Count()) return;
  texts_.erase(texts_.begin() + row);
  model_->removeRows(row, 1);
}

int TextListView::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TextListView::SelectRow(int row) {
  // An out-of-range row, -1 included, clears the selection instead.
  if (row < 0 || row >= Count()) {
    clearSelection();
    return;
  }
  setCurrentIndex(model_->index(row));
}

void TextListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QListView::mouseDoubleClickEvent(event);
  const int row = SelectedRow();
  if (row >= 0) emit rowActivated(row);
}

void TextListView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const int row = SelectedRow();
    if (row >= 0) emit rowActivated(row);
    // Enter is consumed here, even with nothing selected, so it never reaches the base view.
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace zorbit

#include "moc_text_list_view.cpp"
