/*
 * Edits the never-ignore list by request only. Add trims the typed text and emits addRequested,
 * and DeleteSelected emits deleteRequested for the selected row. Neither changes the shown list,
 * so the owner calls SetIds to show the result.
 */
#include "filters/ui/never_ignore_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "filters/ui/text_list_view.h"
#include "platform/cp1252.h"

namespace zorbit {
namespace {

// Blanks and control characters leave both ends of a typed ID.
std::string TrimId(const std::string& s) {
  // Every byte up to space counts as blank, control characters included. For "\t bob \n", b stops
  // at 2 and e at 5, giving "bob".
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

NeverIgnoreWindow::NeverIgnoreWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("NeverIgnoreWindow"));
  setWindowTitle(QStringLiteral("Never Ignore"));
  auto* layout = new QVBoxLayout(this);
  list_ = new TextListView(this);
  layout->addWidget(list_, 1);
  entry_ = new QLineEdit(this);
  layout->addWidget(entry_);
  auto* row = new QHBoxLayout;
  add_ = new QPushButton(QStringLiteral("Add"), this);
  delete_ = new QPushButton(QStringLiteral("Delete Selected"), this);
  row->addWidget(add_);
  row->addWidget(delete_);
  layout->addLayout(row);
  connect(add_, &QPushButton::clicked, this, &NeverIgnoreWindow::Add);
  connect(entry_, &QLineEdit::returnPressed, this, &NeverIgnoreWindow::Add);
  connect(delete_, &QPushButton::clicked, this, &NeverIgnoreWindow::DeleteSelected);
  resize(220, 320);
}

void NeverIgnoreWindow::SetIds(const std::vector<std::string>& ids) { list_->SetTexts(ids); }

const std::vector<std::string>& NeverIgnoreWindow::Ids() const { return list_->Texts(); }

void NeverIgnoreWindow::Add() {
  // Converted to code page 1252 before trimming, so the emitted ID is in the same bytes the list
  // holds.
  const std::string id = TrimId(ToCp1252(entry_->text()));
  if (id.empty()) return;
  // The field is cleared only for a non-blank ID, so an all-blank entry stays as typed.
  entry_->clear();
  emit addRequested(id);
}

void NeverIgnoreWindow::DeleteSelected() {
  const int row = list_->SelectedRow();
  if (row >= 0) emit deleteRequested(list_->Texts()[static_cast<size_t>(row)]);
}

}  // namespace zorbit

#include "moc_never_ignore_window.cpp"
