/*
 * Builds three Qt dialogs: an account-creation form, a packet viewer and a packet deconstructor.
 * They hold widgets and forward button clicks as signals, leaving the work to whoever connects to
 * them. Text crosses their boundary as CP1252 bytes in std::string, converted at each getter and
 * setter. The account form finds its line edits again by object name, so the names given to Add
 * are the keys Fields, Repeat and ClearInputs use. The packet viewer queues appended lines and
 * drains them from a zero-delay single-shot timer in time-limited batches, trimming the view to a
 * bounded line count.
 */
#include "protocol/ui/chat_modes_windows.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace zorbit {
namespace {

// Reads a line edit as CP1252 bytes; the edit must not be null, and field returns null for a name
// Add never set.
std::string Text(const QLineEdit* e) { return ToCp1252(e->text()); }

}  // namespace

// ------------------------------------------------------------- Create Account

CreateAccountWindow::CreateAccountWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Create Account"));
  auto* top = new QVBoxLayout(this);
  // The form layout is the top layout's first item, and Add finds it by that position, so nothing
  // may be added to top before it.
  auto* form = new QFormLayout;
  top->addLayout(form);
  setLayout(top);
  Add("UserName", "UserName");
  Add("Password", "Password")->setEchoMode(QLineEdit::Password);
  Add("Re Password", "RePassword")->setEchoMode(QLineEdit::Password);
  // Age starts as "0"; the other fields start empty.
  Add("Age", "Age", "0");
  Add("Gender", "Gender");
  Add("Location", "Location");
  Add("HomePage", "HomePage");
  Add("Email Address", "Email");
  // The status field is made outside Add and sits below the form, so ClearInputs leaves its text
  // in place.
  status_ = new QLineEdit(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setReadOnly(true);
  top->addWidget(status_);
  create_ = new QPushButton(QStringLiteral("Create Account"), this);
  top->addWidget(create_);
  connect(create_, &QPushButton::clicked, this, &CreateAccountWindow::createClicked);
}

QLineEdit* CreateAccountWindow::Add(const char* label, const char* name, const char* initial) {
  auto* edit = new QLineEdit(QString::fromLatin1(initial), this);
  edit->setObjectName(QString::fromLatin1(name));
  // Takes the form through layout item 0 and casts without a check; the constructor adds it first.
  static_cast<QFormLayout*>(layout()->itemAt(0)->layout())->addRow(QString::fromLatin1(label), edit);
  return edit;
}

QLineEdit* CreateAccountWindow::field(const char* name) const {
  // findChild searches all descendants by object name, so the name must be one given to Add.
  return findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The repeated password is not part of the account; Repeat reads it separately.
CrvnAccount CreateAccountWindow::Fields() const {
  CrvnAccount a;
  a.user_name = Text(field("UserName"));
  a.password = Text(field("Password"));
  a.gender = Text(field("Gender"));
  a.location = Text(field("Location"));
  a.age = Text(field("Age"));
  a.email = Text(field("Email"));
  a.home_page = Text(field("HomePage"));
  return a;
}

std::string CreateAccountWindow::Repeat() const { return Text(field("RePassword")); }
void CreateAccountWindow::SetStatus(const std::string& text) { status_->setText(FromCp1252(text)); }
std::string CreateAccountWindow::Status() const { return Text(status_); }

void CreateAccountWindow::ClearInputs() {
  // Lists every name given to Add; a new field must be listed here too, or it keeps its text after
  // a success.
  for (const char* name : {"UserName", "Password", "RePassword", "Age", "Gender", "Location", "HomePage", "Email"})
    field(name)->clear();
}

// ------------------------------------------------------------- Debug Screen

PacketViewerWindow::PacketViewerWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Debug Screen"));
  // Shown above all other windows.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* top = new QVBoxLayout(this);
  view_ = new QPlainTextEdit(this);
  view_->setReadOnly(true);
  // No wrapping keeps each packet line on one visual line.
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  view_->setFont(font);
  top->addWidget(view_);
  auto* row = new QHBoxLayout;
  top->addLayout(row);
  file_ = new QLineEdit(QStringLiteral("C:\\debug.txt"), this);
  row->addWidget(file_);
  save_ = new QPushButton(QStringLiteral("Save"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  clear_ = new QPushButton(QStringLiteral("Clear"), this);
  row->addWidget(save_);
  row->addWidget(close);
  row->addWidget(clear_);
  connect(save_, &QPushButton::clicked, this, &PacketViewerWindow::saveClicked);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  // Clear also drops lines still waiting and the skipped count, so nothing queued before the click
  // shows up afterwards.
  connect(clear_, &QPushButton::clicked, this, [this] {
    pending_.clear();
    left_out_ = 0;
    view_->clear();
  });
  // Single-shot with zero delay, it fires once the event loop is free; AppendLines starts it only
  // when it is not already pending, so a burst of appends leads to one flush.
  flush_.setSingleShot(true);
  connect(&flush_, &QTimer::timeout, this, &PacketViewerWindow::Flush);
}

void PacketViewerWindow::AppendLines(std::vector<std::string> lines) {
  if (lines.empty()) return;
  // Lines are moved from the by-value vector into the queue rather than copied.
  for (std::string& line : lines) pending_.push_back(std::move(line));
  // At most kMaxLines wait: with 5200 waiting, the oldest 200 go and left_out_ grows by 200 for
  // the next flush to report.
  while (pending_.size() > static_cast<std::size_t>(kMaxLines)) {
    pending_.pop_front();
    ++left_out_;
  }
  if (!flush_.isActive()) flush_.start(0);
}

void PacketViewerWindow::Flush() {
  QElapsedTimer clock;
  clock.start();
  // The budget is checked only between chunks, so at least one chunk always runs and the last one
  // may overrun kFlushBudgetMs.
  while (!pending_.empty() && clock.elapsed() < kFlushBudgetMs) {
    QString text;
    if (left_out_ > 0) {
      // The note goes in front of the next chunk and the count resets, so each skipped run is
      // reported once.
      text = QStringLiteral("(%1 lines not shown: the viewer fell behind)\n").arg(left_out_);
      left_out_ = 0;
    }
    for (std::size_t i = 0; i < kFlushChunk && !pending_.empty(); ++i) {
      // A chunk's lines are joined with newlines and appended as one text, so up to kFlushChunk
      // lines cost one append.
      if (i) text += QLatin1Char('\n');
      text += FromCp1252(pending_.front());
      pending_.pop_front();
    }
    view_->appendPlainText(text);
    // Trimming after every chunk keeps the document within bounds even during a long flush.
    Trim();
  }
  view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->maximum());
  // The rest in the next turns: paints and input get through between.
  if (!pending_.empty()) flush_.start(0);
}

void PacketViewerWindow::Trim() {
  const int blocks = view_->blockCount();
  // Cuts only once kTrimChunk blocks over the limit: at 6001 blocks, blocks 0 to 1000 are removed
  // and 5000 remain.
  if (blocks <= kMaxLines + kTrimChunk) return;
  QTextCursor cursor(view_->document());
  cursor.movePosition(QTextCursor::Start);
  // Selects from the start to the first block to keep, so the removed text includes the line
  // breaks before it.
  cursor.setPosition(view_->document()->findBlockByNumber(blocks - kMaxLines).position(), QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

std::string PacketViewerWindow::Text() const {
  QString text = view_->toPlainText();
  // The saved text uses CR LF line ends.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToCp1252(text);
}

std::string PacketViewerWindow::FileName() const { return ToCp1252(file_->text()); }

void PacketViewerWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Sent after the base handling on every show and hide, including a hide from "Close".
  emit visibilityChanged(true);
}

void PacketViewerWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit visibilityChanged(false);
}

// --------------------------------------------------- Debug Packet DeConstructor.

DeconstructorWindow::DeconstructorWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Debug Packet DeConstructor."));
  auto* top = new QVBoxLayout(this);
  input_ = new QPlainTextEdit(this);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  input_->setFont(font);
  top->addWidget(input_);
  result_ = new QLineEdit(this);
  result_->setReadOnly(true);
  top->addWidget(result_);
  auto* row = new QHBoxLayout;
  top->addLayout(row);
  debug_ = new QPushButton(QStringLiteral("Debug"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  process_ = new QPushButton(QStringLiteral("Process In Chat"), this);
  row->addWidget(debug_);
  row->addWidget(close);
  row->addWidget(process_);
  connect(debug_, &QPushButton::clicked, this, &DeconstructorWindow::debugClicked);
  connect(process_, &QPushButton::clicked, this, &DeconstructorWindow::processClicked);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

std::string DeconstructorWindow::Input() const { return ToCp1252(input_->toPlainText()); }
void DeconstructorWindow::SetInput(const std::string& text) { input_->setPlainText(FromCp1252(text)); }

void DeconstructorWindow::SetResult(const std::string& bytes) {
  // A line edit cannot hold line breaks or NUL; they show as blanks.
  std::string shown = bytes;
  for (char& c : shown)
    if (c == '\0' || c == '\r' || c == '\n') c = ' ';
  result_->setText(FromCp1252(shown));
}

std::string DeconstructorWindow::Result() const { return ToCp1252(result_->text()); }

}  // namespace zorbit

#include "moc_chat_modes_windows.cpp"
