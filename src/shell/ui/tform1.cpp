/*
 * Builds and runs the client's main window: an alert and status strip above the menu bar, a chat
 * display beside a user-list column, an input row, and three tool bars at the bottom. Several
 * parts start inert and are bound later. AttachComposer creates the input box Richedit2 and
 * enables Send and "ABC", and AttachFontBar binds the font bar to the settings only once that box
 * exists. Menu actions come from the MainMenuEntries table, keyed by "path|caption", and start
 * disabled until EnableMenuEntries enables them. Stored panel sizes wait in layout_ until the
 * splitters have a real size, and secondary windows are kept in a list by class name for
 * ShowWindow and lookups.
 */
#include "shell/ui/tform1.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QColorDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <QPalette>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "platform/cp1252.h"
#include "platform/plain_text_widgets.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "presence/ui/user_list_panel.h"
#include "shell/app/shell_texts.h"
#include "shell/ui/windows_colour.h"
#include "state/settings_model.h"
#include "state/typed_commands.h"

namespace zorbit {
namespace {

// Palettes rather than style sheets: a style sheet re-polishes the widget
// on every change, which the status-bar fade does ten times a second.
void SetRole(QWidget* w, QPalette::ColorRole role, std::uint32_t windows_colour) {
  // Copies the widget's palette, changes the one role and sets the palette back, so the other
  // roles keep their values. The colour is converted by QColorFromWindows.
  QPalette p = w->palette();
  p.setColor(role, QColorFromWindows(windows_colour));
  w->setPalette(p);
}

QString Q(const char* text) { return QString::fromLatin1(text); }

constexpr const char* kLoadingDictionaryText = "Loading In Dictionary Please Wait..";

// The font box lists the installed fonts when it is first opened, so that
// start-up does not enumerate them.
class LazyFontBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // The first opening fills the list; the blocker keeps clear and addItems from emitting index
  // changes. If the current font is not installed, findText gives -1 and setEditText puts the
  // typed name back in the edit field.
  void showPopup() override {
    if (!filled_) {
      filled_ = true;
      const QSignalBlocker quiet(this);
      const QString current = currentText();
      clear();
      addItems(QFontDatabase::families());
      setCurrentIndex(findText(current));
      setEditText(current);
    }
    QComboBox::showPopup();
  }

 private:
  bool filled_ = false;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QStringLiteral("Zorbit"));
  resize(770, 362);

  // The alert bar sits above the menu bar, so both share the menu widget.
  auto* top = new QWidget(this);
  auto* top_layout = new QVBoxLayout(top);
  top_layout->setContentsMargins(0, 0, 0, 0);
  top_layout->setSpacing(0);
  // BuildAlertBar adds Panel3 through top's layout, so top_layout must exist first, and the alert
  // bar is placed before the menu bar so it sits above it.
  BuildAlertBar(top);
  auto* bar = new QMenuBar(top);
  top_layout->addWidget(bar);
  BuildMenu(bar);
  setMenuWidget(top);

  auto* central = new QWidget(this);
  BuildCentre(central);
  setCentralWidget(central);
  BuildToolBars();
}

TForm1::~TForm1() = default;

void TForm1::BuildAlertBar(QWidget* top) {
  Panel3 = new QFrame(top);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(Panel3);
  row->setContentsMargins(2, 1, 2, 1);
  Panel9 = new QLabel(Panel3);  // small counter panel
  Panel9->setObjectName(QStringLiteral("Panel9"));
  Panel9->setMinimumWidth(24);
  Panel10 = new QLabel(Q(kInitialStatusText), Panel3);  // `StatusBar`
  Panel10->setObjectName(QStringLiteral("Panel10"));
  // Server and peer texts reach the status bar: never read as rich text.
  Panel10->setTextFormat(Qt::PlainText);
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(15);
  Panel10->setFont(f);
  SetRole(Panel10, QPalette::WindowText, 0x000080);  // maroon
  row->addWidget(Panel9);
  row->addWidget(Panel10, 1);
  // The static_cast relies on the constructor having given top a QVBoxLayout.
  static_cast<QVBoxLayout*>(top->layout())->addWidget(Panel3);
}

void TForm1::BuildCentre(QWidget* central) {
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);

  ButtonBar = new QWidget(central);  // programmable buttons
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->setLayout(new QHBoxLayout);
  ButtonBar->layout()->setContentsMargins(0, 0, 0, 0);
  column->addWidget(ButtonBar);

  // The centre above the input panel; both splitters can be dragged, and
  // the stored sizes are applied once they have their real size.
  Splitter2 = new QSplitter(Qt::Vertical, central);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  // Non-collapsible children mean a drag can shrink the chat or the user list but never hide
  // either one.
  Splitter2->setChildrenCollapsible(false);
  auto* split = new QSplitter(Qt::Horizontal, Splitter2);
  Splitter1 = split;
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  Richedit1 = new TMyRichEdit(split);  // the chat display
  Richedit1->setObjectName(QStringLiteral("Richedit1"));
  Richedit1->setReadOnly(true);
  Richedit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont chat(QStringLiteral("Arial"));
  chat.setPixelSize(13);
  Richedit1->setFont(chat);

  // The user-list column: the lists with their menu button, then "Info".
  auto* column_right = new QWidget(split);
  auto* users = new QVBoxLayout(column_right);
  users->setContentsMargins(0, 0, 0, 0);
  users->setSpacing(1);
  UserListPanel = new zorbit::UserListPanel(column_right);
  UserListPanel->setObjectName(QStringLiteral("UserListPanel"));
  // The header button and the two lists belong to UserListPanel; the form only keeps pointers to
  // them.
  UserListHeader = &UserListPanel->MenuButton();
  UserListHeader->setText(QStringLiteral("Client Online Details"));
  ListBox1 = &UserListPanel->ListBox1();  // room users
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox2 = &UserListPanel->ListBox2();  // ignored users
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  Panel16 = new QPushButton(QStringLiteral("Info"), column_right);
  Panel16->setObjectName(QStringLiteral("Panel16"));
  connect(Panel16, &QPushButton::clicked, this, &TForm1::infoClicked);
  TestButton = new QPushButton(QStringLiteral("Test"), column_right);
  TestButton->hide();
  users->addWidget(UserListPanel, 1);
  users->addWidget(Panel16);
  users->addWidget(TestButton);
  // The column may be made as narrow as a stored width allows (down to 8).
  column_right->setMinimumWidth(1);
  split->addWidget(Richedit1);
  split->addWidget(column_right);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  // These starting sizes hold only until ApplyPanelSizes sets the stored ones against the
  // splitter's real width.
  split->setSizes({645, layout_.userListWidth});

  // The input box `Richedit2` comes with the composer (AttachComposer).
  Panel5 = new QWidget(Splitter2);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  // Minimum heights of 1 let the input row shrink to any stored height rather than to the button's
  // size hint.
  Panel5->setMinimumHeight(1);
  input_row_ = new QHBoxLayout(Panel5);
  input_row_->setContentsMargins(0, 0, 0, 0);
  SendButton = new QPushButton(QStringLiteral("Send"), Panel5);
  SendButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  SendButton->setMinimumHeight(1);
  // Send stays disabled until AttachComposer creates the input box it sends from.
  SendButton->setEnabled(false);
  input_row_->addWidget(SendButton);
  Splitter2->addWidget(split);
  Splitter2->addWidget(Panel5);
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 0);
  column->addWidget(Splitter2, 1);
  // Each resize of either splitter retries ApplyPanelSizes until the stored sizes have been
  // applied once.
  Splitter1->installEventFilter(this);
  Splitter2->installEventFilter(this);
}

// A stored value of 0 or less leaves the current size in place. The alert height applies at once;
// the splitter sizes wait for a real layout.
void TForm1::ApplyLayout(const SettingsModel& settings) {
  // Values that cannot be a size keep the designed one.
  if (settings.userListPanelWidth > 0) layout_.userListWidth = settings.userListPanelWidth;
  if (settings.inputPanelHeight > 0) layout_.inputHeight = settings.inputPanelHeight;
  if (settings.mainPanelHeight > 0) layout_.alertHeight = settings.mainPanelHeight;
  Panel3->setFixedHeight(layout_.alertHeight);
  layout_pending_ = true;
  ApplyPanelSizes();
}

void TForm1::StoreLayout(SettingsModel& settings) const {
  // Until the splitters were laid out at their real size, the wanted sizes
  // are the ones to keep.
  if (!layout_pending_) {
    // sizes().value(1) gives 0 if the splitter has fewer than two panes.
    settings.userListPanelWidth = Splitter1->sizes().value(1);
    settings.inputPanelHeight = Splitter2->sizes().value(1);
  } else {
    settings.userListPanelWidth = layout_.userListWidth;
    settings.inputPanelHeight = layout_.inputHeight;
  }
  settings.mainPanelHeight = layout_.alertHeight;
}

void TForm1::ApplyPanelSizes() {
  if (!layout_pending_) return;
  // The usable extent is the splitter's size minus one handle; e.g. a width of 770 with a 5 px
  // handle and a 120 px user list gives panes of 645 and 120.
  const int width = Splitter1->width() - Splitter1->handleWidth();
  const int height = Splitter2->height() - Splitter2->handleWidth();
  // While hidden or not yet laid out, the sizes stay pending for the next resize. Only Splitter1's
  // visibility is checked.
  if (!Splitter1->isVisible() || width <= 0 || height <= 0) return;
  Splitter1->setSizes({std::max(0, width - layout_.userListWidth), layout_.userListWidth});
  Splitter2->setSizes({std::max(0, height - layout_.inputHeight), layout_.inputHeight});
  // Cleared so that later resizes no longer reset the sizes the user has dragged.
  layout_pending_ = false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && (watched == Splitter1 || watched == Splitter2))
    ApplyPanelSizes();
  // The event is passed on after the check, so the splitters still get their resize.
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::BuildToolBars() {
  BuildFontBar();

  // Voice and zoom: talk button, gauges, zoom "+"/"-", dictionary "ABC".
  // The voice and zoom parts stay disabled until their subsystems drive
  // them; "ABC" works as soon as the input box exists.
  VoiceBar = new QToolBar(QStringLiteral("Voice Bar"), this);
  VoiceBar->setObjectName(QStringLiteral("VoiceBar"));
  // Each gauge spans 0..100, starts at 50 and shows no text.
  const auto gauge = [this](const char* name) {
    auto* g = new QProgressBar(VoiceBar);
    g->setObjectName(QLatin1String(name));
    g->setRange(0, 100);
    g->setValue(50);
    g->setMaximumWidth(60);
    g->setTextVisible(false);
    VoiceBar->addWidget(g);
    return g;
  };
  // The voice button, input gauge, "Talk", volume, voice lock, output
  // gauge and listeners; the talker's name on a small bar of its own.
  VoiceButtonAction = VoiceBar->addAction(QStringLiteral("Voice"));
  VoiceButtonAction->setObjectName(QStringLiteral("VoiceButton"));
  VoiceButtonAction->setToolTip(QStringLiteral("Voice on/off"));
  InputGauge = gauge("InputGauge");
  TalkAction = VoiceBar->addAction(QStringLiteral("Talk"));
  VolumeBar = new QSlider(Qt::Horizontal, VoiceBar);
  VolumeBar->setObjectName(QStringLiteral("VolumeBar"));
  // The volume slider spans 0..14 and starts at 10.
  VolumeBar->setRange(0, 14);
  VolumeBar->setValue(10);
  VolumeBar->setMaximumWidth(70);
  VoiceBar->addWidget(VolumeBar);
  LockAction = VoiceBar->addAction(QStringLiteral("Unlock"));
  OutputGauge = gauge("OutputGauge");
  ListenersLabel = new QLabel(QStringLiteral("V Listeners"), VoiceBar);
  ListenersLabel->setObjectName(QStringLiteral("ListenersLabel"));
  VoiceBar->addWidget(ListenersLabel);
  TalkerBar = new QToolBar(QStringLiteral("Talker"), this);
  TalkerBar->setObjectName(QStringLiteral("TalkerBar"));
  TalkerLabel = new DoubleClickLabel(TalkerBar);
  MakePlainLabel(TalkerLabel);  // the talker's id, literally
  TalkerLabel->setObjectName(QStringLiteral("TalkerLabel"));
  TalkerBar->addWidget(TalkerLabel);
  ZoomInAction = VoiceBar->addAction(QStringLiteral("+"));
  ZoomOutAction = VoiceBar->addAction(QStringLiteral("-"));
  ZoomInAction->setEnabled(false);
  ZoomOutAction->setEnabled(false);
  SpellBox = new QCheckBox(QStringLiteral("ABC"), VoiceBar);
  SpellBox->setObjectName(QStringLiteral("SpellBox"));
  // SpellBox stays disabled until AttachComposer enables it with the input box.
  SpellBox->setEnabled(false);
  connect(SpellBox, &QCheckBox::toggled, this, &TForm1::SwitchDictionary);
  VoiceBar->addWidget(SpellBox);

  VoiceBar->addWidget(new QLabel(QStringLiteral("Cmds"), VoiceBar));
  CmdsBox = new QComboBox(VoiceBar);
  CmdsBox->setObjectName(QStringLiteral("CmdsBox"));
  for (const std::string_view item : CmdsBoxItems())
    CmdsBox->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
  // Index -1 leaves no command shown, so any choice, even the first one, counts as a fresh pick.
  CmdsBox->setCurrentIndex(-1);
  // activated fires for each user choice, even the same item twice, and never for changes made in
  // code.
  connect(CmdsBox, &QComboBox::activated, this, [this](int index) {
    // Before the composer is attached there is no input box, so a chosen command is ignored.
    if (!Richedit2 || index < 0) return;
    Richedit2->insertPlainText(CmdsBox->itemText(index));
    Richedit2->setFocus();
  });
  VoiceBar->addWidget(CmdsBox);

  addToolBar(Qt::BottomToolBarArea, FontBar);
  addToolBar(Qt::BottomToolBarArea, VoiceBar);
  addToolBar(Qt::BottomToolBarArea, TalkerBar);
}

// Menus are memoised by full path. A nested path builds its parents first, recursively; e.g.
// "File/Recent" creates or reuses "File" and then adds "Recent" under it.
QMenu* TForm1::MenuAt(QMenuBar* bar, const std::string& path) {
  if (auto it = menus_.find(path); it != menus_.end()) return it->second;
  QMenu* menu = nullptr;
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    menu = bar->addMenu(QString::fromStdString(path));
  } else {
    menu = MenuAt(bar, path.substr(0, slash))->addMenu(QString::fromStdString(path.substr(slash + 1)));
  }
  menus_[path] = menu;
  return menu;
}

void TForm1::BuildMenu(QMenuBar* bar) {
  std::size_t count = 0;
  const MenuEntry* entries = MainMenuEntries(&count);
  for (std::size_t i = 0; i < count; ++i) {
    const MenuEntry& e = entries[i];
    const QString caption = FromCp1252(e.caption);
    // An entry with an empty path becomes an action directly on the menu bar.
    QAction* action = e.path[0] ? MenuAt(bar, e.path)->addAction(caption) : bar->addAction(caption);
    action->setCheckable(e.checkable);
    action->setChecked(e.checkable && e.checked);
    action->setVisible(e.visible);
    action->setEnabled(false);  // until EnableMenuEntries finds who runs it
    // The lambda keeps a pointer into the table that MainMenuEntries returns, so that table must
    // outlive the window.
    const MenuEntry* entry = &e;
    connect(action, &QAction::triggered, this, [this, entry](bool checked) { emit menuChosen(entry, checked); });
    // Two entries with the same path and caption share a key, and only the later action can be
    // found through MenuAction.
    actions_[std::string(e.path) + "|" + e.caption] = action;
  }
}

void TForm1::EnableMenuEntries(const std::function<bool(const MenuEntry&)>& runnable) {
  std::size_t count = 0;
  const MenuEntry* entries = MainMenuEntries(&count);
  for (std::size_t i = 0; i < count; ++i) {
    // runnable is asked once for each table entry, in table order; an entry with no stored action
    // is skipped.
    if (QAction* a = MenuAction(entries[i].path, entries[i].caption)) a->setEnabled(runnable(entries[i]));
  }
}

void TForm1::SyncMenuChecks(const SettingsModel& settings) {
  std::size_t count = 0;
  const MenuEntry* entries = MainMenuEntries(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries[i].setting) continue;
    // setting is a pointer to a bool member of SettingsModel; entries without one do not follow
    // the settings.
    const bool value = settings.*entries[i].setting;
    if (QAction* a = MenuAction(entries[i].path, entries[i].caption))
      a->setChecked(entries[i].chooses ? value == entries[i].chosen_value : value);
  }
}

QAction* TForm1::MenuAction(const std::string& path, const std::string& caption) const {
  auto it = actions_.find(path + "|" + caption);
  return it == actions_.end() ? nullptr : it->second;
}

void TForm1::SetStatusText(const std::string& text, StatusTone colour) {
  Panel10->setText(FromCp1252(text));
  // The tone picks the colour: kAlert uses status_alert_, and any other tone uses status_normal_.
  PaintStatusText(colour == StatusTone::kAlert ? status_alert_ : status_normal_);
}

// Only the text changes; the label keeps whatever colour was painted last.
void TForm1::ReplaceStatusText(const std::string& text) { Panel10->setText(FromCp1252(text)); }

void TForm1::PaintStatusText(std::uint32_t c) {
  SetRole(Panel10, QPalette::WindowText, c);
}

void TForm1::SetStatusTextColour(std::uint32_t c) {
  // Stored so that later normal-tone SetStatusText calls reuse this colour.
  status_normal_ = c;
  PaintStatusText(c);
}

void TForm1::SetInputBackground(std::uint32_t c) {
  // Remembered even before the input box exists; AttachComposer applies the stored colour when it
  // creates the box.
  input_background_ = c;
  if (Richedit2) SetRole(Richedit2, QPalette::Base, c);
}

void TForm1::AttachComposer(MessageComposer& composer) {
  // Only the first attach does anything; later calls keep the existing box and its connections.
  if (Richedit2) return;
  // The box goes into Panel5, SendButton's parent, at index 0 with stretch 1, so it fills the row
  // to the left of Send.
  Richedit2 = new InputRichEdit(composer, SendButton->parentWidget());
  Richedit2->setObjectName(QStringLiteral("Richedit2"));
  if (input_background_) SetRole(Richedit2, QPalette::Base, *input_background_);
  input_row_->insertWidget(0, Richedit2, 1);
  SendButton->setEnabled(true);
  connect(SendButton, &QPushButton::clicked, Richedit2, &InputRichEdit::Send);
  SpellBox->setEnabled(true);
}

void TForm1::SwitchDictionary(bool on) {
  if (!Richedit2) return;
  if (on) {
    // Painted now: reading a large word list takes a moment.
    SetStatusText(kLoadingDictionaryText, StatusTone::kNormal);
    // repaint draws at once rather than scheduling a paint, because the load below finishes before
    // control returns to the event loop. A hidden label is not drawn.
    if (Panel10->isVisible()) Panel10->repaint();
  }
  const DictionaryLoad result = Richedit2->SetSpellChecking(on);
  SetStatusText(result.status, StatusTone::kNormal);
  if (!result.displayLine.empty()) AppendChatLine(result.displayLine);
  if (on && !result.loaded) {
    // Nothing was loaded: the box shows that the dictionary is off.
    const QSignalBlocker quiet(SpellBox);
    SpellBox->setChecked(false);
  }
}

void TForm1::ReleaseDictionary() {
  // Unchecking goes through toggled, so SwitchDictionary(false) turns spell checking off; an
  // unchecked box is left alone.
  if (SpellBox->isChecked()) SpellBox->setChecked(false);
}

void TForm1::BuildFontBar() {
  // Formatting: colour, font, size, bold/italic/underline, fade/alt. Inert
  // and disabled until AttachFontBar binds it to the settings.
  FontBar = new QToolBar(QStringLiteral("Font Bar"), this);
  FontBar->setObjectName(QStringLiteral("FontBar"));
  FontColourButton = new QToolButton(FontBar);
  FontColourButton->setObjectName(QStringLiteral("FontColourButton"));
  FontColourButton->setToolTip(QStringLiteral("Text colour"));
  FontBar->addWidget(FontColourButton);
  // The box holds only "Arial" until its first opening lists the installed fonts.
  FontNameBox = new LazyFontBox(FontBar);
  FontNameBox->setObjectName(QStringLiteral("FontNameBox"));
  FontNameBox->setEditable(true);
  FontNameBox->setInsertPolicy(QComboBox::NoInsert);
  FontNameBox->addItem(QStringLiteral("Arial"));
  FontBar->addWidget(FontNameBox);
  FontSizeBox = new QComboBox(FontBar);
  FontSizeBox->setObjectName(QStringLiteral("FontSizeBox"));
  FontSizeBox->setEditable(true);
  FontSizeBox->setInsertPolicy(QComboBox::NoInsert);
  for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "24", "28", "36"})
    FontSizeBox->addItem(Q(size));
  FontSizeBox->setCurrentText(Q(FontBarBinding::kDefaultSizeText));
  FontBar->addWidget(FontSizeBox);
  QAction** styles[] = {&BoldAction, &ItalicAction, &UnderlineAction};
  const char* captions[] = {"B", "I", "U"};
  // styles holds the addresses of the three members, so this loop stores each new checkable action
  // into BoldAction, ItalicAction and UnderlineAction.
  for (int i = 0; i < 3; ++i) {
    *styles[i] = FontBar->addAction(Q(captions[i]));
    (*styles[i])->setCheckable(true);
  }
  FAltBox = new QCheckBox(QStringLiteral("F/Alt"), FontBar);
  FAltBox->setObjectName(QStringLiteral("FAltBox"));
  FontBar->addWidget(FAltBox);
  FadeSelectorAction = FontBar->addAction(QStringLiteral("Fade..."));
  FadeSelectorAction->setToolTip(QStringLiteral("Fade Selector..."));
  SmileyPickerAction = FontBar->addAction(QStringLiteral(":)"));
  SmileyPickerAction->setObjectName(QStringLiteral("SmileyPickerAction"));
  SmileyPickerAction->setToolTip(QStringLiteral("Smileys"));
  FontBar->setEnabled(false);
}

void TForm1::AttachFontBar(SettingsModel& settings, FontBarHooks hooks) {
  // Binds once only, and only after AttachComposer has created Richedit2; a call made earlier does
  // nothing.
  if (font_bar_ || !Richedit2) return;
  font_bar_ = std::make_unique<FontBarBinding>(settings, std::move(hooks));
  // The controls are loaded from the settings before the handlers are connected, so loading them
  // does not write back.
  RefreshFontBar();
  ConnectFontBar();
  FontBar->setEnabled(true);
}

void TForm1::ConnectFontBar() {
  FontBarBinding& b = *font_bar_;
  auto name = [this, &b] {
    b.SetFontName(ToCp1252(FontNameBox->currentText()));
    FontBarChanged();
  };
  connect(FontNameBox, &QComboBox::textActivated, this, name);
  connect(FontNameBox->lineEdit(), &QLineEdit::editingFinished, this, name);
  auto size = [this, &b] {
    // SetSizeText returns the size text the binding keeps. When it differs from what was typed,
    // the box is reset to it with its signals blocked, so the reset does not run this handler
    // again.
    const QString shown = QString::fromStdString(b.SetSizeText(ToCp1252(FontSizeBox->currentText())));
    if (FontSizeBox->currentText() != shown) {
      const QSignalBlocker quiet(FontSizeBox);
      FontSizeBox->setCurrentText(shown);
    }
    FontBarChanged();
  };
  connect(FontSizeBox, &QComboBox::textActivated, this, size);
  connect(FontSizeBox->lineEdit(), &QLineEdit::editingFinished, this, size);
  const std::pair<QAction*, void (FontBarBinding::*)(bool)> styles[] = {
      {BoldAction, &FontBarBinding::SetBold},
      {ItalicAction, &FontBarBinding::SetItalic},
      {UnderlineAction, &FontBarBinding::SetUnderline}};
  for (const auto& [action, setter] : styles) {
    // Each lambda keeps its own copy of the setter and applies the toggle to the binding before
    // refreshing.
    connect(action, &QAction::toggled, this, [this, &b, set = setter](bool on) {
      (b.*set)(on);
      FontBarChanged();
    });
  }
  connect(FAltBox, &QCheckBox::toggled, this, [this, &b](bool on) {
    b.SetEffectsOn(on);
    FontBarChanged();
    // Richedit2 is known to exist here, because AttachFontBar binds only when it does.
    Richedit2->SyncEffectPreview();
  });
  connect(FadeSelectorAction, &QAction::triggered, this, [this, &b] {
    b.OpenFadeSelector();
    FontBarChanged();
  });
  connect(FontColourButton, &QToolButton::clicked, this, &TForm1::ShowColourPicker);
}

void TForm1::RefreshFontBar() {
  if (!font_bar_) return;
  const FontBarState s = font_bar_->State();
  {
    // All six controls are blocked while they are loaded; otherwise setChecked would fire toggled
    // and write the same state back through the handlers.
    const QSignalBlocker q1(FontNameBox), q2(FontSizeBox), q3(BoldAction), q4(ItalicAction),
        q5(UnderlineAction), q6(FAltBox);
    FontNameBox->setEditText(FromCp1252(s.fontName));
    FontSizeBox->setCurrentText(QString::fromStdString(s.sizeText));
    BoldAction->setChecked(s.bold);
    ItalicAction->setChecked(s.italic);
    UnderlineAction->setChecked(s.underline);
    FAltBox->setChecked(s.effectsOn);
  }
  // The colour button's icon is a 16x16 swatch of the current text colour.
  QPixmap swatch(16, 16);
  swatch.fill(QColorFromWindows(static_cast<std::uint32_t>(s.textColour)));
  FontColourButton->setIcon(QIcon(swatch));
}

void TForm1::FontBarChanged() {
  RefreshFontBar();
  if (Richedit2) Richedit2->ApplyTypingAttributes();
}

void TForm1::ShowColourPicker() {
  if (!font_bar_) return;
  // The dialog is created once and reused, so the colorSelected connection is made only once.
  if (!colour_picker_) {
    colour_picker_ = new QColorDialog(this);
    colour_picker_->setObjectName(QStringLiteral("ColourPicker"));
    colour_picker_->setOption(QColorDialog::DontUseNativeDialog);
    connect(colour_picker_, &QColorDialog::colorSelected, this, [this](const QColor& c) {
      font_bar_->SetTextColour(WindowsColourOf(c));
      FontBarChanged();
    });
  }
  // Each opening starts from the binding's current text colour.
  colour_picker_->setCurrentColor(QColorFromWindows(static_cast<std::uint32_t>(font_bar_->State().textColour)));
  colour_picker_->open();  // not modal to the caller: no nested event loop
}

void TForm1::SetChatBackground(std::uint32_t c) {
  SetRole(Richedit1, QPalette::Base, c);
}

std::string TForm1::StatusText() const { return ToCp1252(Panel10->text()); }

void TForm1::AppendChatLine(const std::string& text) {
  // The text is HTML-escaped so its markup shows literally; each call adds a new paragraph.
  Richedit1->append(FromCp1252(text).toHtmlEscaped());
}

void TForm1::ShowMessage(const std::string& text) {
  // Not modal: no nested event loop runs underneath the caller. Yet one box
  // at a time, as modal boxes would be: a message that comes while a box is
  // open waits until that box is closed, instead of covering it.
  waiting_messages_.push_back(text);
  // While a box is open the message only waits in the queue; the finished handler shows it later,
  // in arrival order.
  if (!open_message_) ShowNextMessage();
}

void TForm1::ShowNextMessage() {
  if (waiting_messages_.empty()) return;
  // Messages carry peers' and servers' texts (names, addresses, errors):
  // shown literally.
  auto* box = NewPlainMessageBox(QMessageBox::Information, windowTitle(), FromCp1252(waiting_messages_.front()),
                                 QMessageBox::Ok, this);
  // The message is popped once its box exists, so the queue holds only messages not yet shown.
  waiting_messages_.pop_front();
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(QStringLiteral("ZorbitMessage"));
  open_message_ = box;
  // Closing a box clears open_message_ and opens the next waiting message; WA_DeleteOnClose frees
  // the closed box.
  connect(box, &QDialog::finished, this, [this] {
    open_message_ = nullptr;
    ShowNextMessage();
  });
  box->open();
}

bool TForm1::AskYesNo(const std::string& question) {
  QMessageBox* box = NewPlainMessageBox(QMessageBox::Question, windowTitle(), FromCp1252(question),
                                        QMessageBox::Yes | QMessageBox::No, this);
  box->setAttribute(Qt::WA_DeleteOnClose);  // exec deletes it when it returns
  // exec runs a nested event loop; No, Esc or closing the box all give false.
  return box->exec() == QMessageBox::Yes;
}

void TForm1::ShowWindow(const std::string& window_class) {
  // An unknown class name is ignored.
  if (QWidget* w = SecondaryWindow(window_class)) {
    w->show();
    w->raise();
    w->activateWindow();
  }
}

void TForm1::AddSecondaryWindow(const std::string& window_class, QWidget* window) {
  // Duplicates are not checked: SecondaryWindow and ReplaceSecondaryWindow act on the first entry
  // for a class.
  windows_.emplace_back(window_class, window);
}

// Swaps the first matching entry and hands the old window back to the caller; with no match it
// returns nullptr and adds nothing.
QWidget* TForm1::ReplaceSecondaryWindow(const std::string& window_class, QWidget* window) {
  for (auto& [name, w] : windows_) {
    if (name != window_class) continue;
    QWidget* old = w;
    w = window;
    return old;
  }
  return nullptr;
}

QWidget* TForm1::SecondaryWindow(const std::string& window_class) const {
  for (const auto& [name, w] : windows_)
    if (name == window_class) return w;
  return nullptr;
}

void TForm1::SetStatusBarBackground(std::uint32_t c) {
  SetRole(Panel3, QPalette::Window, c);
}

void TForm1::ApplyColourScheme(const ColourScheme& s) {
  // The scheme's slots used here are 0 for the strip background, 1 for normal status text, 6 for
  // alert text, 2 for the user list and 4 for the input box.
  SetStatusBarBackground(s[0]);
  status_normal_ = s[1];
  status_alert_ = s[6];
  PaintStatusText(s[1]);
  SetRole(ListBox1, QPalette::Base, s[2]);
  SetInputBackground(s[4]);
}

void TForm1::SetBarsVisible(bool buttons, bool ignored, bool dock_top, bool dock_bottom,
                            bool alert) {
  ButtonBar->setVisible(buttons);
  ListBox2->setVisible(ignored);
  for (QToolBar* bar : {FontBar, VoiceBar, TalkerBar}) {
    // A bar follows the flag for the side it is docked on; e.g. a font bar moved to the top shows
    // or hides with dock_top.
    const bool at_top = toolBarArea(bar) == Qt::TopToolBarArea;
    bar->setVisible(at_top ? dock_top : dock_bottom);
  }
  Panel3->setVisible(alert);
}

void TForm1::DockVoiceBar(bool top) {
  // addToolBar moves a bar that is already added, so calling it again re-docks both bars together.
  addToolBar(top ? Qt::TopToolBarArea : Qt::BottomToolBarArea, VoiceBar);
  addToolBar(top ? Qt::TopToolBarArea : Qt::BottomToolBarArea, TalkerBar);
}

void TForm1::DockFontBar(bool top) {
  addToolBar(top ? Qt::TopToolBarArea : Qt::BottomToolBarArea, FontBar);
}

void TForm1::SetInfoText(const std::string& text) { Panel16->setText(FromCp1252(text)); }

void TForm1::closeEvent(QCloseEvent* event) {
  // closed_ makes close_handler_ run only on the first close; every close event is accepted.
  if (!closed_) {
    closed_ = true;
    if (close_handler_) close_handler_();
  }
  event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The backdrop window carries the wallpaper behind the main window.
  if (QWidget* backdrop = SecondaryWindow("TForm17")) backdrop->setGeometry(geometry());
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show syncs the font bar and schedules shown_handler_.
  if (shown_once_) return;
  shown_once_ = true;
  // The settings are loaded by now: the tool bar shows them, and the
  // composer and the input box take them without waiting for a timer tick.
  if (font_bar_) {
    font_bar_->SyncComposer();
    FontBarChanged();
  }
  // The zero-delay timer runs shown_handler_ from the event loop after this show has finished.
  if (shown_handler_) QTimer::singleShot(0, this, shown_handler_);
}

}  // namespace zorbit

#include "moc_tform1.cpp"
