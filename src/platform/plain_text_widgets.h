#pragma once
// Widgets that show text from peers, servers or other programs (login
// names, file names, room names, status and alert texts) show it as it is.
// QLabel, QMessageBox and tool tips guess rich text (Qt::AutoText), so a
// name such as "<h1>big</h1>" would be drawn as a heading, "<img src=...>"
// would ask for a picture and "<a href=...>" would make a link. Header
// only: every window library that includes it already links QtWidgets.
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QTextDocument>

namespace zorbit {

// The label shows its text literally from now on.
inline QLabel* MakePlainLabel(QLabel* label) {
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A message box whose text is shown literally.
inline QMessageBox* NewPlainMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons, QWidget* parent) {
  auto* box = new QMessageBox(icon, title, QString(), buttons, parent);
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  return box;
}

// A tool tip that shows `text` literally: tool tips are always guessed, so
// the text goes in as escaped rich text, which the guess always takes as
// rich (it starts with a paragraph tag).
inline QString PlainToolTip(const QString& text) {
  return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace zorbit
