/*
 * Lays out the header button over a vertical splitter that holds the main list and the second list
 * at a 4:1 stretch. List contents, header text and redraws are routed to the two list models.
 * `AttachSession` supplies item info, the effect-tag check and the session-handled actions; with
 * no session, every menu action is emitted instead. Only the main list's right click and double
 * click are connected: its popup is filled by `PreparePopup`, and the chosen item's data goes to
 * `RunAction`.
 */
#include "presence/ui/user_list_panel.h"

#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "presence/room/room_session.h"

namespace zorbit {

UserListPanel::UserListPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  button_ = new QToolButton(this);
  button_->setText(QStringLiteral("Users In Room: 0"));
  button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(button_);
  auto* split = new QSplitter(Qt::Vertical, this);
  list1_ = new UserListBox(split);
  list1_->setObjectName(QStringLiteral("ListBox1"));
  list2_ = new UserListBox(split);
  list2_->setObjectName(QStringLiteral("ListBox2"));
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);
  popup_ = new QMenu(this);

  connect(list1_, &UserListBox::popupRequested, this, [this](const QPoint& pos) {
    if (!PreparePopup()) return;
    // `exec` returns null when the menu is dismissed. Items without data are ignored, so only
    // items carrying a `UserMenuAction` value run.
    if (QAction* chosen = popup_->exec(pos); chosen && chosen->data().isValid())
      RunAction(static_cast<UserMenuAction>(chosen->data().toInt()));
  });
  connect(list1_, &UserListBox::userDoubleClicked, this, [this](const QByteArray& name) {
    // The raw code page 1252 bytes are passed on without conversion.
    if (session_) session_->UserDoubleClicked(std::string(name.constData(), name.size()));
  });
}

void UserListPanel::AttachSession(RoomSession* session) {
  session_ = session;
  // The lambda reads `session_` when it is called, so a later `AttachSession` takes effect without
  // setting the sources again.
  auto source = [this](const std::string& name) {
    return session_ ? session_->ItemInfo(name) : UserListItemInfo{};
  };
  list1_->model().SetInfoSource(source);
  list2_->model().SetInfoSource(source);
}

void UserListPanel::SetListColours(const QColor& background, const QColor& alert) {
  for (UserListBox* l : {list1_, list2_}) {
    l->delegate().SetBackground(background);
    l->delegate().SetAlertColour(alert);
    // Changing delegate colours does not repaint by itself, so each viewport is updated.
    l->viewport()->update();
  }
}

void UserListPanel::Clear() {
  list1_->model().Clear();
  list2_->model().Clear();
}

// A name already present, ignoring case, is dropped silently; `Add`'s result is not used.
void UserListPanel::Add(UserListId list, const std::string& name) { ListFor(list).model().Add(name); }

void UserListPanel::Remove(UserListId list, const std::string& name) {
  ListFor(list).model().Remove(name);
}

void UserListPanel::SetHeader(const std::string& text) { button_->setText(FromCp1252(text)); }

// Both lists are told because the name may sit in either; `Update` does nothing for a list that
// lacks it.
void UserListPanel::UpdateItem(const std::string& name) {
  list1_->model().Update(name);
  list2_->model().Update(name);
}

bool UserListPanel::PreparePopup() {
  const std::vector<std::string> names = list1_->SelectedNames();
  if (names.empty()) return false;
  // The tag check and the menu both use only the first selected name.
  const bool tag = session_ && session_->HasEffectTag(names.front());
  FillUserPopupMenu(*popup_, names.front(), tag, can_log_);
  return true;
}

void UserListPanel::RunAction(UserMenuAction action) {
  RunActionFor(action, list1_->SelectedNames());
}

void UserListPanel::RunActionFor(UserMenuAction action, const std::vector<std::string>& names) {
  if (names.empty()) return;
  // Without a session, even the follow and clone actions fall through to the signal.
  if (session_) {
    switch (action) {
      case UserMenuAction::kFollowUser: session_->FollowUser(names.front()); return;
      case UserMenuAction::kFollowUserOff: session_->FollowUserOff(); return;
      case UserMenuAction::kCloneUsersFade: session_->CloneUsersFade(names.front()); return;
      case UserMenuAction::kCloneUsersFadeAlt:
        session_->CloneUsersFade(names.front(), CloneOrder::kFadeFirst);
        return;
      // Every other action goes out through `userMenuAction` for other handlers.
      default: break;
    }
  }
  QList<QByteArray> raw;
  // Names are passed as raw bytes, with no text conversion.
  for (const auto& n : names) raw.append(QByteArray(n.data(), static_cast<qsizetype>(n.size())));
  emit userMenuAction(action, raw);
}

}  // namespace zorbit

#include "moc_user_list_panel.cpp"
