/*
 * Implements a private-message window that shows incoming and own lines in a read-only rich-text
 * display and turns the user's typing into outgoing text with a markup prefix. Incoming text goes
 * through ShowLine, which may filter it, decodes it with DecodeChatLine and draws it through a
 * ChatDisplay that writes into the display by way of a RichEditChatPort; own text goes through
 * ShowOwnLine. Send joins the style prefix built from the B, I, U toggles and the colour box to
 * the input bytes, shows the result locally and hands it to the owner by signal. The buttons only
 * emit signals carrying the "To" id, and a left click on a web address in the display emits
 * urlClicked.
 */
#include "presence/ui/pm_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "chat_text/chat_line_decoder.h"
#include "chat_text/escape_codes.h"
#include "chat_text/mouse_actions.h"
#include "chat_text/speaker_record.h"
#include "chat_text/ui/rich_edit_chat_port.h"
#include "platform/cp1252.h"
#include "platform/richedit/tmy_rich_edit.h"

namespace zorbit {
namespace {

// Pairs a colour box caption with its colour value.
struct NamedColour {
  const char* name;
  Rgb rgb;
};

// The standard colours of a Windows colour box.
constexpr NamedColour kColours[] = {
    {"Black", {0, 0, 0}},         {"Maroon", {128, 0, 0}},    {"Green", {0, 128, 0}},
    {"Olive", {128, 128, 0}},     {"Navy", {0, 0, 128}},      {"Purple", {128, 0, 128}},
    {"Teal", {0, 128, 128}},      {"Gray", {128, 128, 128}},  {"Silver", {192, 192, 192}},
    {"Red", {255, 0, 0}},         {"Lime", {0, 255, 0}},      {"Yellow", {255, 255, 0}},
    {"Blue", {0, 0, 255}},        {"Fuchsia", {255, 0, 255}}, {"Aqua", {0, 255, 255}},
    {"White", {255, 255, 255}},
};

// Two upper-case hex digits, high nibble first: 200 gives "C8", 5 gives "05".
std::string HexByte(std::uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[v >> 4], kDigits[v & 0xF]};
}

// Items store colours in Windows colour form, so findData in SetColour compares in that form and
// Colour converts back with RgbFromWindowsColour.
QVariant ColourData(Rgb c) { return QVariant::fromValue(WindowsColourFromRgb(c)); }

// A 12 by 12 swatch filled with the colour becomes the item's icon; the colour value is the item's
// data.
void AddColourItem(QComboBox& box, const QString& name, Rgb c) {
  QPixmap swatch(12, 12);
  swatch.fill(QColor(c.red, c.green, c.blue));
  box.addItem(QIcon(swatch), name, ColourData(c));
}

// The input box's text; its line breaks become CR LF.
std::string InputBytes(const QPlainTextEdit& input) {
  // Conversion to code page 1252 comes first; then a CR is put before each LF, so "a\nb" becomes
  // a, CR, LF, b.
  std::string text = ToCp1252(input.toPlainText());
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

// Styles come in the order bold, italic, underline, and the colour code is always appended, even
// with every toggle off; bold with red gives the bold code followed by EscapeCode("#FF0000").
std::string PmStylePrefix(bool bold, bool italic, bool underline, Rgb colour) {
  std::string out;
  if (bold) out += EscapeCode(esc::kBoldOn);
  if (italic) out += EscapeCode(esc::kItalicOn);
  if (underline) out += EscapeCode(esc::kUnderlineOn);
  out += EscapeCode("#" + HexByte(colour.red) + HexByte(colour.green) + HexByte(colour.blue));
  return out;
}

// Display exists only after BuildControls, the port is bound to it, and the ChatDisplay to the
// port, so this order is required; the display starts with the default line limit and empty hooks.
TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("TForm4"));
  resize(420, 360);
  BuildControls();
  port_ = std::make_unique<RichEditChatPort>(*Display);
  ChatDisplayOptions options;
  options.chatBuffer = lineLimit_;
  display_ = std::make_unique<ChatDisplay>(*port_, options, ChatDisplayHooks{});
}

// Defined here, where RichEditChatPort is a complete type, so the unique_ptr can delete it; the
// header only forward-declares it.
TForm4::~TForm4() = default;

void TForm4::BuildControls() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(3);

  // To and From are read-only and filled only by SetIds; each takes an equal share of the row's
  // width.
  auto* ids = new QHBoxLayout;
  ids->addWidget(new QLabel(QStringLiteral("To"), this));
  ToBox = new QLineEdit(this);
  ToBox->setObjectName(QStringLiteral("ToBox"));
  ToBox->setReadOnly(true);
  ids->addWidget(ToBox, 1);
  ids->addWidget(new QLabel(QStringLiteral("From"), this));
  FromBox = new QLineEdit(this);
  FromBox->setObjectName(QStringLiteral("FromBox"));
  FromBox->setReadOnly(true);
  ids->addWidget(FromBox, 1);
  TimeLabel = new QLabel(this);
  TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
  ids->addWidget(TimeLabel);
  column->addLayout(ids);

  Display = new TMyRichEdit(this);
  Display->setObjectName(QStringLiteral("Display"));
  Display->setReadOnly(true);
  Display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Stretch 3 against the entry row's 1 gives the display three quarters of the spare height.
  column->addWidget(Display, 3);
  // Mouse presses in the display feed OnDisplayPressed, which detects clicks on web addresses.
  connect(Display, &TMyRichEdit::MousePressed, this, &TForm4::OnDisplayPressed);

  auto* styles = new QHBoxLayout;
  // Addresses of the member pointers let the loop store each new button in its field; the three
  // arrays are indexed in parallel.
  QToolButton** toggles[] = {&BoldButton, &ItalicButton, &UnderlineButton};
  const char* captions[] = {"B", "I", "U"};
  const char* names[] = {"BoldButton", "ItalicButton", "UnderlineButton"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(names[i]));
    b->setText(QLatin1String(captions[i]));
    b->setCheckable(true);
    styles->addWidget(b);
    *toggles[i] = b;
  }
  // Each toggle's caption is drawn in its own style; f is reloaded from each button's font before
  // changing it.
  QFont f = BoldButton->font();
  f.setBold(true);
  BoldButton->setFont(f);
  f = ItalicButton->font();
  f.setItalic(true);
  ItalicButton->setFont(f);
  f = UnderlineButton->font();
  f.setUnderline(true);
  UnderlineButton->setFont(f);
  ColourBox = new QComboBox(this);
  ColourBox->setObjectName(QStringLiteral("ColourBox"));
  for (const NamedColour& c : kColours) AddColourItem(*ColourBox, QLatin1String(c.name), c.rgb);
  styles->addWidget(ColourBox);
  FontSizeBox = new QComboBox(this);  // shown only; sending does not read it
  FontSizeBox->setObjectName(QStringLiteral("FontSizeBox"));
  FontSizeBox->setEditable(true);
  // Sizes typed into the box are not added as items.
  FontSizeBox->setInsertPolicy(QComboBox::NoInsert);
  for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20"})
    FontSizeBox->addItem(QLatin1String(size));
  FontSizeBox->setCurrentText(QStringLiteral("10"));
  styles->addWidget(FontSizeBox);
  styles->addStretch(1);
  column->addLayout(styles);

  auto* entry = new QHBoxLayout;
  Input = new QPlainTextEdit(this);
  Input->setObjectName(QStringLiteral("Input"));
  // Routes Input's key presses through eventFilter, where Enter sends.
  Input->installEventFilter(this);
  entry->addWidget(Input, 1);
  SendButton = new QPushButton(QStringLiteral("Send"), this);
  SendButton->setObjectName(QStringLiteral("SendButton"));
  // Expanding vertically lets Send fill the entry row's height.
  SendButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  entry->addWidget(SendButton);
  column->addLayout(entry, 1);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](QPushButton*& b, const char* caption, const char* name) {
    b = new QPushButton(QLatin1String(caption), this);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b);
  };
  button(IgnoreButton, "Ignore", "IgnoreButton");
  button(PmIgnoreButton, "PM Ignore", "PmIgnoreButton");
  button(RedirectButton, "Redirect", "RedirectButton");
  button(ViewProfileButton, "View Profile", "ViewProfileButton");
  button(CloseButton, "Close", "CloseButton");
  column->addLayout(buttons);

  connect(SendButton, &QPushButton::clicked, this, &TForm4::Send);
  // The signal goes out before close(), carrying the id still in the To box.
  connect(IgnoreButton, &QPushButton::clicked, this, [this] {
    emit ignoreRequested(To());
    close();
  });
  connect(PmIgnoreButton, &QPushButton::clicked, this, [this] {
    emit pmIgnoreRequested(To());
    close();
  });
  connect(ViewProfileButton, &QPushButton::clicked, this,
          [this] { emit viewProfileRequested(To()); });
  // Carries the last message as ShowLine stored it, after any filtering and with markup; it is
  // empty before the first incoming line.
  connect(RedirectButton, &QPushButton::clicked, this,
          [this] { emit redirectRequested(To(), lastMessage_); });
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

void TForm4::SetSmileys(SmileySource* smileys) { display_->SetSmileys(smileys); }

void TForm4::SetIds(const std::string& to, const std::string& from) {
  ToBox->setText(FromCp1252(to));
  FromBox->setText(FromCp1252(from));
}

std::string TForm4::To() const { return ToCp1252(ToBox->text()); }

std::string TForm4::From() const { return ToCp1252(FromBox->text()); }

// Zero or less becomes kDefaultLineLimit, so SetLineLimit(-5) stores 200. The limit is written to
// the display options and applied at once by trimming.
void TForm4::SetLineLimit(int lines) {
  lineLimit_ = lines > 0 ? lines : kDefaultLineLimit;
  ChatDisplayOptions options = display_->Options();
  options.chatBuffer = lineLimit_;
  display_->SetOptions(options);
  display_->TrimDisplay(lineLimit_);
}

// Runs after every drawn line: first trimming to the limit, then scrolling to the end.
void TForm4::AfterLine() {
  display_->TrimDisplay(lineLimit_);
  display_->ScrollToEnd();
}

void TForm4::ShowLine(const std::string& sender, const std::string& text,
                      const DecodeOptions& options, bool swear_filter) {
  // The filter applies only when the caller asks and a filter is set. The options are kept so
  // ShowOwnLine decodes own text the same way.
  lastMessage_ = swear_filter && swearFilter_ ? swearFilter_(text) : text;
  decodeOptions_ = options;
  DiscardingSpeakerRecord record;
  const DecodedLine line = DecodeChatLine(lastMessage_, options, record);
  ChatSpeaker speaker;
  speaker.id = sender;
  display_->ShowRoomLine(speaker, line, /*isEmote=*/false);
  AfterLine();
}

void TForm4::ShowOwnLine(const std::string& from, const std::string& prefix,
                         const std::string& text) {
  // The length is counted in bytes; texts up to kStyledOwnLineMax are decoded with the options of
  // the latest ShowLine, while longer ones are inserted as they are and `prefix` is not drawn.
  if (text.size() <= kStyledOwnLineMax) {
    // The own reply is drawn even when it repeats the last line, and the
    // next incoming line is compared with nothing before it.
    display_->ForgetLastShown();
    DiscardingSpeakerRecord record;
    ChatSpeaker speaker;
    speaker.id = from;
    display_->ShowRoomLine(speaker, DecodeChatLine(prefix + text, decodeOptions_, record),
                           /*isEmote=*/false);
    display_->ForgetLastShown();
  } else {
    // A default style; BeginUpdate and EndUpdate bracket the insertion and the paragraph break.
    TextStyle plain;
    port_->BeginUpdate();
    port_->InsertText(text, plain);
    port_->NewParagraph(plain);
    port_->EndUpdate();
  }
  AfterLine();
}

// Forgetting the last line means the next incoming line is drawn even when it repeats the one
// shown before clearing.
void TForm4::ClearDisplay() {
  display_->ClearChatText();
  display_->ForgetLastShown();
}

void TForm4::SetTime(const QString& text) { TimeLabel->setText(text); }

std::string TForm4::StylePrefix() const {
  return PmStylePrefix(BoldButton->isChecked(), ItalicButton->isChecked(),
                       UnderlineButton->isChecked(), Colour());
}

void TForm4::SetColour(Rgb colour) {
  // A colour outside the box is appended under the name QColor::name() gives, such as "#12AB34"
  // written in lower case, then selected; calling again with it finds that item instead of adding
  // another.
  int index = ColourBox->findData(ColourData(colour));
  if (index < 0) {
    const QColor c(colour.red, colour.green, colour.blue);
    AddColourItem(*ColourBox, c.name(), colour);
    index = ColourBox->count() - 1;
  }
  ColourBox->setCurrentIndex(index);
}

Rgb TForm4::Colour() const {
  const QVariant data = ColourBox->currentData();
  // With no current item the data is invalid and the result is a default Rgb.
  return data.isValid() ? RgbFromWindowsColour(data.toUInt()) : Rgb{};
}

// Nothing happens for empty input. Prefix and From are read once, so the shown line and the sent
// text match; the line is shown before the signal, and the input is cleared after it.
void TForm4::Send() {
  const std::string text = InputBytes(*Input);
  if (text.empty()) return;
  const std::string prefix = StylePrefix();
  const std::string from = From();
  ShowOwnLine(from, prefix, text);
  emit sendRequested(To(), from, prefix + text);
  Input->clear();
  Input->setFocus();
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
  // Both Return and keypad Enter count. Returning true keeps the key from the editor, so the
  // sending Enter adds no line break; Shift+Enter passes on and breaks the line.
  if (watched == Input && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
      Send();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Accepting lets the window close (for a top-level widget, be hidden); closed follows.
void TForm4::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

// Only left clicks count; a negative index is clamped to 0. The word at that position in the
// display's full text is tested, and only a web address result emits urlClicked.
void TForm4::OnDisplayPressed(Qt::MouseButton button, int charIndex) {
  if (button != Qt::LeftButton) return;
  const std::string text = ToCp1252(Display->document()->toPlainText());
  const LeftClick click =
      DecideLeftClick(WordAt(text, static_cast<std::size_t>(std::max(charIndex, 0))), {}, false);
  if (click.kind == LeftClick::Kind::UrlSelector) emit urlClicked(click.url);
}

}  // namespace zorbit

#include "moc_pm_window.cpp"
