#pragma once
// TForm31, "UserStats" (the Toys menu's "User Report" opens it): one row per
// user with "UserID", "Nick", "Block Count", "Posts Made", "Chat Client",
// "Age", "Location", "Gender", "Localtime", filled from the user's record.
#include <QDialog>
#include <string>

#include "presence/room/user_record.h"

class QTreeWidget;

namespace zorbit {

class UserStatsWindow : public QDialog {
  Q_OBJECT

 public:
  explicit UserStatsWindow(QWidget* parent = nullptr);
  // Adds the user's row or refreshes it (the filters call this per post).
  void SetRow(const TUserData2& user);
  void RemoveRow(const std::string& name);
  void Clear();
  int RowCount() const;
  // The text of one cell; empty when there is no such row.
  std::string Cell(const std::string& name, int column) const;

  QTreeWidget& Table() { return *table_; }

 private:
  QTreeWidget* table_ = nullptr;
};

// The "Localtime" cell: the date-time when its year is within one year of
// the current year, else empty.
std::string LocalTimeCell(double date_time, int current_year);

}  // namespace zorbit
