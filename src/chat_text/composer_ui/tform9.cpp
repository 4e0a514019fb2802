/*
 * Runs the fade selector dialog. It edits lists_.fadeColours, a list of hex colour strings, and
 * keeps the QListWidget in step with that list row for row. The chosen effect kind is kept in the
 * settings model. Each edit, slider move or kind change ends in Refresh, which repaints the
 * swatch, rebuilds the tag and redraws the preview. Closing by either the Close button or the
 * window's close box needs at least two colours and writes the fade file.
 */
#include "chat_text/composer_ui/tform9.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "chat_text/composer/effect_tag.h"
#include "chat_text/subsystem/composer_binding.h"
#include "platform/app_dir.h"
#include "platform/cp1252.h"
#include "state/list_files.h"
#include "state/lists_model.h"
#include "state/settings_model.h"

namespace zorbit {
namespace {

constexpr int kPreviewBars = 148;

QColor ToQColor(Rgb c) { return QColor(c.red, c.green, c.blue); }

// Reads six hex digits as 0xRRGGBB: "EA0A00" gives red 234, green 10 and blue 0, with each cast
// keeping only the low byte of its shift.
Rgb FromHex(const std::string& six) {
  const auto v = std::stoul(six, nullptr, 16);
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

// Two upper-case hex digits per channel with no "#", so {234, 10, 0} gives "EA0A00".
std::string ToHex(Rgb c) {
  return QStringLiteral("%1%2%3")
      .arg(c.red, 2, 16, QLatin1Char('0'))
      .arg(c.green, 2, 16, QLatin1Char('0'))
      .arg(c.blue, 2, 16, QLatin1Char('0'))
      .toUpper()
      .toStdString();
}

// One bar of "|" per list entry, in the entry's colour.
QListWidgetItem* BarItem(const std::string& entry) {
  auto* item = new QListWidgetItem(QString(24, QLatin1Char('|')));
  if (const auto hex = NormaliseFadeColour(entry)) {
    item->setForeground(ToQColor(FromHex(*hex)));
  } else {
    item->setText(QStringLiteral("? ") + FromCp1252(entry));  // unreadable: shown as written
  }
  return item;
}

}  // namespace

std::optional<Rgb> ParseHexColourCode(const std::string& text) {
  // Only text of exactly seven characters starting with "#" reaches NormaliseFadeColour: "#EAEAEA"
  // is read, while "EAEAEA" is refused here.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  const auto hex = NormaliseFadeColour(text);
  if (!hex) return std::nullopt;
  return FromHex(*hex);
}

TForm9::TForm9(ListsModel& lists, SettingsModel& settings, std::string folder, QWidget* parent)
    : QDialog(parent), lists_(lists), settings_(settings), folder_(std::move(folder)) {
  setObjectName(QStringLiteral("TForm9"));
  setWindowTitle(QStringLiteral("Fade Selector..."));
  auto* layout = new QVBoxLayout(this);

  auto* sliders = new QGridLayout;
  const char* names[] = {"Red", "Green", "Blue"};
  for (int i = 0; i < 3; ++i) {
    sliders->addWidget(new QLabel(QString::fromLatin1(names[i])), i, 0);
    sliders_[i] = new QSlider(Qt::Horizontal);
    sliders_[i]->setRange(0, 255);
    numbers_[i] = new QSpinBox;
    numbers_[i]->setRange(0, 255);
    // The slider and the spin box feed each other, and the loop stops because neither emits
    // valueChanged when set to its current value. Only the slider calls Refresh, which also covers
    // typed numbers since they move the slider.
    connect(sliders_[i], &QSlider::valueChanged, numbers_[i], &QSpinBox::setValue);
    connect(numbers_[i], &QSpinBox::valueChanged, sliders_[i], &QSlider::setValue);
    connect(sliders_[i], &QSlider::valueChanged, this, [this] { Refresh(); });
    sliders->addWidget(sliders_[i], i, 1);
    sliders->addWidget(numbers_[i], i, 2);
  }
  swatch_ = new QLabel;
  swatch_->setMinimumSize(40, 40);
  swatch_->setAutoFillBackground(true);
  swatch_->setToolTip(QStringLiteral("Double-click to type a colour code"));
  swatch_->installEventFilter(this);
  sliders->addWidget(swatch_, 0, 3, 3, 1);
  layout->addLayout(sliders);

  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("ListBox1"));
  layout->addWidget(list_);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* caption, void (TForm9::*slot)()) {
    auto* b = new QPushButton(QString::fromLatin1(caption));
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  button("Add Colour", &TForm9::AddColour);
  button("Insert Color", &TForm9::InsertColour);
  button("Delete Color", &TForm9::DeleteColour);
  button("Clear All", &TForm9::ClearAll);
  layout->addLayout(buttons);

  auto* kinds = new QHBoxLayout;
  const char* kindNames[] = {"Fade The Text", "Alternate EL", "Alternate EW"};
  for (int i = 0; i < 3; ++i) {
    kinds_[i] = new QRadioButton(QString::fromLatin1(kindNames[i]));
    // toggled also fires for the button being unchecked, and only the newly checked one acts. The
    // button index is cast straight to EffectKind, so kindNames must follow the enum's order.
    connect(kinds_[i], &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      for (int k = 0; k < 3; ++k)
        if (kinds_[k]->isChecked()) StoreEffectKind(settings_, static_cast<EffectKind>(k));
      Refresh();
    });
    kinds->addWidget(kinds_[i]);
  }
  // Checking the stored kind fires toggled, which stores the same kind back and calls Refresh
  // before tag_ and preview_ exist; Refresh's guard skips that call.
  kinds_[static_cast<int>(EffectKindOf(settings_))]->setChecked(true);
  // "Alternate EW" stays disabled until the swatch is double-clicked.
  kinds_[2]->setEnabled(kinds_[2]->isChecked());
  layout->addLayout(kinds);

  auto* tagRow = new QHBoxLayout;
  tagRow->addWidget(new QLabel(QStringLiteral("Color Tag")));
  tag_ = new QLineEdit;
  tag_->setReadOnly(true);
  tagRow->addWidget(tag_);
  layout->addLayout(tagRow);

  preview_ = new QTextEdit;
  preview_->setReadOnly(true);
  preview_->setFixedHeight(40);
  layout->addWidget(preview_);

  auto* close = new QPushButton(QStringLiteral("Close"));
  connect(close, &QPushButton::clicked, this, [this] { CloseSelector(); });
  layout->addWidget(close);

  for (const auto& entry : lists_.fadeColours) list_->addItem(BarItem(entry));
  Refresh();
}

Rgb TForm9::SliderColour() const {
  return {static_cast<std::uint8_t>(sliders_[0]->value()), static_cast<std::uint8_t>(sliders_[1]->value()),
          static_cast<std::uint8_t>(sliders_[2]->value())};
}

void TForm9::SetSliderColour(Rgb c) {
  sliders_[0]->setValue(c.red);
  sliders_[1]->setValue(c.green);
  sliders_[2]->setValue(c.blue);
}

bool TForm9::ApplyHexCode(const std::string& text) {
  const auto colour = ParseHexColourCode(text);
  if (!colour) {
    ShowMessage(QStringLiteral("Invalid Colour Code"));
    return false;
  }
  SetSliderColour(*colour);
  return true;
}

void TForm9::AskHexCode() {
  // Alternate EW is unlocked even if the prompt is then cancelled or the code is refused.
  kinds_[2]->setEnabled(true);
  bool ok = false;
  const QString answer = QInputDialog::getText(this, QStringLiteral("Hex Code"),
                                               QStringLiteral("Type in Colour Code (EG #EAEAEA)"),
                                               QLineEdit::Normal, QString(), &ok);
  if (ok) ApplyHexCode(ToCp1252(answer));
}

void TForm9::AddColour() {
  lists_.fadeColours.push_back(ToHex(SliderColour()));
  list_->addItem(BarItem(lists_.fadeColours.back()));
  Refresh();
}

void TForm9::InsertColour() {
  // With no selection currentRow is -1, so the colour goes first. With row 2 selected in a
  // four-entry list, the new colour lands at index 2 and the old entry moves to 3, in the model
  // and the widget alike.
  const int row = std::max(0, list_->currentRow());
  lists_.fadeColours.insert(lists_.fadeColours.begin() + row, ToHex(SliderColour()));
  list_->insertItem(row, BarItem(lists_.fadeColours[static_cast<std::size_t>(row)]));
  Refresh();
}

void TForm9::DeleteColour() {
  const int row = list_->currentRow();
  // No selection, or a row past the model's end, leaves everything as it is.
  if (row < 0 || row >= static_cast<int>(lists_.fadeColours.size())) return;
  lists_.fadeColours.erase(lists_.fadeColours.begin() + row);
  // takeItem gives up the item, so it is deleted here.
  delete list_->takeItem(row);
  Refresh();
}

void TForm9::ClearAll() {
  lists_.fadeColours.clear();
  list_->clear();
  Refresh();
}

void TForm9::SetKind(EffectKind kind) {
  // Enables the button too, so Alternate EW can be unlocked from code. If the button was not
  // already checked, toggled then stores the kind and refreshes.
  kinds_[static_cast<int>(kind)]->setEnabled(true);
  kinds_[static_cast<int>(kind)]->setChecked(true);
}

std::string TForm9::TagText() const { return ToCp1252(tag_->text()); }

void TForm9::Refresh() {
  if (!tag_ || !preview_) return;  // still being built
  const Rgb c = SliderColour();
  QPalette p = swatch_->palette();
  p.setColor(QPalette::Window, ToQColor(c));
  swatch_->setPalette(p);

  const EffectKind kind = EffectKindOf(settings_);
  tag_->setText(FromCp1252(BuildEffectTag(kind, lists_.fadeColours).open));

  // Preview: the list plus the slider colour across a row of bars.
  std::vector<Rgb> colours;
  // Entries that do not normalise are left out of the preview, though the list still shows them.
  for (const auto& e : lists_.fadeColours)
    if (const auto hex = NormaliseFadeColour(e)) colours.push_back(FromHex(*hex));
  // The slider colour is always the last stop. With an empty list it is added twice, so the fade
  // has two equal ends and the whole row is that colour.
  colours.push_back(c);
  if (colours.size() == 1) colours.push_back(c);
  QString html = QStringLiteral("<b style=\"font-family:Arial;font-size:10pt\">");
  for (int i = 0; i < kPreviewBars; ++i) {
    Rgb at;
    if (kind == EffectKind::kFade) {
      // pos runs from 0 toward size - 1 without reaching it. With three colours, bar 74 gives 1.0,
      // exactly colours[1], and bar 111 gives 1.5, halfway to colours[2].
      const double pos = static_cast<double>(i) * static_cast<double>(colours.size() - 1) / kPreviewBars;
      const auto seg = static_cast<std::size_t>(pos);
      const double f = pos - static_cast<double>(seg);
      const Rgb a = colours[seg], b = colours[std::min(seg + 1, colours.size() - 1)];
      // The mix truncates: going from 0 to 255 at f 0.5 gives 127.
      auto mix = [f](int x, int y) { return static_cast<std::uint8_t>(x + (y - x) * f); };
      at = {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
    } else {
      // The alternating kinds cycle through the colours bar by bar, so two colours alternate on
      // every other bar.
      at = colours[static_cast<std::size_t>(i) % colours.size()];
    }
    html += QStringLiteral("<span style=\"color:%1\">|</span>").arg(ToQColor(at).name());
  }
  preview_->setHtml(html + QStringLiteral("</b>"));
}

void TForm9::ShowMessage(const QString& text) {
  last_message_ = text;
  if (interactive_messages_) QMessageBox::information(this, windowTitle(), text);
}

// written_ is set only around close(), so the closeEvent it triggers skips a second write. A
// failed write is only reported through ShowMessage.
bool TForm9::CloseSelector() {
  if (lists_.fadeColours.size() < 2) {
    ShowMessage(QStringLiteral("You need at least two colors in the fader to work with"));
    return false;
  }
  WriteFadeFile();
  written_ = true;
  close();
  written_ = false;
  return true;
}

void TForm9::WriteFadeFile() {
  // An empty folder means AppDir(), and kFadeFile is appended directly to the folder string.
  const std::string base = folder_.empty() ? AppDir() : folder_;
  if (!WriteListFile(base, kFadeFile, lists_.fadeColours))
    ShowMessage(QStringLiteral("Unable to write ") + FromCp1252(base + kFadeFile));
}

void TForm9::closeEvent(QCloseEvent* event) {
  // The window's own close box goes through the same check as "Close".
  if (lists_.fadeColours.size() < 2) {
    ShowMessage(QStringLiteral("You need at least two colors in the fader to work with"));
    event->ignore();
    return;
  }
  if (!written_) WriteFadeFile();
  QDialog::closeEvent(event);
}

bool TForm9::eventFilter(QObject* watched, QEvent* event) {
  // The double-click is consumed here, and every other event takes the default path.
  if (watched == swatch_ && event->type() == QEvent::MouseButtonDblClick) {
    AskHexCode();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zorbit

#include "moc_tform9.cpp"
