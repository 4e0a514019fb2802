#pragma once
// One owner-drawn user list (ListBox1, the main list; ListBox2, the ignored
// users): multiple selection, the right-button selection rule, double click.
#include <QListView>
#include <string>
#include <vector>

#include "presence/ui/user_list_delegate.h"
#include "presence/ui/user_list_model.h"

namespace zorbit {

class UserListBox : public QListView {
  Q_OBJECT

 public:
  explicit UserListBox(QWidget* parent = nullptr);

  UserListModel& model() { return model_; }
  UserListDelegate& delegate() { return delegate_; }
  std::vector<std::string> SelectedNames() const;

 signals:
  void userDoubleClicked(const QByteArray& name);
  // Right click: the pop-up menu for the selection, at a global position.
  void popupRequested(const QPoint& global_pos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  UserListModel model_;
  UserListDelegate delegate_;
};

}  // namespace zorbit
