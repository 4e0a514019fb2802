#pragma once
// "Never Ignore": the never-ignore list, an entry field, "Add" (asks for the
// typed ID, trimmed, to be added; nothing when it is blank) and "Delete
// Selected" (asks for the selected ID to be removed; nothing when none is
// selected). Enter in the entry field is "Add".
#include <QWidget>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace zorbit {

class TextListView;

class NeverIgnoreWindow : public QWidget {
  Q_OBJECT

 public:
  explicit NeverIgnoreWindow(QWidget* parent = nullptr);
  void SetIds(const std::vector<std::string>& ids);  // code page 1252
  const std::vector<std::string>& Ids() const;

  // "Add" and "Delete Selected".
  void Add();
  void DeleteSelected();

  TextListView& List() { return *list_; }
  QLineEdit& Entry() { return *entry_; }
  QPushButton& AddButton() { return *add_; }
  QPushButton& DeleteButton() { return *delete_; }

 signals:
  void addRequested(const std::string& id);
  void deleteRequested(const std::string& id);

 private:
  TextListView* list_ = nullptr;
  QLineEdit* entry_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* delete_ = nullptr;
};

}  // namespace zorbit
