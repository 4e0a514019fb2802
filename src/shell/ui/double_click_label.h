#pragma once
// A label that reports a double click (the talker label of the voice bar).
#include <QLabel>

namespace zorbit {

class DoubleClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace zorbit
