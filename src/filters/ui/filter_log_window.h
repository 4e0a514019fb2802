#pragma once
// "Filtered data....": the log of blocked lines (stay-on-top), newest first,
// at most 40. Double-clicking a line (or Enter on it) shows it in full in a
// read-only LineTextWindow. The line's menu offers "Show Message To Room"
// (asks for the line to be sent to the room) and "Ignore User" (asks for
// the text before the line's first ":" to be ignored).
#include <QWidget>
#include <deque>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace zorbit {

class LineTextWindow;
class TextListView;

// The ID an "Ignore User" on `line` names: the text before the first ":",
// trimmed; empty when the line has no ":" or the text before it is blank.
std::string FilterLogLineId(const std::string& line);

class FilterLogWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 40;

  explicit FilterLogWindow(QWidget* parent = nullptr);
  // Shows `lines` (newest first); only the first kMaxLines are kept.
  void SetLines(const std::deque<std::string>& lines);
  // Inserts `line` at the top and drops the oldest beyond kMaxLines.
  void AddLine(const std::string& line);
  const std::vector<std::string>& Lines() const;

  // Shows the selected line in the line window; nothing when none is selected.
  void ShowSelectedLine();
  // The menu's two commands on the selected line.
  void ShowSelectedToRoom();
  void IgnoreSelectedUser();

  TextListView& List() { return *list_; }
  QMenu& Menu() { return *menu_; }
  QAction& ShowToRoomAction() { return *show_to_room_; }
  QAction& IgnoreUserAction() { return *ignore_user_; }
  // The line window; null until a line was first shown.
  LineTextWindow* LineWindow() { return line_window_; }

 signals:
  void showToRoomRequested(const std::string& line);
  void ignoreRequested(const std::string& id);

 private:
  const std::string* SelectedLine() const;

  TextListView* list_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* show_to_room_ = nullptr;
  QAction* ignore_user_ = nullptr;
  LineTextWindow* line_window_ = nullptr;
};

}  // namespace zorbit
