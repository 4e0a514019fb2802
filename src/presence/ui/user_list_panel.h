#pragma once
// The right-hand panel of the main window: the menu button above the lists
// ("Users In Room: n" / "Users: n"), the main user list ListBox1 and, below
// it, the list of present ignored users ListBox2. The main window forwards
// the user-list calls of its RoomView here.
#include <QWidget>
#include <string>
#include <vector>

#include "presence/room/room_view.h"
#include "presence/ui/user_list_box.h"
#include "presence/ui/user_popup_menu.h"

class QToolButton;
class QMenu;

namespace zorbit {

class RoomSession;

class UserListPanel : public QWidget {
  Q_OBJECT

 public:
  explicit UserListPanel(QWidget* parent = nullptr);

  // The session whose records the lists draw and whose follow, double-click
  // and "Clone Users Fade" actions the lists trigger.
  void AttachSession(RoomSession* session);

  // --- the RoomView user-list calls
  void Clear();
  void Add(UserListId list, const std::string& name);
  void Remove(UserListId list, const std::string& name);
  void SetHeader(const std::string& text);
  void UpdateItem(const std::string& name);

  UserListBox& ListBox1() { return *list1_; }
  UserListBox& ListBox2() { return *list2_; }
  QToolButton& MenuButton() { return *button_; }
  // Filled when the pop-up is requested; exposed for the main window's
  // tests and for subsystems that enable their items.
  QMenu& PopupMenu() { return *popup_; }
  void SetCanLogUser(bool on) { can_log_ = on; }
  bool CanLogUser() const { return can_log_; }
  void SetListColours(const QColor& background, const QColor& alert);

  // Fills the pop-up for the current selection of ListBox1 (the first
  // selected user names it). False when nothing is selected.
  bool PreparePopup();
  // Runs one pop-up action on the selection.
  void RunAction(UserMenuAction action);
  // Runs one pop-up action on the given users (the first one names it),
  // as the chat display's user menu does for the clicked ID.
  void RunActionFor(UserMenuAction action, const std::vector<std::string>& names);

 signals:
  // An action the session does not handle (items of other subsystems):
  // the selected names, code page 1252.
  void userMenuAction(zorbit::UserMenuAction action, const QList<QByteArray>& names);

 private:
  UserListBox& ListFor(UserListId list) { return list == UserListId::kMain ? *list1_ : *list2_; }

  QToolButton* button_ = nullptr;
  UserListBox* list1_ = nullptr;
  UserListBox* list2_ = nullptr;
  QMenu* popup_ = nullptr;
  RoomSession* session_ = nullptr;
  bool can_log_ = false;
};

}  // namespace zorbit
