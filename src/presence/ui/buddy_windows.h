#pragma once
// The buddy windows, thin: they show lists and pass the user's choices on.
//  - `OnlineFriendsWindow` (TForm12, "Online Friends", stays on top): the
//    buddies online; pop-up "Instant Message", "Group IM/PM", "Goto Buddy",
//    "Add Buddy", "Remove Buddy" (the web edits).
//  - `AllFriendsWindow` (TForm27, "All Friends.."): every buddy, online ones
//    marked; pop-up "Add Buddy", "Remove Buddy", "IM/PM all users on list",
//    "IM/PM User" (no action), "Dump Friends List".
//  - `AwaySettingsWindow` (TForm28, "Away/IM/PM Settings"): the away choice
//    box and the custom away text, the room enter and leave messages with
//    their tick boxes, the command on entering a room.
// Ids are code page 1252 bytes; the item views hold them as they are.
#include <QListWidget>
#include <QWidget>

#include <string>
#include <unordered_set>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;

namespace zorbit {

// A list of ids with a pop-up menu of the given items; choosing an item
// emits its index with the selected id ("" when none is selected).
class BuddyListView : public QListWidget {
  Q_OBJECT
 public:
  BuddyListView(const std::vector<const char*>& items, QWidget* parent = nullptr);
  // Refills the list; ids in `online` get the online mark.
  void SetIds(const std::vector<std::string>& ids, const std::unordered_set<std::string>* online = nullptr);
  std::vector<std::string> Ids() const;
  std::string SelectedId() const;
  QMenu& Popup() { return *popup_; }
  // Runs item `index` of the pop-up as a click would.
  void RunItem(int index);

 signals:
  void itemChosen(int index, const std::string& selected_id);

 private:
  QMenu* popup_ = nullptr;
};

class OnlineFriendsWindow : public QWidget {
  Q_OBJECT
 public:
  enum Item { kInstantMessage, kGroupIm, kGotoBuddy, kAddBuddy, kRemoveBuddy };
  explicit OnlineFriendsWindow(QWidget* parent = nullptr);
  BuddyListView& List() { return *list_; }

 private:
  BuddyListView* list_ = nullptr;
};

class AllFriendsWindow : public QWidget {
  Q_OBJECT
 public:
  enum Item { kAddBuddy, kRemoveBuddy, kImAll, kImUser, kDumpList };
  explicit AllFriendsWindow(QWidget* parent = nullptr);
  BuddyListView& List() { return *list_; }

 private:
  BuddyListView* list_ = nullptr;
};

class AwaySettingsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AwaySettingsWindow(QWidget* parent = nullptr);

  struct Values {
    std::string customAway;
    std::string enterMessage;
    bool enterOn = false;
    std::string leaveMessage;
    bool leaveOn = false;
    std::string enterCommand;  // run on entering a room ("/budlist")
    bool enterCommandOn = false;
  };
  void SetValues(const Values& values);
  Values GetValues() const;
  QComboBox& AwayChoice() { return *choice_; }

 signals:
  // The away choice box changed (the item's text).
  void awayChosen(const std::string& choice);
  // The window closed: its texts are to be stored.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QComboBox* choice_ = nullptr;
  QLineEdit* custom_ = nullptr;
  QLineEdit* enter_ = nullptr;
  QCheckBox* enter_on_ = nullptr;
  QLineEdit* leave_ = nullptr;
  QCheckBox* leave_on_ = nullptr;
  QLineEdit* command_ = nullptr;
  QCheckBox* command_on_ = nullptr;
};

}  // namespace zorbit
