/*
 * Turns a double click on the label into the doubleClicked signal.
 */
#include "shell/ui/double_click_label.h"

#include <QMouseEvent>

namespace zorbit {

void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  emit doubleClicked();
  event->accept();
}

}  // namespace zorbit

#include "moc_double_click_label.cpp"
