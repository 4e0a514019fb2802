/*
 * Keeps `names_` sorted by `CompareIgnoreCase`, so one binary search (`LowerBound`) finds both a
 * name's row and its insertion point. `Add`, `Remove`, `RowOf` and `Update` all go through it.
 * Each change is wrapped in Qt's begin/end calls so views touch only the affected row. `data()`
 * serves the name converted from code page 1252, a tooltip, and the raw bytes under `kNameRole`,
 * while `Info` asks the callback set by `SetInfoSource`.
 */
#include "presence/ui/user_list_model.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/file_case.h"
#include "platform/plain_text_widgets.h"

namespace zorbit {

UserListModel::UserListModel(QObject* parent) : QAbstractListModel(parent) {}

std::vector<std::string>::const_iterator UserListModel::LowerBound(std::string_view name) const {
  // `lower_bound` needs `names_` sorted under this same comparison. `Add` is the only insertion
  // path and inserts at the position found here, which keeps that order.
  return std::lower_bound(names_.begin(), names_.end(), name,
                          [](const std::string& a, std::string_view b) {
                            return CompareIgnoreCase(a, b) < 0;
                          });
}

int UserListModel::RowOf(std::string_view name) const {
  const auto it = LowerBound(name);
  // `lower_bound` only finds the first name not less than `name`, so equality is checked too.
  // Looking up "bob" in {"Al", "Carl"} lands on "Carl" and returns -1.
  if (it == names_.end() || CompareIgnoreCase(*it, name) != 0) return -1;
  return static_cast<int>(it - names_.begin());
}

bool UserListModel::Add(const std::string& name) {
  const auto it = LowerBound(name);
  // Adding "BOB" while "bob" is held returns false, and the first spelling stays.
  if (it != names_.end() && CompareIgnoreCase(*it, name) == 0) return false;
  const int row = static_cast<int>(it - names_.begin());
  // `beginInsertRows` must precede the vector change so that attached views see consistent row
  // counts.
  beginInsertRows(QModelIndex(), row, row);
  names_.insert(names_.begin() + row, name);
  endInsertRows();
  return true;
}

bool UserListModel::Remove(std::string_view name) {
  const int row = RowOf(name);
  if (row < 0) return false;
  beginRemoveRows(QModelIndex(), row, row);
  names_.erase(names_.begin() + row);
  endRemoveRows();
  return true;
}

void UserListModel::Clear() {
  // An empty list returns early, so views are not reset for nothing.
  if (names_.empty()) return;
  beginResetModel();
  names_.clear();
  endResetModel();
}

void UserListModel::Update(std::string_view name) {
  const int row = RowOf(name);
  if (row < 0) return;
  const QModelIndex i = index(row);
  emit dataChanged(i, i);
}

UserListItemInfo UserListModel::Info(int row) const {
  // With no source set, or a row out of range, the default info is drawn.
  if (!info_ || row < 0 || row >= size()) return {};
  return info_(NameAt(row));
}

int UserListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : size();
}

QVariant UserListModel::data(const QModelIndex& index, int role) const {
  // The size check keeps `NameAt`'s `at()` from throwing on a stale index.
  if (!index.isValid() || index.row() >= size()) return {};
  const std::string& name = NameAt(index.row());
  if (role == Qt::DisplayRole) return FromCp1252(name);
  if (role == Qt::ToolTipRole) return PlainToolTip(FromCp1252(name));
  if (role == kNameRole) return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
  return {};
}

}  // namespace zorbit

#include "moc_user_list_model.cpp"
