/*
 * Builds plain Qt windows that show buddy lists and away settings and pass the user's choices out
 * as signals, doing no network or storage work themselves. Both friends windows wrap a
 * BuddyListView whose context menu is built from a list of captions; choosing a caption emits its
 * position with the currently selected id, and the owner maps that index onto the window's Item
 * enum. Ids travel as raw code page 1252 bytes: each list item shows the decoded text but keeps
 * the exact bytes under a private data role, which Ids and SelectedId return. The away window
 * converts between its widgets and a Values struct and reports choices and closing by signal.
 */
#include "presence/ui/buddy_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "presence/buddies/away_state.h"
#include "presence/buddies/online_buddies.h"

namespace zorbit {
namespace {

// Data role holding the raw id bytes, one past Qt::UserRole so it stays apart from the display
// text.
constexpr int kIdRole = Qt::UserRole + 1;

// Copies with explicit lengths, so embedded zero bytes survive instead of ending the string at the
// first NUL.
QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromBytes(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }

}  // namespace

// Each action captures its position i, so the order of `items` fixes the index emitted later; the
// third caption emits 2.
BuddyListView::BuddyListView(const std::vector<const char*>& items, QWidget* parent) : QListWidget(parent) {
  popup_ = new QMenu(this);
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* a = popup_->addAction(QString::fromLatin1(items[i]));
    connect(a, &QAction::triggered, this, [this, i] { RunItem(static_cast<int>(i)); });
  }
  // customContextMenuRequested reports viewport coordinates, so they are mapped to global screen
  // coordinates before the menu opens there.
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(viewport()->mapToGlobal(at)); });
}

// The selected id is read before clear() and restored by comparing raw bytes, so a refill keeps
// the selection when that id is still listed; an empty selection restores nothing. Updates are
// paused so the refill repaints once. Presence is tested on FoldBuddyId(id), so `online` must hold
// folded ids; a null `online` leaves every item in the default colour.
void BuddyListView::SetIds(const std::vector<std::string>& ids, const std::unordered_set<std::string>* online) {
  const std::string selected = SelectedId();
  setUpdatesEnabled(false);
  clear();
  for (const std::string& id : ids) {
    auto* item = new QListWidgetItem(FromCp1252(id), this);
    item->setData(kIdRole, Bytes(id));
    // Offline buddies grey, online ones in the normal text colour.
    if (online && online->count(FoldBuddyId(id)) == 0) item->setForeground(Qt::gray);
    if (!selected.empty() && id == selected) item->setSelected(true);
  }
  setUpdatesEnabled(true);
}

std::vector<std::string> BuddyListView::Ids() const {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(count()));
  // Reads the bytes stored under kIdRole, not the shown text, so the result does not depend on how
  // FromCp1252 rendered them.
  for (int i = 0; i < count(); ++i) out.push_back(FromBytes(item(i)->data(kIdRole).toByteArray()));
  return out;
}

std::string BuddyListView::SelectedId() const {
  const auto selected = selectedItems();
  // Only the first selected item counts; with nothing selected the result is empty, which SetIds
  // treats as nothing to restore.
  return selected.isEmpty() ? std::string() : FromBytes(selected.front()->data(kIdRole).toByteArray());
}

// Public, so a caller can run an item without the menu; the selected id is read at the moment of
// the call.
void BuddyListView::RunItem(int index) { emit itemChosen(index, SelectedId()); }

// The window flags make it a top-level window kept above other windows even when it has a parent.
OnlineFriendsWindow::OnlineFriendsWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Online Friends"));
  // Caption order must match OnlineFriendsWindow::Item: index 0 is kInstantMessage, index 4
  // kRemoveBuddy.
  list_ = new BuddyListView({"Instant Message", "Group IM/PM", "Goto Buddy", "Add Buddy", "Remove Buddy"}, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  resize(180, 320);
}

AllFriendsWindow::AllFriendsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("All Friends.."));
  // Caption order must match AllFriendsWindow::Item: index 0 is kAddBuddy, index 4 kDumpList.
  list_ = new BuddyListView({"Add Buddy", "Remove Buddy", "IM/PM all users on list", "IM/PM User", "Dump Friends List"},
                            this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  resize(180, 320);
}

AwaySettingsWindow::AwaySettingsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Away/IM/PM Settings"));
  choice_ = new QComboBox(this);
  // awayChosen carries the item's text, not its index, converted back to code page 1252.
  for (const char* item : kAwayChoices) choice_->addItem(QString::fromLatin1(item));
  custom_ = new QLineEdit(this);
  custom_->setObjectName(QStringLiteral("CustomAway"));
  enter_ = new QLineEdit(this);
  enter_on_ = new QCheckBox(QStringLiteral("Room Enter Message"), this);
  leave_ = new QLineEdit(this);
  leave_on_ = new QCheckBox(QStringLiteral("Room Leave Message"), this);
  command_ = new QLineEdit(this);
  command_on_ = new QCheckBox(QStringLiteral("Command On Enter Room Message (EG /budlist)"), this);
  // Rows stack in the order added; the away choice box alone spans a full row.
  auto* form = new QFormLayout(this);
  form->addRow(choice_);
  form->addRow(QStringLiteral("Custom Away"), custom_);
  form->addRow(enter_on_, enter_);
  form->addRow(leave_on_, leave_);
  form->addRow(command_on_, command_);
  // Only the user's choice posts an emote, never SetValues.
  connect(choice_, &QComboBox::activated, this,
          [this](int index) { emit awayChosen(ToCp1252(choice_->itemText(index))); });
}

// The away choice is not part of Values and is left as it is; GetValues reverses these conversions
// field by field.
void AwaySettingsWindow::SetValues(const Values& v) {
  custom_->setText(FromCp1252(v.customAway));
  enter_->setText(FromCp1252(v.enterMessage));
  enter_on_->setChecked(v.enterOn);
  leave_->setText(FromCp1252(v.leaveMessage));
  leave_on_->setChecked(v.leaveOn);
  command_->setText(FromCp1252(v.enterCommand));
  command_on_->setChecked(v.enterCommandOn);
}

AwaySettingsWindow::Values AwaySettingsWindow::GetValues() const {
  Values v;
  v.customAway = ToCp1252(custom_->text());
  v.enterMessage = ToCp1252(enter_->text());
  v.enterOn = enter_on_->isChecked();
  v.leaveMessage = ToCp1252(leave_->text());
  v.leaveOn = leave_on_->isChecked();
  v.enterCommand = ToCp1252(command_->text());
  v.enterCommandOn = command_on_->isChecked();
  return v;
}

// A slot on closed can still call GetValues to store the texts; the base handler then accepts the
// close.
void AwaySettingsWindow::closeEvent(QCloseEvent* event) {
  emit closed();
  QWidget::closeEvent(event);
}

}  // namespace zorbit

#include "moc_buddy_windows.cpp"
