#include "presence/ui/user_list_box.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace zorbit {

UserListBox::UserListBox(QWidget* parent) : QListView(parent) {
  setModel(&model_);
  setItemDelegate(&delegate_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

std::vector<std::string> UserListBox::SelectedNames() const {
  std::vector<std::string> out;
  for (const QModelIndex& i : selectionModel()->selectedRows()) out.push_back(model_.NameAt(i.row()));
  return out;
}

void UserListBox::mousePressEvent(QMouseEvent* event) {
  // With at most one item selected, a right click selects the item under the
  // pointer alone, so the pop-up menu acts on it; with more, the right button
  // leaves the selection for the menu to act on.
  if (event->button() == Qt::RightButton) {
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid() && selectionModel()->selectedRows().size() <= 1) {
      selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    }
    return;
  }
  QListView::mousePressEvent(event);
}

void UserListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  if (i.isValid()) emit userDoubleClicked(i.data(UserListModel::kNameRole).toByteArray());
  QListView::mouseDoubleClickEvent(event);
}

void UserListBox::contextMenuEvent(QContextMenuEvent* event) {
  if (!selectionModel()->selectedRows().isEmpty()) emit popupRequested(event->globalPos());
}

}  // namespace zorbit

#include "moc_user_list_box.cpp"
