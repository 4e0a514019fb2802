#pragma once
// A one-column list of code page 1252 texts for the filter windows. The
// texts are kept as bytes beside a string-list model, so a row hands back
// exactly the bytes it was given; uniform item sizes keep a list of a
// hundred thousand IDs quick to fill and scroll.
#include <QListView>
#include <string>
#include <vector>

class QStringListModel;

namespace zorbit {

class TextListView : public QListView {
  Q_OBJECT

 public:
  explicit TextListView(QWidget* parent = nullptr);

  void SetTexts(const std::vector<std::string>& texts);
  void InsertText(int row, const std::string& text);
  void RemoveText(int row);
  const std::vector<std::string>& Texts() const { return texts_; }
  int Count() const { return static_cast<int>(texts_.size()); }

  // The selected row, -1 when none is selected.
  int SelectedRow() const;
  void SelectRow(int row);

 signals:
  // A double-click or Enter while a row is selected.
  void rowActivated(int row);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QStringListModel* model_ = nullptr;
  std::vector<std::string> texts_;
};

}  // namespace zorbit
