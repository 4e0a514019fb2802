/*
 * Builds the automation windows as thin Qt views: each constructor lays out its widgets and
 * connects their Qt signals to lambdas that convert texts through the CP1252 helpers and re-emit
 * them as the class's own signals. Setters fill widgets from std::string vectors, and getters read
 * them back in the same order, so callers never handle QString. ChatSpyWindow and EmotesWindow
 * keep their change signals quiet while they are filled from code, so only user edits are
 * reported. TickerWindow holds no state beyond its label text and leaves width and scrolling to
 * TickerWidth and RotateTicker.
 */
#include "automation/ui/automation_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "automation/default_emotes.h"
#include "automation/media_titles.h"
#include "platform/cp1252.h"

namespace zorbit {
namespace {

// Every text that crosses between a window and the rest of the program passes through one of these
// two conversions, CP1252 std::string on one side and QString on the other.
QString Q(const std::string& s) { return FromCp1252(s); }
std::string S(const QString& s) { return ToCp1252(s); }

}  // namespace

// --- button bar -----------------------------------------------------------

ButtonBarWidget::ButtonBarWidget(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  page_ = new QSpinBox(this);
  page_->setObjectName(QStringLiteral("ButtonPage"));
  page_->setRange(ButtonStore::kFirst, ButtonStore::kLast);
  page_->setSingleStep(10);
  page_->setValue(1);
  row->addWidget(page_);
  // One button per bar slot, named ProgButton0 upward, each stretching equally in the row.
  for (int k = 0; k < ButtonStore::kBarSize; ++k) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("ProgButton%1").arg(k));
    b->setMinimumWidth(20);
    b->setMaximumHeight(22);
    row->addWidget(b, 1);
    buttons_[static_cast<std::size_t>(k)] = b;
    connect(b, &QPushButton::clicked, this, [this, b] {
      // The modifiers are read from the application at click time, so a click with both Ctrl and
      // Alt held gives edit_first true, while Ctrl or Alt alone gives false. The button's caption,
      // not its index, is what gets reported.
      const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
      emit buttonClicked(S(b->text()), (mods & Qt::ControlModifier) && (mods & Qt::AltModifier));
    });
  }
  connect(page_, &QSpinBox::valueChanged, this, &ButtonBarWidget::pageChanged);
}

void ButtonBarWidget::SetCaptions(const std::vector<std::string>& captions) {
  // Buttons past the end of `captions` are blanked and extra captions are ignored: three captions
  // leave every later button with empty text.
  for (std::size_t k = 0; k < buttons_.size(); ++k)
    buttons_[k]->setText(k < captions.size() ? Q(captions[k]) : QString());
}

int ButtonBarWidget::page() const { return page_->value(); }

// --- button editor --------------------------------------------------------

ButtonEditorWindow::ButtonEditorWindow(QWidget* parent) : QDialog(parent) {
  auto* form = new QVBoxLayout(this);
  name_ = new QLineEdit(this);
  command_ = new QPlainTextEdit(this);
  enter_ = new QCheckBox(QStringLiteral("Send Enter On Command"), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  form->addWidget(name_);
  form->addWidget(command_);
  form->addWidget(enter_);
  auto* row = new QHBoxLayout;
  row->addWidget(ok_);
  row->addWidget(cancel);
  form->addLayout(row);
  // OK reports the slot number given by the last Load (0 if Load never ran), then closes the
  // dialog as accepted.
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (name_->text().isEmpty()) return;  // nothing saved, the window stays
    emit saveRequested(number_, ButtonDef{S(name_->text()), S(command_->toPlainText()), enter_->isChecked()});
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ButtonEditorWindow::Load(int number, const ButtonDef& def) {
  number_ = number;
  setWindowTitle(QStringLiteral("Button %1").arg(number));
  name_->setText(Q(def.name));
  command_->setPlainText(Q(def.command));
  enter_->setChecked(def.cr);
}

// --- emotes ---------------------------------------------------------------

EmotesWindow::EmotesWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Emotes"));
  auto* main = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  emotes_ = new QListWidget(this);
  users_ = new QListWidget(this);
  lists->addWidget(emotes_, 2);
  lists->addWidget(users_, 1);
  main->addLayout(lists);
  edit_ = new QLineEdit(Q(kEmoteExample), this);
  main->addWidget(edit_);
  auto* form = new QFormLayout;
  ignore_ = new QLineEdit(this);
  unignore_ = new QLineEdit(this);
  ignore_on_ = new QCheckBox(QStringLiteral("Ignore Emote"), this);
  unignore_on_ = new QCheckBox(QStringLiteral("Unignore Emote"), this);
  form->addRow(ignore_on_, ignore_);
  form->addRow(unignore_on_, unignore_);
  main->addLayout(form);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Add Emote"), this);
  auto* del = new QPushButton(QStringLiteral("Delete Selected"), this);
  auto* save = new QPushButton(QStringLiteral("Edit && Save"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  for (QPushButton* b : {add, del, save, close}) row->addWidget(b);
  main->addLayout(row);

  // A single click copies the emote into the edit field for Edit & Save; a double click sends it.
  connect(emotes_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { edit_->setText(item->text()); });
  connect(emotes_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { emit emoteChosen(S(item->text())); });
  // Double-clicking a user emits only when an emote is current in the emote list; with none
  // selected the double click does nothing.
  connect(users_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (QListWidgetItem* emote = emotes_->currentItem()) emit userChosen(S(emote->text()), S(item->text()));
  });
  // Add appends the edit field's text as it stands, empty or already listed, then reports the
  // whole list.
  connect(add, &QPushButton::clicked, this, [this] {
    emotes_->addItem(edit_->text());
    emit emotesEdited(Emotes());
  });
  connect(del, &QPushButton::clicked, this, [this] {
    // Deleting a null current item is a no-op, and QListWidget drops a deleted item itself; the
    // list is reported either way.
    delete emotes_->currentItem();
    emit emotesEdited(Emotes());
  });
  connect(save, &QPushButton::clicked, this, [this] {
    // Edit & Save overwrites the current emote in place; without a current item nothing changes,
    // yet the list is still reported.
    if (QListWidgetItem* item = emotes_->currentItem()) item->setText(edit_->text());
    emit emotesEdited(Emotes());
  });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // Any finished edit or toggle of the ignore controls reports all four values together, never
  // just the one that changed.
  for (QLineEdit* e : {ignore_, unignore_}) connect(e, &QLineEdit::editingFinished, this, [this] { ReportIgnoreEmotes(); });
  for (QCheckBox* c : {ignore_on_, unignore_on_}) connect(c, &QCheckBox::toggled, this, [this] { ReportIgnoreEmotes(); });
}

void EmotesWindow::ReportIgnoreEmotes() {
  emit ignoreEmotesEdited(S(ignore_->text()), ignore_on_->isChecked(), S(unignore_->text()), unignore_on_->isChecked());
}

void EmotesWindow::SetEmotes(const std::vector<std::string>& emotes) {
  emotes_->clear();
  for (const std::string& e : emotes) emotes_->addItem(Q(e));
}

std::vector<std::string> EmotesWindow::Emotes() const {
  std::vector<std::string> out;
  for (int i = 0; i < emotes_->count(); ++i) out.push_back(S(emotes_->item(i)->text()));
  return out;
}

void EmotesWindow::SetUsers(const std::vector<std::string>& users) {
  users_->clear();
  for (const std::string& u : users) users_->addItem(Q(u));
}

void EmotesWindow::SetIgnoreEmotes(const std::string& ignore, bool ignore_on, const std::string& unignore,
                                   bool unignore_on) {
  // The checkboxes are blocked so setChecked does not fire toggled and echo the loaded values back
  // as ignoreEmotesEdited; setText does not emit editingFinished, so the line edits need no
  // blocker.
  const QSignalBlocker b1(ignore_on_), b2(unignore_on_);
  ignore_->setText(Q(ignore));
  unignore_->setText(Q(unignore));
  ignore_on_->setChecked(ignore_on);
  unignore_on_->setChecked(unignore_on);
}

bool EmotesWindow::event(QEvent* e) {
  // Both showing and activating the window emit activated, so one opening can report it twice; the
  // event always reaches QWidget::event.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) emit activated();
  return QWidget::event(e);
}

// --- chat spy -------------------------------------------------------------

ChatSpyWindow::ChatSpyWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Chat Spy's Eye"));
  auto* main = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  log_ = new QTextEdit(this);
  log_->setReadOnly(true);
  // The document keeps at most kMaxShownLines paragraphs (500), dropping the oldest as new lines
  // are appended, and Text returns only those.
  log_->document()->setMaximumBlockCount(kMaxShownLines);
  users_ = new QListWidget(this);
  top->addWidget(log_, 3);
  top->addWidget(users_, 1);
  main->addLayout(top);
  auto* row = new QHBoxLayout;
  auto* save = new QPushButton(QStringLiteral("Save Chat"), this);
  auto* clear = new QPushButton(QStringLiteral("ClearChat"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  auto* on_top = new QCheckBox(QStringLiteral("StayOnTop"), this);
  all_friends_ = new QCheckBox(QStringLiteral("Log all friends"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{save, clear, close, on_top, all_friends_}) row->addWidget(w);
  main->addLayout(row);
  connect(users_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // itemChanged also fires while SetUsers builds the items, so filling_ keeps those changes from
    // being reported as user ticks.
    if (!filling_) emit userTicked(S(item->text()), item->checkState() == Qt::Checked);
  });
  connect(all_friends_, &QCheckBox::toggled, this, &ChatSpyWindow::allFriendsChanged);
  connect(save, &QPushButton::clicked, this, [this] { emit saveRequested(Text()); });
  connect(clear, &QPushButton::clicked, this, [this] {
    log_->clear();
    emit cleared();
  });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(on_top, &QCheckBox::toggled, this, [this](bool on) {
    // Changing window flags hides a visible window in Qt, so show() is called to bring it back
    // with the new flag.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    show();
  });
}

void ChatSpyWindow::SetUsers(const std::vector<std::pair<std::string, bool>>& users) {
  // filling_ must stay set across clear and every setCheckState, or each new item would emit
  // userTicked.
  filling_ = true;
  users_->clear();
  for (const auto& [id, ticked] : users) {
    auto* item = new QListWidgetItem(Q(id), users_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

void ChatSpyWindow::AppendLine(const SpyLine& line, unsigned alert_rgb) {
  // Sender and text are HTML-escaped because they are embedded in rich text appended to the log.
  const QString sender = Q(line.sender).toHtmlEscaped();
  const QString text = Q(line.text).toHtmlEscaped();
  // alert_rgb is masked to 24 bits and written as six zero-padded hex digits, read as 0xRRGGBB:
  // 0xFF8000 gives "#ff8000" and 0x80 gives "#000080".
  const QString colour = QStringLiteral("#%1").arg(alert_rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
  // The sender is bold, and italic as well when the line is flagged italic; the ": " and message
  // that follow are always black.
  const QString name = line.italic ? QStringLiteral("<b><i>%1</i></b>").arg(sender) : QStringLiteral("<b>%1</b>").arg(sender);
  log_->append(QStringLiteral("<span style=\"color:%1\">%2</span><span style=\"color:#000000\">: %3</span>")
                   .arg(colour, name, text));
}

std::string ChatSpyWindow::Text() const { return S(log_->toPlainText()); }

// --- text fields ----------------------------------------------------------

TextFieldsWindow::TextFieldsWindow(const std::string& title, const std::vector<std::string>& labels, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setWindowTitle(Q(title));
  auto* form = new QFormLayout(this);
  // Fields are kept in label order, so index i of SetTexts and Texts is the row of labels[i].
  for (const std::string& label : labels) {
    auto* field = new QLineEdit(this);
    form->addRow(Q(label), field);
    fields_.push_back(field);
  }
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  form->addRow(close);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TextFieldsWindow::SetTexts(const std::vector<std::string>& texts) {
  // Missing texts blank their field and surplus texts are ignored.
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->setText(i < texts.size() ? Q(texts[i]) : QString());
}

std::vector<std::string> TextFieldsWindow::Texts() const {
  std::vector<std::string> out;
  for (QLineEdit* f : fields_) out.push_back(S(f->text()));
  return out;
}

void TextFieldsWindow::closeEvent(QCloseEvent* e) {
  // Every close, including the Close button's, reports the current texts before the base handler
  // runs.
  emit closedWithTexts(Texts());
  QWidget::closeEvent(e);
}

// --- ticker ---------------------------------------------------------------

TickerWindow::TickerWindow(QWidget* parent)
    : QLabel(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setObjectName(QStringLiteral("Ticker"));
  setTextFormat(Qt::PlainText);  // a media player's titles, literally
  setStyleSheet(QStringLiteral("background:black; color:lime;"));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);
  resize(212, 16);
}

void TickerWindow::ShowText(const std::string& text) {
  setText(Q(text));
  // Width comes from TickerWidth of the new text; the height stays 16 pixels.
  resize(TickerWidth(text), 16);
}

// Each step reads the label's text back to CP1252, rotates it with RotateTicker and shows the
// result, so the label text is the only scroll state.
void TickerWindow::Rotate() { setText(Q(RotateTicker(S(text())))); }

std::string TickerWindow::Shown() const { return S(text()); }

}  // namespace zorbit

#include "moc_automation_windows.cpp"
