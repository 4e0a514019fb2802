/*
 * Builds the shell's small secondary windows, each a top-level widget whose object name is its
 * window class and whose title SecondaryForm decodes from Windows-1252. Text crosses the boundary
 * as cp1252 std::string: the Show and Set methods decode it with FromCp1252, and the edit signals
 * encode it back with ToCp1252. SetMarks and ShowUrls block their widget's signals while they push
 * state in, so only user changes reach marksChanged and keepChanged. The tips form picks a fresh
 * random tip each time it becomes the active window, and the donate form reports through a
 * callback its caller supplies.
 */
#include "shell/ui/small_windows.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "shell/app/shell_texts.h"
#include "shell/app/tips.h"

namespace zorbit {

// Qt::Window makes the form a separate top-level window even though it has an owner; the owner
// still deletes it as a Qt child.
SecondaryForm::SecondaryForm(const char* window_class, const char* caption, QWidget* owner,
                             Qt::WindowFlags extra)
    : QWidget(owner, Qt::Window | extra) {
  setObjectName(QString::fromLatin1(window_class));
  setWindowTitle(FromCp1252(caption));
}

CreditsForm::CreditsForm(QWidget* owner) : SecondaryForm("TForm6", "Credits", owner) {
  auto* layout = new QVBoxLayout(this);
  text = new QTextEdit(this);
  text->setReadOnly(true);
  // The text goes in first and is then centred: selecting the whole document and merging an
  // alignment-only block format centres every paragraph while keeping its other block settings.
  text->setPlainText(FromCp1252(CreditsText()));
  QTextCursor all(text->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  all.mergeBlockFormat(centred);
  layout->addWidget(text);
  resize(320, 260);
}

TechyStuffForm::TechyStuffForm(QWidget* owner)
    : SecondaryForm("TForm15", "Techy Stuff", owner, Qt::WindowStaysOnTopHint) {
  auto* layout = new QVBoxLayout(this);
  auto* totals = new QFormLayout;
  // Both totals read "0 Bytes" until the first ShowSent or ShowReceived call replaces them.
  sent_data = new QLabel(QStringLiteral("0 Bytes"), this);
  received_data = new QLabel(QStringLiteral("0 Bytes"), this);
  totals->addRow(QStringLiteral("Sent Data"), sent_data);
  totals->addRow(QStringLiteral("Received Data"), received_data);
  layout->addLayout(totals);
  auto* basher = new QGroupBox(QStringLiteral("Packet Basher"), this);
  auto* form = new QFormLayout(basher);
  last_out = new QLabel(basher);
  last_in = new QLabel(basher);
  form->addRow(QStringLiteral("Last OutGoing Packet Size: "), last_out);
  form->addRow(QStringLiteral("Last Incoming Packet Size:"), last_in);
  gauge = new QProgressBar(basher);
  // The gauge's range is 0..kModemGaugeMax; QProgressBar ignores a setValue outside that range and
  // keeps its previous value.
  gauge->setRange(0, kModemGaugeMax);
  gauge->setFormat(QStringLiteral("Usage of a 56k Modem"));
  form->addRow(gauge);
  sent_rate = new QLabel(QStringLiteral("Sent"), basher);
  recv_rate = new QLabel(QStringLiteral("Recv"), basher);
  form->addRow(sent_rate);
  form->addRow(recv_rate);
  layout->addWidget(basher);
}

// Sent and received traffic share the one gauge, so it shows whichever direction reported last;
// each call updates only its own rate, last-packet and total labels.
void TechyStuffForm::ShowSent(const TrafficTexts& t) {
  sent_rate->setText(FromCp1252(t.rate_label));
  gauge->setValue(t.gauge);
  last_out->setText(FromCp1252(t.last_packet));
  sent_data->setText(FromCp1252(t.total));
}

void TechyStuffForm::ShowReceived(const TrafficTexts& t) {
  recv_rate->setText(FromCp1252(t.rate_label));
  gauge->setValue(t.gauge);
  last_in->setText(FromCp1252(t.last_packet));
  received_data->setText(FromCp1252(t.total));
}

TimeKeeperForm::TimeKeeperForm(QWidget* owner) : SecondaryForm("TForm19", "Time Keeper", owner) {
  auto* layout = new QVBoxLayout(this);
  label = new QLabel(this);
  layout->addWidget(label);
}

// Only a shown window is resized, to the text's pixel width plus 40 with its height kept; e.g. a
// text 180 px wide gives a window 220 px wide. A hidden window takes the new text but keeps its
// size.
void TimeKeeperForm::SetRunTime(const std::string& text) {
  label->setText(FromCp1252(text));
  if (isVisible()) {
    const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
    resize(width + 40, height());
  }
}

namespace {
// The order here fixes the meaning of each index in the marks arrays, 0 to 4, and matches the
// order of TForm1::SetBarsVisible's parameters.
constexpr const char* kBars[5] = {"Programmable Buttons", "Users Ignored", "Dock Site (Top)",
                                  "Dock Site (Bottom)", "Alert Bar"};
}

VisibleWindowsForm::VisibleWindowsForm(QWidget* owner)
    : SecondaryForm("TForm50", "Visible Windows", owner) {
  auto* layout = new QVBoxLayout(this);
  list = new QListWidget(this);
  for (const char* bar : kBars) {
    auto* item = new QListWidgetItem(QString::fromLatin1(bar), list);
    // Enabled and checkable but not selectable, so a click toggles the mark without selecting the
    // row; every bar starts marked visible.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // itemChanged fires for any change to an item's data, including a check state set in code, which
  // is why SetMarks blocks the list.
  layout->addWidget(list);
  // Every click applies all five marks at once.
  connect(list, &QListWidget::itemChanged, this, [this] { emit marksChanged(Marks()); });
}

void VisibleWindowsForm::SetMarks(const std::array<bool, 5>& marks) {
  // Without the blocker, each of the five setCheckState calls would fire itemChanged and echo back
  // as a marksChanged. The loop expects the five items the constructor made.
  const QSignalBlocker block(list);
  for (int i = 0; i < 5; ++i)
    list->item(i)->setCheckState(marks[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

// Reads the marks back by row index; it relies on the list still holding the five rows in kBars
// order.
std::array<bool, 5> VisibleWindowsForm::Marks() const {
  std::array<bool, 5> marks{};
  for (int i = 0; i < 5; ++i)
    marks[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
  return marks;
}

DonateForm::DonateForm(QWidget* owner, std::function<void(const std::string&)> show_message)
    : SecondaryForm("TForm54", "Donate to keep zorbit going....", owner),
      show_message_(std::move(show_message)) {
  auto* layout = new QHBoxLayout(this);
  auto* now = new QPushButton(QStringLiteral("Donate Now"), this);
  auto* no = new QPushButton(QStringLiteral("No Thanks"), this);
  layout->addWidget(now);
  layout->addWidget(no);
  connect(now, &QPushButton::clicked, this, &DonateForm::DonateNow);
  connect(no, &QPushButton::clicked, this, &QWidget::close);
}

// Opens the address in the system's browser, shows the thank-you text only if a callback was
// given, then closes the form.
void DonateForm::DonateNow() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kDonateUrl)));
  if (show_message_) show_message_(kDonateThanks);
  close();
}

TipsForm::TipsForm(QWidget* owner) : SecondaryForm("TForm55", "Tips", owner) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Todays Random Tip"), this);
  auto* inner = new QVBoxLayout(group);
  memo = new QTextEdit(group);
  memo->setReadOnly(true);
  number = new QSpinBox(group);
  // Tips are numbered from 1, so the spin box spans 1..kTipCount.
  number->setRange(1, kTipCount);
  do_not_show = new QCheckBox(QStringLiteral("Do not show again"), group);
  inner->addWidget(memo);
  inner->addWidget(number);
  inner->addWidget(do_not_show);
  layout->addWidget(group);
  connect(number, &QSpinBox::valueChanged, this, &TipsForm::ShowTip);
  // The first tip is shown directly, because the spin box already holds 1 and emits valueChanged
  // only when that value changes.
  ShowTip(1);
  resize(360, 240);
}

void TipsForm::ShowTip(int n) { memo->setPlainText(FromCp1252(TipText(n))); }

void TipsForm::PickRandomTip() {
  // The upper bound of bounded is exclusive, so this draws from 1..kTipCount; e.g. with 20 tips it
  // picks 1 to 20.
  const int n = QRandomGenerator::global()->bounded(1, kTipCount + 1);
  // setValue with the current value emits nothing, so a repeated draw has to show its tip
  // directly.
  if (number->value() == n) {
    ShowTip(n);
  } else {
    number->setValue(n);  // shows the tip through valueChanged
  }
}

void TipsForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange also arrives when the window loses focus; isActiveWindow limits the draw to
  // becoming active.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) PickRandomTip();
}

UrlListForm::UrlListForm(QWidget* owner) : SecondaryForm("TForm5", "URl List", owner) {
  auto* layout = new QVBoxLayout(this);
  list = new QListWidget(this);
  keep = new QSpinBox(this);
  // QSpinBox clamps any setValue into 1..100000, so ShowUrls cannot show a kept count outside that
  // range.
  keep->setRange(1, 100000);
  layout->addWidget(list);
  layout->addWidget(keep);
  connect(keep, &QSpinBox::valueChanged, this, &UrlListForm::keepChanged);
  resize(360, 280);
}

// Replaces the whole list in the given order. The blocker keeps the programmatic setValue from
// emitting keepChanged, so only the user's edits report.
void UrlListForm::ShowUrls(const std::vector<std::string>& urls, int kept) {
  list->clear();
  for (const std::string& url : urls) list->addItem(FromCp1252(url));
  const QSignalBlocker quiet(keep);
  keep->setValue(kept);
}

EventForm::EventForm(QWidget* owner) : SecondaryForm("TForm33", "Time of Event", owner) {
  auto* layout = new QFormLayout(this);
  name = new QLineEdit(this);
  time = new QLineEdit(this);
  layout->addRow(name);
  layout->addRow(time);
  // Either field's edit sends both current texts, so a listener always gets the complete pair.
  auto edited = [this] { emit eventEdited(ToCp1252(name->text()), ToCp1252(time->text())); };
  connect(name, &QLineEdit::textEdited, this, edited);
  connect(time, &QLineEdit::textEdited, this, edited);
  resize(240, 90);
}

// No blocker is needed here: textEdited fires only for the user's typing, never for setText.
void EventForm::ShowEvent(const std::string& event_name, const std::string& event_time) {
  name->setText(FromCp1252(event_name));
  time->setText(FromCp1252(event_time));
}

}  // namespace zorbit

#include "moc_small_windows.cpp"
