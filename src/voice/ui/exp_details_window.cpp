/*
 * Builds one line edit for each name in kBoxes and keeps it in edits_ under that name. SetBox, Box
 * and Edit all look a box up by name. Text passes between the window's Unicode and CP1252 strings
 * in both directions. An unknown name is ignored by SetBox and reads as empty from Box.
 */
#include "voice/ui/exp_details_window.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace zorbit {

const char* const ExpDetailsWindow::kBoxes[8] = {"RMSPACE", "VCAUTH", "ConfRoom", "Yahoo! ID",
                                                 "Cookie",  "Cam",    "Protocol", "Key"};

ExpDetailsWindow::ExpDetailsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm22"));
  setWindowTitle(QStringLiteral("Exp Details"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  for (const char* box : kBoxes) {
    auto* edit = new QLineEdit(this);
    // The object name is the box name, so the edit can be found by name.
    edit->setObjectName(QString::fromLatin1(box));
    form->addRow(QString::fromLatin1(box), edit);
    edits_[box] = edit;
    const std::string name = box;
    // textEdited fires only on user edits and not on setText, so a value filled in by SetBox is
    // never reported back as boxEdited.
    connect(edit, &QLineEdit::textEdited, this,
            [this, name](const QString& text) { emit boxEdited(name, ToCp1252(text)); });
  }
  layout->addLayout(form);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close);
}

QLineEdit* ExpDetailsWindow::Edit(const std::string& box) const {
  const auto it = edits_.find(box);
  return it == edits_.end() ? nullptr : it->second;
}

void ExpDetailsWindow::SetBox(const std::string& box, const std::string& value) {
  if (QLineEdit* e = Edit(box)) e->setText(FromCp1252(value));
}

std::string ExpDetailsWindow::Box(const std::string& box) const {
  const QLineEdit* e = Edit(box);
  return e ? ToCp1252(e->text()) : std::string();
}

void ExpDetailsWindow::showEvent(QShowEvent* event) {
  // activated is emitted before the base show, so listeners can refill the boxes as the window
  // appears.
  emit activated();
  QDialog::showEvent(event);
}

}  // namespace zorbit

#include "moc_exp_details_window.cpp"
