/*
 * Builds the options window lazily: the first show or query runs Build, which makes one control
 * per setting on named tabs and records a Binding of label, control and loader for each. Each
 * control writes its model field back as it changes and, for options that act at once, emits
 * effect(). LoadFromModel runs every loader with loading_ set, so filling the controls neither
 * writes the model nor emits effects. Colour buttons open a dialog and store the picked Windows
 * colour in a field, or only in picked_colour_ when they have none; closing the window emits
 * closed().
 */
#include "shell/ui/options_window.h"

#include "shell/ui/windows_colour.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>

#include "platform/cp1252.h"
#include "shell/app/colour_schemes.h"

namespace zorbit {

// One record per bound control: the label it was made with, which Control() matches, and the
// loader that copies the model value into the control.
struct OptionsForm::Binding {
  QString label;
  QWidget* control = nullptr;
  std::function<void()> load;  // model -> control
};

namespace {

using M = SettingsModel;
// The row chosen is stored as floodLevel, so the order here is the stored value; a stored level
// outside 0..4 is shown clamped to the nearest end.
constexpr const char* kFloodLevels[] = {"No Flood Protection", "Anti Flood Low",
                                        "Anti Flood Medium", "Anti Flood High",
                                        "Flood - Super High"};
// Stored as the text itself in pmGender rather than as an index.
constexpr const char* kPmGenders[] = {"everyone", "males", "females", "unknowns"};
constexpr const char* kClientIdTags[] = {"Zorbit", "YHLT ~", "Yzak", "JAM", "ext"};

QString Q(const char* s) { return FromCp1252(s); }

}  // namespace

OptionsForm::OptionsForm(QWidget* owner, SettingsModel& model)
    : QWidget(owner, Qt::Window), model_(model) {
  setObjectName(QStringLiteral("TForm10"));
  setWindowTitle(QStringLiteral("Zorbit Options"));
  auto* layout = new QVBoxLayout(this);
  // Only the empty tab widget is made here; the controls wait for EnsureBuilt.
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  resize(520, 460);
}

void OptionsForm::EnsureBuilt() {
  if (built_) return;
  // Set before Build so that Control() and tabs(), which call EnsureBuilt, can be used inside
  // Build without building a second time.
  built_ = true;
  Build();
}

OptionsForm::~OptionsForm() {
  // Only the Binding records are owned here; the controls belong to their Qt parents.
  for (Binding* b : bindings_) delete b;
}

// Returns the content page of the tab with that caption, making the tab on first use as a
// resizable scroll area around a page with a QFormLayout, so every row helper can add to it; the
// static_cast relies on every tab having been made here.
QWidget* OptionsForm::Page(const QString& tab) {
  for (int i = 0; i < tabs_->count(); ++i)
    if (tabs_->tabText(i) == tab) {
      return static_cast<QScrollArea*>(tabs_->widget(i))->widget();
    }
  auto* scroll = new QScrollArea(tabs_);
  auto* page = new QWidget(scroll);
  new QFormLayout(page);
  scroll->setWidget(page);
  scroll->setWidgetResizable(true);
  tabs_->addTab(scroll, tab);
  return page;
}

void OptionsForm::Build() {
  // Each helper makes its control, adds it as a row of the named tab and wires it to a model field
  // through a pointer to member; all but colour and action, which hold no value to load, also
  // record a loader.
  auto form = [this](const char* tab) {
    return static_cast<QFormLayout*>(Page(Q(tab))->layout());
  };
  auto remember = [this](const char* label, QWidget* control, std::function<void()> load) {
    bindings_.push_back(new Binding{Q(label), control, std::move(load)});
  };
  auto check = [&](const char* tab, const char* label, bool M::*field,
                   std::optional<OptionEffect> fx = std::nullopt) {
    auto* box = new QCheckBox(Q(label));
    form(tab)->addRow(box);
    // loading_ keeps the setChecked calls of LoadFromModel from writing the model back or emitting
    // effects; a user tick on transparency, for example, sets transparencyOn to true and emits
    // kTransparency.
    connect(box, &QCheckBox::toggled, this, [this, field, fx](bool on) {
      if (loading_) return;
      model_.*field = on;
      if (fx) emit effect(*fx);
    });
    remember(label, box, [this, box, field] { box->setChecked(model_.*field); });
  };
  auto spin = [&](const char* tab, const char* label, int M::*field, int lo, int hi,
                  std::optional<OptionEffect> fx = std::nullopt) {
    auto* box = new QSpinBox;
    // The range limits what this control can write, e.g. Opacity 1 to 255; a stored value outside
    // it is shown clamped on load, but since loading_ blocks the write-back the model keeps the
    // old value until the user changes the box.
    box->setRange(lo, hi);
    form(tab)->addRow(Q(label), box);
    connect(box, &QSpinBox::valueChanged, this, [this, field, fx](int v) {
      if (loading_) return;
      model_.*field = v;
      if (fx) emit effect(*fx);
    });
    remember(label, box, [this, box, field] { box->setValue(model_.*field); });
  };
  // A text field; `captioned` false: a field alone on its row (under the
  // tick box it belongs to), `label` only naming it.
  auto text = [&](const char* tab, const char* label, std::string M::*field, bool captioned = true) {
    auto* edit = new QLineEdit;
    if (captioned) {
      form(tab)->addRow(Q(label), edit);
    } else {
      edit->setAccessibleName(Q(label));
      form(tab)->addRow(edit);
    }
    // The text is stored as Windows-1252 bytes on every edit.
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& t) {
      if (!loading_) model_.*field = ToCp1252(t);
    });
    remember(label, edit, [this, edit, field] { edit->setText(FromCp1252(model_.*field)); });
  };
  // `field` returns a reference into the model; when it is null the button keeps no setting and
  // its colour lives only in picked_colour_.
  auto colour = [&](const char* tab, const char* label, std::function<int&(M&)> field,
                    std::optional<OptionEffect> fx) {
    auto* button = new QPushButton(Q(label));
    form(tab)->addRow(button);
    connect(button, &QPushButton::clicked, this, [this, field, fx] {
      // The dialog starts from the stored colour, or from the last colour picked when the button
      // has no field; if the dialog is cancelled c keeps its start value, so the write-back stores
      // the same colour and the effect is still emitted.
      std::uint32_t c = field ? static_cast<std::uint32_t>(field(model_)) : picked_colour_;
      // Buttons without an effect pass kChatColour, which PickColour does not use.
      PickColour(&c, fx.value_or(OptionEffect::kChatColour));
      if (field) field(model_) = static_cast<int>(c);
      if (fx) emit effect(*fx);
    });
  };
  auto action = [&](const char* tab, const char* label, std::function<void()> run) {
    auto* button = new QPushButton(Q(label));
    form(tab)->addRow(button);
    connect(button, &QPushButton::clicked, this, std::move(run));
  };
  // Each radio writes only its own bool; radio buttons sharing a parent page are mutually
  // exclusive in Qt, so checking one emits toggled(false) on the previous one and clears its
  // field.
  auto radios = [&](const char* tab, std::initializer_list<std::pair<const char*, bool M::*>> items) {
    for (const auto& [label, field] : items) {
      auto* radio = new QRadioButton(Q(label));
      form(tab)->addRow(radio);
      connect(radio, &QRadioButton::toggled, this, [this, f = field](bool on) {
        if (!loading_) model_.*f = on;
      });
      remember(label, radio, [this, radio, f = field] { radio->setChecked(model_.*f); });
    }
  };
  // get maps the model to a row and set stores the chosen row; the i >= 0 check skips the -1 Qt
  // reports when the combo has no current item.
  auto choice = [&](const char* tab, const char* label, std::vector<const char*> names,
                    std::function<int(const M&)> get, std::function<void(M&, int)> set) {
    auto* combo = new QComboBox;
    for (const char* n : names) combo->addItem(Q(n));
    form(tab)->addRow(Q(label), combo);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, set](int i) {
      if (!loading_ && i >= 0) set(model_, i);
    });
    remember(label, combo, [this, combo, get] { combo->setCurrentIndex(get(model_)); });
  };
  using FX = OptionEffect;

  // Layout.
  check("Layout", "Tick to enable Transpancy 2000/XP users only", &M::transparencyOn,
        FX::kTransparency);
  spin("Layout", "Opacity", &M::alphaBlend, 1, 255, FX::kTransparency);
  check("Layout", "Enable Global Image", &M::globalImageOn, FX::kGlobalImage);
  text("Layout", "Global Image", &M::globalImagePath);
  spin("Layout", "Chatters List Box (Right Side of the screen) Font Size", &M::userListFontSize, 8, 20);
  check("Layout", "Display Tattoos", &M::displayTattoos);
  radios("Layout", {{"All Fonts && Sizes", &M::fontDisplayAll},
                    {"User Font Size", &M::fontDisplayUserSize},
                    {"Plain", &M::fontDisplayPlain}});
  spin("Layout", "Custom Size", &M::customFontSize, 1, 16);
  colour("Layout", "Background Col", [](M& m) -> int& { return m.colourScheme[2]; },
         FX::kUserListColour);
  // No field: the picked colour is kept only in picked_colour_ and reported through kInputColour.
  colour("Layout", "Main Input Box Color", nullptr, FX::kInputColour);
  colour("Layout", "Main Chat Screen Colour", [](M& m) -> int& { return m.chatBackgroundColour; },
         FX::kChatColour);
  // Dock buttons store the side as text and emit the effect at once; nothing is loaded back into
  // them.
  action("Layout", "Move Voice Bar To Top", [this] { model_.voiceBarDock = "Top"; emit effect(FX::kVoiceBarTop); });
  action("Layout", "Move Voice Bar To Bottom", [this] { model_.voiceBarDock = "Bottom"; emit effect(FX::kVoiceBarBottom); });
  action("Layout", "Move Font Bar To Top", [this] { model_.fontBarDock = "Top"; emit effect(FX::kFontBarTop); });
  action("Layout", "Move Font Bar To Bottom", [this] { model_.fontBarDock = "Bottom"; emit effect(FX::kFontBarBottom); });

  // PM Settings.
  check("PM Settings", "PM's Enabled", &M::pmsEnabled);
  check("PM Settings", "Accept PMs from friends only", &M::pmFriendsOnly);
  check("PM Settings", "Reject non friends  PM's with message:", &M::rejectNonFriendPms);
  text("PM Settings", "Rejection Text", &M::pmRejectText, false);
  check("PM Settings", "When PM's are Disabled, Return a PM saying...", &M::replyWhenPmsDisabled);
  text("PM Settings", "Disabled Text", &M::pmDisabledText, false);
  check("PM Settings", "DeflectPM ", &M::deflectPm);
  check("PM Settings", "If an incoming PM is detected (detects that a user is typing a message) tell them to stop...",
        &M::incomingPmWarning);
  text("PM Settings", "Seconds must past before a new PM window can show (Preventing a Booter PM Strike)",
       &M::pmWindowTime);
  check("PM Settings", "Deflect Invite Packet.", &M::deflectInvite);
  // Who may PM you: stored, shown disabled.
  choice("PM Settings", "Only Allow ", {kPmGenders[0], kPmGenders[1], kPmGenders[2], kPmGenders[3]},
         [](const M& m) {
           // An unknown or empty pmGender shows as "everyone" without the model being changed.
           for (int i = 0; i < 4; ++i)
             if (m.pmGender == kPmGenders[i]) return i;
           return 0;
         },
         [](M& m, int i) { m.pmGender = kPmGenders[i]; });
  // Control() finds the combo by its exact label, trailing space included; it is still filled from
  // the model on load.
  Control(Q("Only Allow "))->setEnabled(false);
  form("PM Settings")->addRow(new QLabel(Q("to pm you. (P.S All Friends Get PM access regardless of Gender)")));

  // Alerts.
  check("Alerts", "Post publically who is attempting to boot you (If data available)",
        &M::postBootAttempts);
  check("Alerts", "Pop up who said your ID", &M::idPopupOn);
  spin("Alerts", "Posts before the pop up", &M::idPopupPosts, 0, 1000);
  colour("Alerts", "Alert ID", [](M& m) -> int& { return m.alertIdColour; }, std::nullopt);

  // Clones.
  check("Clones", "Enable Clone Scan", &M::cloneScan);
  check("Clones", "Block Enter / Leave Of Clones", &M::cloneEnterLeaveFilter);
  spin("Clones", "Enter / Leave Clone Match %", &M::cloneEnterLeavePercent, 0, 100);
  spin("Clones", "Clone Match %", &M::cloneMatchPercent, 0, 100);
  check("Clones", "Ignore A Clone Of A Buddy", &M::ignoreBuddyClone);
  check("Clones", " Or when this is ticked display to room", &M::cloneDisplayToRoom);

  // Flood.
  choice("Flood", "Flood Protection",
         {kFloodLevels[0], kFloodLevels[1], kFloodLevels[2], kFloodLevels[3], kFloodLevels[4]},
         [](const M& m) { return std::clamp(m.floodLevel, 0, 4); },
         [](M& m, int i) { m.floodLevel = i; });
  check("Flood", "Enable Smart Filter!", &M::smartFilter);
  spin("Flood", "Smart Filter Memory", &M::smartCount, 1, 50);
  spin("Flood", "Smart Filter Buffer", &M::smartFilterCount, 20, 100);
  check("Flood", "Enable Room Leave / Enter Filter", &M::smartAiFilter);
  check("Flood", "New Bot Spam Filter (Beta Filter)", &M::newSpamBotFilter);
  check("Flood", "Filter my buddy/friends", &M::allEqual);
  check("Flood", "Ignore Spammers Instead Of Blocking", &M::spamIgnore);
  check("Flood", "The Number Filter - This will ignore long numbers ", &M::numberFilter);
  check("Flood", "Block Posts With Too Many Smileys", &M::smileyBlock);
  spin("Flood", "Smileys Per Post", &M::smileyBlockLevel, 1, 20);
  check("Flood", "Auto Ignore user after", &M::autoIgnore);
  spin("Flood", "Blocked Posts", &M::autoIgnoreLimit, 1, 100);
  spin("Flood", "Repeated Post Match %", &M::repeatMatchPercent, 0, 100);
  spin("Flood", "Scan the users last", &M::repeatPostsScanned, 0, 10);
  form("Flood")->addRow(new QLabel(Q("posts for repeated occurances")));
  text("Flood", "Spam / Flood Filter Words", &M::filterString);
  check("Flood", "Ignore By Client Tag", &M::clientIgnore);
  text("Flood", "Client Tags", &M::clientIgnoreList);
  check("Flood", "Auto Ignore IDs Matching", &M::userIdIgnore);
  text("Flood", "ID Filter Words", &M::filterIdString);
  action("Flood", "Load BOT Catcher Settings!", [this] { emit effect(FX::kAntiBoot); });
  // Resets the whole model and then reloads every control; because loading_ blocks the change
  // handlers during the reload, no effects are emitted for the restored values.
  action("Flood", "Reset to Defaults", [this] {
    model_.ResetToDefaults();
    LoadFromModel();
  });

  // Colors.
  colour("Colors", "Your ID Color", [](M& m) -> int& { return m.ownIdColour; }, std::nullopt);
  colour("Colors", "Their ID Color", [](M& m) -> int& { return m.otherIdColour; }, std::nullopt);
  colour("Colors", "Color of Buddy's ID", [](M& m) -> int& { return m.buddyColour; }, std::nullopt);
  colour("Colors", "Button Color", [](M& m) -> int& { return m.buttonColour; }, std::nullopt);
  colour("Colors", "Button Font Color", [](M& m) -> int& { return m.buttonFontColour; }, std::nullopt);
  colour("Colors", "Spam / Filter Bar Color", nullptr, FX::kStatusBarColour);
  colour("Colors", "Spam Filter Font Color", nullptr, FX::kStatusTextColour);

  // Misc.
  spin("Misc", "Chat Buffer:", &M::chatBufferSize, 0, 600);
  {
    // Enter either sends or breaks the line (then only "Send" sends).
    auto* modes = new QWidget;
    auto* row = new QHBoxLayout(modes);
    row->setContentsMargins(0, 0, 0, 0);
    auto* send = new QRadioButton(Q("Send On Enter"));
    auto* crlf = new QRadioButton(Q("CR/LF on Enter"));
    row->addWidget(send);
    row->addWidget(crlf);
    form("Misc")->addRow(modes);
    // Only "Send On Enter" writes the model: checking "CR/LF on Enter" unticks it through the
    // radios' exclusivity, which stores false.
    connect(send, &QRadioButton::toggled, this, [this](bool on) {
      if (!loading_) model_.sendOnEnter = on;
    });
    auto load = [this, send, crlf] {
      send->setChecked(model_.sendOnEnter);
      crlf->setChecked(!model_.sendOnEnter);
    };
    // Both labels share one loader, so Control() finds either button and each LoadFromModel sets
    // the pair twice.
    remember("Send On Enter", send, load);
    remember("CR/LF on Enter", crlf, load);
  }
  {
    auto* tag = new QComboBox;
    tag->setEditable(true);
    // Typed tags are stored as typed but never added to the list.
    tag->setInsertPolicy(QComboBox::NoInsert);
    for (const char* t : kClientIdTags) tag->addItem(Q(t));
    form("Misc")->addRow(Q("Client ID Tag"), tag);
    connect(tag, &QComboBox::currentTextChanged, this, [this](const QString& t) {
      if (!loading_) model_.clientIdTag = ToCp1252(t);
    });
    remember("Client ID Tag", tag,
             [this, tag] { tag->setCurrentText(FromCp1252(model_.clientIdTag)); });
  }
  text("Misc", "Delay Speed Of MultiPacked Text", &M::sendSpeed);
  text("Misc", "Knock Speed", &M::knockSpeed);
  check("Misc", "Auto popup Knock when room is full.", &M::autoKnock);
  spin("Misc", "Reconnect Every (Minutes)", &M::reconnectMinutes, 1, 15);
  check("Misc", "Check for Dropped Connection Every ", &M::checkDroppedConnection);
  check("Misc", "AutoSave Ignore List And Settings Every 13 minutes", &M::autoSave);
  check("Misc", "Auto Logging (Feeling Paranoid? :P)", &M::paranoidLogging);
  check("Misc", "Display Auto Ignore Emote When Ignore Emotes Enabled", &M::autoIgnoreEmote);
  check("Misc", "Ignore Emote", &M::ignoreEmoteOn);
  text("Misc", "Ignore Emote Text", &M::ignoreEmoteText);
  check("Misc", "Unignore Emote", &M::unignoreEmoteOn);
  text("Misc", "Unignore Emote Text", &M::unignoreEmoteText);
  text("Misc", "Set MP3 Path", &M::mp3Folder);
  spin("Misc", "Max Smiley Limit Per Post:", &M::maxSmileysPerPost, 1, 20);
  check("Misc", "Use ( ) on AutoComplete of ID", &M::autoCompleteParens);
  check("Misc", "Block First Post URL", &M::blockFirstPostUrl);

  // Proxy.
  check("Proxy", "Use HTTP Proxy", &M::proxyOn);
  text("Proxy", "Proxy Address", &M::proxyAddress);
  text("Proxy", "Proxy Port", &M::proxyPort);
}

void OptionsForm::PickColour(std::uint32_t* target, OptionEffect) {
  const QColor start = QColorFromWindows(*target);
  const QColor c = QColorDialog::getColor(start, this);
  // A cancelled dialog gives an invalid colour, leaving *target and picked_colour_ as they were.
  if (!c.isValid()) return;
  // Back to the Windows 0x00BBGGRR layout the settings keep.
  *target = WindowsColourOf(c);
  // Every accepted pick is remembered, including picks for buttons that have a field.
  picked_colour_ = *target;
}

void OptionsForm::LoadFromModel() {
  EnsureBuilt();
  // The flag brackets the loaders so that the change signals they set off are ignored.
  loading_ = true;
  for (Binding* b : bindings_) b->load();
  loading_ = false;
}

// Matches the exact label text used in Build, spaces included; the first binding with that label
// wins.
QWidget* OptionsForm::Control(const QString& label) {
  EnsureBuilt();
  for (Binding* b : bindings_)
    if (b->label == label) return b->control;
  return nullptr;
}

void OptionsForm::showEvent(QShowEvent* event) {
  // Controls are refreshed from the model on every show, so changes made to the model while the
  // window was hidden appear.
  LoadFromModel();
  QWidget::showEvent(event);
}

void OptionsForm::closeEvent(QCloseEvent* event) {
  // closed() is emitted after the base handler has accepted the close.
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace zorbit

#include "moc_options_window.cpp"
