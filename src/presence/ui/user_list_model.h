#pragma once
// The names of one user list, kept sorted ignoring letter case. Adding or
// removing one name is a binary search and a one-row insert or removal, so a
// join or leave never re-sorts the list.
#include <QAbstractListModel>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "presence/room/room_session.h"

namespace zorbit {

class UserListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // The raw code page 1252 name of a row (QByteArray).
  static constexpr int kNameRole = Qt::UserRole + 1;

  explicit UserListModel(QObject* parent = nullptr);

  // False when a name equal ignoring case is already held.
  bool Add(const std::string& name);
  // False when no name equals `name` ignoring case.
  bool Remove(std::string_view name);
  void Clear();
  // Redraws one name's row.
  void Update(std::string_view name);
  // Row of `name` ignoring case, or -1.
  int RowOf(std::string_view name) const;
  bool Contains(std::string_view name) const { return RowOf(name) >= 0; }
  const std::string& NameAt(int row) const { return names_.at(static_cast<std::size_t>(row)); }
  int size() const { return static_cast<int>(names_.size()); }

  // What the delegate draws for a name (gender class, buddy, voice...).
  void SetInfoSource(std::function<UserListItemInfo(const std::string&)> source) {
    info_ = std::move(source);
  }
  UserListItemInfo Info(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string>::const_iterator LowerBound(std::string_view name) const;

  std::vector<std::string> names_;
  std::function<UserListItemInfo(const std::string&)> info_;
};

}  // namespace zorbit
