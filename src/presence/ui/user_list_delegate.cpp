/*
 * Paints each row of a user list and builds its three pictures once per delegate. A row gets the
 * background fill or the selection highlight, then the buddy or stranger picture with the voice
 * dot on top of it, then the elided name. Per-row facts come from `UserListModel::Info`, so what
 * is drawn depends on the info source the model was given. Row height follows the font and never
 * goes below the picture size.
 */
#include "presence/ui/user_list_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace zorbit {
namespace {

// The three 16x16 user-list pictures, drawn once.
QPixmap Picture(const QColor& fill, bool voice) {
  // The pixmap starts transparent so only the drawn shapes cover the row. This matters most for
  // the voice picture, which is painted over the person picture and must stay see-through outside
  // its dot.
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  if (voice) {
    // A small red dot at the lower right, drawn over the person picture.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xD0, 0x00, 0x00));
    g.drawEllipse(QRectF(9, 9, 6, 6));
  } else {
    // The outline is the fill darkened by `darker(160)`, so each person picture gets an edge
    // matching its own colour.
    g.setPen(fill.darker(160));
    g.setBrush(fill);
    g.drawEllipse(QRectF(5, 1, 6, 6));         // head
    g.drawRoundedRect(QRectF(2, 8, 12, 7), 3, 3);  // shoulders
  }
  return p;
}

}  // namespace

QColor GenderColour(const std::string& c) {
  if (c == "Female") return QColor(0xFF, 0x00, 0xFF);
  if (c == "Male") return QColor(0x00, 0x00, 0xFF);
  if (c == "CamF") return QColor(0xFF, 0x00, 0x00);
  if (c == "CamM" || c == "CamU") return QColor(0x80, 0x00, 0x00);
  return QColor(0x00, 0x00, 0x00);
}

UserListDelegate::UserListDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      stranger_(Picture(QColor(0xB0, 0xB0, 0xB0), false)),
      buddy_(Picture(QColor(0x40, 0xC0, 0x40), false)),
      voice_(Picture(QColor(), true)) {}

void UserListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const auto* model = qobject_cast<const UserListModel*>(index.model());
  // `qobject_cast` gives null when the view holds some other model; the row is then drawn from a
  // default-constructed `UserListItemInfo`.
  const UserListItemInfo info = model ? model->Info(index.row()) : UserListItemInfo{};
  const bool selected = option.state & QStyle::State_Selected;
  const QRect r = option.rect;

  painter->save();
  painter->fillRect(r, selected ? option.palette.highlight().color() : background_);
  // A selected row overrides both the alert and the gender colour, so the name stays readable on
  // the highlight.
  QColor text = info.saidMyName ? alert_ : GenderColour(info.genderClass);
  if (selected) text = option.palette.highlightedText().color();

  painter->drawPixmap(r.left() + 2, r.top(), info.buddy ? buddy_ : stranger_);
  // The voice dot is drawn at the same origin after the person picture, so it lands on that
  // picture's lower right.
  if (info.inVoice) painter->drawPixmap(r.left() + 2, r.top(), voice_);

  painter->setPen(text);
  painter->setFont(option.font);
  // The text starts 24 pixels in, past the 16-pixel picture at x+2. `std::max` keeps the width at
  // zero or more for narrow rows: a 20-pixel row gives 0.
  const QRect text_rect(r.left() + 24, r.top(), std::max(0, r.width() - 24), r.height());
  const QString name = index.data(Qt::DisplayRole).toString();
  painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    option.fontMetrics.elidedText(name, Qt::ElideRight, text_rect.width()));
  painter->restore();
}

QSize UserListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // The height is at least 16 so the pictures fit. A font height of 13 gives 16; a font height of
  // 18 gives 20.
  return QSize(option.rect.width(), std::max(16, option.fontMetrics.height() + 2));
}

}  // namespace zorbit

#include "moc_user_list_delegate.cpp"
