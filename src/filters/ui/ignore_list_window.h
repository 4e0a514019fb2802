#pragma once
// "Users Ignored" (View menu): the ignore list. Double-clicking an entry (or
// Enter on it) asks for the selected ID to be unignored; nothing happens
// when no entry is selected.
#include <QWidget>
#include <string>
#include <vector>

namespace zorbit {

class TextListView;

class IgnoreListWindow : public QWidget {
  Q_OBJECT

 public:
  explicit IgnoreListWindow(QWidget* parent = nullptr);
  void SetIds(const std::vector<std::string>& ids);  // code page 1252
  const std::vector<std::string>& Ids() const;
  TextListView& List() { return *list_; }

 signals:
  void unignoreRequested(const std::string& id);

 private:
  TextListView* list_ = nullptr;
};

}  // namespace zorbit
