#pragma once
// The merge window that ends both ignore-list imports: the imported IDs in
// a list, "Merge with Zorbit's Ignore List" and "Close". The caller sets
// the title ("Yahelite's Ignore List..." or "Cheeta > Zorbit Ignore List
// Merge.."), does the merge on mergeRequested, reports it and closes the
// window.
#include <QWidget>
#include <string>
#include <vector>

class QPushButton;

namespace zorbit {

class TextListView;

class IgnoreMergeWindow : public QWidget {
  Q_OBJECT

 public:
  explicit IgnoreMergeWindow(QWidget* parent = nullptr);
  void SetTitle(const std::string& title);           // code page 1252
  void SetIds(const std::vector<std::string>& ids);  // code page 1252
  const std::vector<std::string>& Ids() const;

  TextListView& List() { return *list_; }
  QPushButton& MergeButton() { return *merge_; }
  QPushButton& CloseButton() { return *close_; }

 signals:
  void mergeRequested();

 private:
  TextListView* list_ = nullptr;
  QPushButton* merge_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace zorbit
