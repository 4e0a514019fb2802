#pragma once
// Draws one item of a user list: the list's background, the name coloured by
// the user's gender class (alert colour when the user said the own id), the
// stranger or buddy picture with the voice mark over it, and the name from
// 24 pixels in, vertically centred.
#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "presence/ui/user_list_model.h"

namespace zorbit {

// Text colour of a gender class: "Female" fuchsia, "Male" blue, "CamF" red,
// "CamM" and "CamU" maroon, anything else black.
QColor GenderColour(const std::string& gender_class);

class UserListDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit UserListDelegate(QObject* parent = nullptr);

  void SetBackground(const QColor& c) { background_ = c; }
  void SetAlertColour(const QColor& c) { alert_ = c; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QColor background_ = Qt::white;
  QColor alert_ = QColor(0x00, 0x80, 0x80);
  QPixmap stranger_, buddy_, voice_;
};

}  // namespace zorbit
