#pragma once
// The room-list windows, thin: they show what the room lists subsystem
// holds and pass the user's actions on.
//  - `RoomListsWindow` (TForm8, "Room Lists..."): the categories (left),
//    the rooms of one category (right), the status panel, the host box and
//    "Refresh".
//  - `RecentRoomsWindow` (TForm7, "Recent Rooms"): the rooms joined last,
//    newest first, an edit box and the buttons "Join Room", "Get the List Of
//    Yahoo Rooms", "Delete Room", "Make Room", "Clear room List", "Close".
//    The Delete (or Backspace) key in the list deletes the selected room.
//  - `CreateRoomDialog` (TForm21, "Create Custom Room"): the categories,
//    the chosen category's id, the "ID", "Room Name" and "Welcome Message"
//    boxes, public or private, two options shown but not used, "Create
//    Room" and "Cancel".
// Texts are code page 1252 bytes, converted here.
#include <QDialog>
#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zorbit {

class RoomListsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RoomListsWindow(QWidget* parent = nullptr);

  void SetCategories(const std::vector<std::string>& texts);
  void SetRooms(const std::vector<std::string>& texts);
  void SetPanelText(const std::string& text);
  std::string PanelText() const;
  void SetRefreshEnabled(bool enabled);
  // The host box: its list and, when it is empty, its text.
  void SetHosts(const std::vector<std::string>& hosts, const std::string& default_text);
  // "Refresh": a host the list does not hold yet goes in at its top.
  void AddHostOnTop(const std::string& host);
  std::string HostText() const;
  void SetHostText(const std::string& text);

  QListWidget& Categories() { return *categories_; }
  QListWidget& Rooms() { return *rooms_; }
  QPushButton& RefreshButton() { return *refresh_; }
  const QComboBox& HostBox() const { return *hosts_; }

 signals:
  void refreshClicked();
  // Double clicks: the row that counts (the current one, else the first).
  void categoryActivated(int row);
  void roomActivated(int row);
  // The window came up from hidden.
  void shown();
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QListWidget* categories_ = nullptr;
  QListWidget* rooms_ = nullptr;
  QLabel* panel_ = nullptr;
  QComboBox* hosts_ = nullptr;
  QPushButton* refresh_ = nullptr;
};

class RecentRoomsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RecentRoomsWindow(QWidget* parent = nullptr);

  void SetRooms(const std::vector<std::string>& rooms);
  std::string EditText() const;
  void SetEditText(const std::string& text);
  QListWidget& List() { return *list_; }
  // Runs a button by its caption as a click would.
  void Click(const QString& caption);

 signals:
  void joinWanted(const std::string& room);
  void roomListsWanted();
  void deleteWanted(int row);
  void makeRoomWanted();
  void clearWanted();
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidget* list_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

class CreateRoomDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CreateRoomDialog(QWidget* parent = nullptr);

  struct Values {
    std::string id;
    std::string category;
    std::string name;
    std::string welcome;
    bool is_private = false;
  };
  // The category list, with `row` selected.
  void SetCategories(const std::vector<std::string>& texts, int row);
  void SetValues(const Values& values);
  Values GetValues() const;
  QListWidget& Categories() { return *categories_; }
  QPushButton& CreateButton() { return *create_; }

 signals:
  void categoryClicked(int row);
  void createClicked();

 private:
  QListWidget* categories_ = nullptr;
  QLabel* room_id_ = nullptr;
  QLineEdit* id_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* welcome_ = nullptr;
  QRadioButton* public_ = nullptr;
  QRadioButton* private_ = nullptr;
  QPushButton* create_ = nullptr;
  std::string category_;
};

}  // namespace zorbit
