// The automations bound to their windows: the programmable button bar and
// its editor, the button import, "Emotes", "Chat Spy's Eye", "Ai Custom
// Message Setup.", "HotKey Options" and the ticker, with the subsystem's
// reports in the status bar and message boxes.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "automation/media_titles.h"
#include "automation/ui/automation_windows.h"
#include "chat_text/composer_ui/input_rich_edit.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/rgb.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"

namespace zorbit {
namespace {

constexpr const char* kImportNotice =
    "After you press OK, it will build up a Button Database, this may take a few seconds, Please wait....";

unsigned RgbNumber(std::uint32_t windows_colour) {
  const Rgb c = RgbFromWindowsColour(windows_colour);
  return (static_cast<unsigned>(c.red) << 16) | (static_cast<unsigned>(c.green) << 8) | c.blue;
}

// The ticker's state: which monitor runs, the last text shown.
struct TickerState : QObject {
  explicit TickerState(QObject* parent) : QObject(parent) {}
  QTimer timer{this};
  TickerWindow* window = nullptr;
  bool winamp = false;
  std::string last;
  std::string player;  // the players' latest answer (asked on a worker)
};

}  // namespace

ButtonBarWidget* ShellApp::ButtonBarOf() const {
  return form_ ? form_->ButtonBar->findChild<ButtonBarWidget*>() : nullptr;
}

void ShellApp::ShowButtonBar() {
  AutomationSubsystem& a = root_->automation();
  ButtonBarWidget* bar = ButtonBarOf();
  if (!bar) {
    bar = new ButtonBarWidget(form_->ButtonBar);
    form_->ButtonBar->layout()->addWidget(bar);
    connect(bar, &ButtonBarWidget::pageChanged, this, [this] { ShowButtonBar(); });
    connect(bar, &ButtonBarWidget::buttonClicked, this, [this](const std::string& caption, bool edit_first) {
      const auto number = ButtonNumberOfCaption(caption);
      if (!number) return;
      // Ctrl+Alt and an empty button open the editor (not modal: no
      // nested event loop); the edited button runs on the next click.
      if (edit_first || ButtonCaptionIsEmpty(caption)) {
        EditButton(*number);
        return;
      }
      root_->commands().Run("programmable button", CommandCall{std::to_string(*number)});
    });
    if (QAction* item = form_->MenuAction("Toys", "View Buttons")) item->setVisible(false);
  }
  bar->SetCaptions(ButtonBarCaptions(a.buttons(), bar->page()));
}

void ShellApp::EditButton(int number) {
  AutomationSubsystem& a = root_->automation();
  auto* editor = LazySecondaryWindow<ButtonEditorWindow>(*form_, "TButtonEditor", [this, &a](ButtonEditorWindow* w) {
    connect(w, &ButtonEditorWindow::saveRequested, this, [this, &a](int n, const ButtonDef& def) {
      a.buttons().Set(n, def);
      a.SaveButtons();
      ShowButtonBar();
    });
  });
  editor->Load(number, a.buttons().Get(number));
  editor->open();
}

void ShellApp::BindAutomation() {
  TForm1& form = *form_;
  AutomationSubsystem& a = root_->automation();
  CommandRegistry& c = root_->commands();
  using Call = const CommandCall&;
  connect(&a, &AutomationSubsystem::statusText, &form,
          [&form](const std::string& text, StatusTone tone) { form.SetStatusText(text, tone); });
  connect(&a, &AutomationSubsystem::message, &form, [&form](const std::string& text) { form.ShowMessage(text); });
  a.SetOpener([](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(FromCp1252(path))); });

  // Buttons: a button's command goes into the input box at the caret, and
  // with CR the Send action runs as if the user pressed it.
  c.Add({"programmable button", [this, &a](Call call) {
           const int number = std::atoi(call.args.c_str());
           if (number < ButtonStore::kFirst || number > ButtonStore::kLast || !form_->Richedit2) return;
           const ButtonDef def = a.buttons().Get(number);
           form_->Richedit2->insertPlainText(FromCp1252(def.command));
           if (def.cr) form_->SendButton->click();
         }});
  c.Add({"view buttons", [this](Call) {
           ShowButtonBar();
           form_->ButtonBar->show();
         }});
  c.Add({"import buttons", [this, &a](Call) {
           form_->ShowMessage(kImportNotice);
           auto* dialog = new QFileDialog(form_.get(), QStringLiteral("Yahelite Button Import"), QString(),
                                          QStringLiteral("Yahelite Config Files (yahelite*.ini)"));
           dialog->setObjectName(QStringLiteral("ButtonImportDialog"));
           dialog->setOption(QFileDialog::DontUseNativeDialog);
           dialog->setFileMode(QFileDialog::ExistingFile);
           dialog->setAttribute(Qt::WA_DeleteOnClose);
           connect(dialog, &QFileDialog::fileSelected, this, [this, &a](const QString& file) {
             a.ImportButtons(ToCp1252(file));
             ShowButtonBar();
           });
           dialog->open();
         }});

  // Emotes.
  c.Add({"emotes", [this, &a](Call) {
           auto* w = LazySecondaryWindow<EmotesWindow>(*form_, "TEmotes", [this, &a](EmotesWindow* win) {
             CommandRegistry& reg = root_->commands();
             connect(win, &EmotesWindow::emoteChosen, this,
                     [&reg](const std::string& e) { reg.Run("emote", CommandCall{e}); });
             connect(win, &EmotesWindow::userChosen, this, [&reg](const std::string& e, const std::string& user) {
               reg.Run("emote at", CommandCall{user + "\t" + e});
             });
             connect(win, &EmotesWindow::emotesEdited, this,
                     [&a](const std::vector<std::string>& list) { a.emotes() = list; });
             connect(win, &EmotesWindow::ignoreEmotesEdited, this,
                     [this](const std::string& ig, bool ig_on, const std::string& unig, bool unig_on) {
                       settings_.ignoreEmoteText = ig;
                       settings_.ignoreEmoteOn = ig_on;
                       settings_.unignoreEmoteText = unig;
                       settings_.unignoreEmoteOn = unig_on;
                       hub_.Changed(SettingsGroup::kFilters);
                     });
             connect(win, &EmotesWindow::activated, this,
                     [this, win] { win->SetUsers(root_->room().session().MainListNames()); });
           });
           w->SetEmotes(a.emotes());
           w->SetIgnoreEmotes(settings_.ignoreEmoteText, settings_.ignoreEmoteOn, settings_.unignoreEmoteText,
                              settings_.unignoreEmoteOn);
           Raise(w);
         }});

  // The chat spy: the window shows while "Chat Spy Eye" is ticked.
  auto spy_window = [this, &a]() {
    return LazySecondaryWindow<ChatSpyWindow>(*form_, "TChatSpy", [this, &a](ChatSpyWindow* w) {
      connect(w, &ChatSpyWindow::userTicked, this, [&a](const std::string& id, bool on) { a.spy().SetTicked(id, on); });
      connect(w, &ChatSpyWindow::allFriendsChanged, this, [&a](bool on) { a.SetSpyAllFriends(on); });
      connect(w, &ChatSpyWindow::cleared, this, [&a] { a.spy().ClearLog(); });
      connect(w, &ChatSpyWindow::saveRequested, this, [this](const std::string& text) {
        auto* dialog = new QFileDialog(form_.get(), QStringLiteral("Save Chat"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QFileDialog::fileSelected, this, [this, text](const QString& file) {
          if (!WriteFileAtomic(ToCp1252(file), text)) form_->ShowMessage("The chat could not be saved.");
        });
        dialog->open();
      });
    });
  };
  connect(&a, &AutomationSubsystem::spyLine, this, [this, spy_window](const SpyLine& line) {
    spy_window()->AppendLine(line, RgbNumber(static_cast<std::uint32_t>(settings_.alertIdColour)));
  });
  // The list is refilled once per turn of the event loop, and only while
  // the window shows, so a burst of joins does not rebuild it per join.
  auto* spy_refill = new QTimer(&form);
  spy_refill->setSingleShot(true);
  spy_refill->setInterval(0);
  connect(spy_refill, &QTimer::timeout, this, [&a, spy_window] {
    ChatSpyWindow* w = spy_window();
    if (w->isVisible()) w->SetUsers(a.spy().Users());
  });
  connect(&a, &AutomationSubsystem::spyUsersChanged, spy_refill, qOverload<>(&QTimer::start));
  c.Add({"chat spy eye", [&a, spy_window](Call call) {
           a.SetSpyOn(call.checked);
           ChatSpyWindow* w = spy_window();
           if (!call.checked) {
             w->hide();
             return;
           }
           w->SetUsers(a.spy().Users());
           Raise(w);
         }});

  // Custom messages and the quick-room keys.
  c.Add({"custom messages setup", [this](Call) {
           auto* w = qobject_cast<TextFieldsWindow*>(form_->SecondaryWindow("TCustomMessages"));
           if (!w) {
             w = new TextFieldsWindow("Ai Custom Message Setup.",
                                      {"First /budlist text:", "Second /budlist text:", "First /byebuds text:",
                                       "Second /byebuds text:", "User Greet Message:"},
                                      form_.get());
             w->setObjectName(QStringLiteral("TCustomMessages"));
             form_->AddSecondaryWindow("TCustomMessages", w);
             connect(w, &TextFieldsWindow::closedWithTexts, this, [this](const std::vector<std::string>& texts) {
               for (std::size_t i = 0; i < settings_.greetParts.size() && i < texts.size(); ++i)
                 settings_.greetParts[i] = texts[i];
             });
           }
           w->SetTexts({settings_.greetParts.begin(), settings_.greetParts.end()});
           Raise(w);
         }});
  c.Add({"quick room hotkeys", [this](Call) {
           auto* w = qobject_cast<TextFieldsWindow*>(form_->SecondaryWindow("THotKeyOptions"));
           if (!w) {
             w = new TextFieldsWindow("HotKey Options", {"F6", "F7", "F8", "F9"}, form_.get());
             w->setObjectName(QStringLiteral("THotKeyOptions"));
             form_->AddSecondaryWindow("THotKeyOptions", w);
             connect(w, &TextFieldsWindow::closedWithTexts, this, [this](const std::vector<std::string>& texts) {
               for (std::size_t i = 0; i < lists_.quickRooms.size() && i < texts.size(); ++i)
                 lists_.quickRooms[i] = texts[i];
               if (settings_.hotKeysEnabled) RegisterRoomHotKeys(true);
             });
           }
           w->SetTexts({lists_.quickRooms.begin(), lists_.quickRooms.end()});
           Raise(w);
         }});

  // The ticker: "Winamp Monitor" scrolls the player's text, "Zorbit
  // Monitor" the status line; ticking one unticks the other. There is no
  // portable way to find another program's window in front, so the strip
  // scrolls while none of the client's windows is active and stays where
  // it was put (the top right of the screen).
  auto* ticker = new TickerState(&form);
  ticker->timer.setInterval(250);
  connect(&ticker->timer, &QTimer::timeout, this, [this, &a, ticker] {
    if (!ticker->window) return;
    if (ticker->winamp) {
      // Asked on a worker: a player that is slow to answer never freezes
      // the windows; the strip shows the latest answer meanwhile.
      a.AskWinampNow([guard = QPointer<TickerState>(ticker)](const std::string& text) {
        if (guard) guard->player = text;
      });
    }
    const std::string text = ticker->winamp ? ticker->player : form_->StatusText() + " ";
    if (text != ticker->last) ticker->window->ShowText(text);
    if (!QApplication::activeWindow() && text.size() > 1) ticker->window->Rotate();
    ticker->last = text;
  });
  auto monitor = [this, ticker](bool winamp, bool on) {
    if (QAction* other = form_->MenuAction("Toys/Fun stuff", winamp ? "Zorbit Monitor" : "Winamp Monitor"); other && on)
      other->setChecked(false);
    if (!on) {
      if (ticker->winamp == winamp) {
        ticker->timer.stop();
        if (ticker->window) ticker->window->hide();
      }
      return;
    }
    if (!ticker->window) {
      ticker->window = new TickerWindow(form_.get());
      if (QScreen* screen = QGuiApplication::primaryScreen())
        ticker->window->move(screen->availableGeometry().right() - kTickerMaxWidth, screen->availableGeometry().top());
    }
    ticker->winamp = winamp;
    ticker->last.clear();
    ticker->window->show();
    ticker->timer.start();
  };
  c.Add({"winamp monitor", [monitor](Call call) { monitor(true, call.checked); }});
  c.Add({"zorbit monitor", [monitor](Call call) { monitor(false, call.checked); }});
}

}  // namespace zorbit
