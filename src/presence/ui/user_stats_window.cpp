/*
 * Keeps a table of users with one top-level row per user name, matched case-insensitively. SetRow
 * finds or creates a row and rewrites all nine cells from the record. RemoveRow and Cell look rows
 * up the same way. LocalTimeCell turns a day-count date into the "Localtime" text.
 */
#include "presence/ui/user_stats_window.h"

#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/cp1252.h"
#include "platform/file_case.h"

namespace zorbit {
namespace {

// Linear scan that compares column 0, converted back to code page 1252, against the name. The
// first match wins; nullptr when there is none.
QTreeWidgetItem* FindRow(QTreeWidget& t, const std::string& name) {
  for (int i = 0; i < t.topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = t.topLevelItem(i);
    if (EqualsIgnoreCase(ToCp1252(item->text(0)), name)) return item;
  }
  return nullptr;
}

}  // namespace

std::string LocalTimeCell(double date_time, int current_year) {
  // Rejects NaN, infinity and more than 3e6 days, which keeps the millisecond product near 2.6e14
  // and well inside qint64.
  if (!std::isfinite(date_time) || std::fabs(date_time) > 3.0e6) return {};
  // Day 0 is 1899-12-30, so 1.5 means 1899-12-31 12:00.
  static const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
  const QDateTime t = kEpoch.addMSecs(static_cast<qint64>(std::llround(date_time * 86400000.0)));
  // With current_year Y, only years Y-1 through Y+1 produce text.
  if (std::abs(t.date().year() - current_year) > 1) return {};
  return ToCp1252(t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

UserStatsWindow::UserStatsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm31"));
  setWindowTitle(QStringLiteral("UserStats"));
  auto* layout = new QVBoxLayout(this);
  table_ = new QTreeWidget(this);
  table_->setRootIsDecorated(false);
  table_->setHeaderLabels({QStringLiteral("UserID"), QStringLiteral("Nick"),
                           QStringLiteral("Block Count"), QStringLiteral("Posts Made"),
                           QStringLiteral("Chat Client"), QStringLiteral("Age"),
                           QStringLiteral("Location"), QStringLiteral("Gender"),
                           QStringLiteral("Localtime")});
  layout->addWidget(table_);
}

void UserStatsWindow::SetRow(const TUserData2& u) {
  // A record without a name gets no row.
  if (u.name.empty()) return;
  QTreeWidgetItem* item = FindRow(*table_, u.name.str());
  // Constructing the item with table_ as parent appends it and gives the table ownership of it.
  if (!item) item = new QTreeWidgetItem(table_);
  const std::string cells[] = {u.name.str(),
                               u.nick.str(),
                               std::to_string(u.blockCount),
                               std::to_string(u.postCount),
                               u.chatClient.str(),
                               u.age.str(),
                               u.location.str(),
                               GenderClass(u.attributes),
                               LocalTimeCell(u.localTime, QDate::currentDate().year())};
  for (int c = 0; c < 9; ++c) item->setText(c, FromCp1252(cells[c]));
}

// Deleting a QTreeWidgetItem removes it from its tree. When no row matches, this deletes nullptr,
// which does nothing.
void UserStatsWindow::RemoveRow(const std::string& name) { delete FindRow(*table_, name); }

void UserStatsWindow::Clear() { table_->clear(); }

int UserStatsWindow::RowCount() const { return table_->topLevelItemCount(); }

std::string UserStatsWindow::Cell(const std::string& name, int column) const {
  const QTreeWidgetItem* item = FindRow(*table_, name);
  // For a column past the last one, QTreeWidgetItem::text returns an empty string.
  return item ? ToCp1252(item->text(column)) : std::string();
}

}  // namespace zorbit

#include "moc_user_stats_window.cpp"
