// The main menu commands the shell carries out itself.
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

#include "platform/richedit/tmy_rich_edit.h"
#include "chat_text/composer_ui/input_rich_edit.h"
#include "shell/root/client_root.h"
#include "shell/app/cpu_estimate.h"
#include "shell/app/shell_texts.h"
#include "shell/ui/find_window.h"
#include "shell/ui/lock_window.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/save_chat_text.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/small_windows.h"
#include "shell/ui/tform1.h"

namespace zorbit {
namespace {

// "Copy" and "Select All" act on the input box when it has the focus, on
// the chat display otherwise.
QTextEdit* EditMenuTarget(const TForm1& form) {
  // The input box is chosen only when it exists and holds the focus; any other focus, including
  // none, falls back to the chat display.
  if (form.Richedit2 && form.focusWidget() == form.Richedit2) return form.Richedit2;
  return form.Richedit1;
}

// The find window over the display, made on first use.
FindWindow* FindWindowOf(TForm1& form, ChatDisplay& display) {
  // findChild searches the main window's children recursively, so the first FindWindow made here
  // is found again on every later "find". Parenting the new one to the form is what makes that
  // lookup succeed and ties its life to the main window.
  if (auto* find = form.findChild<FindWindow*>()) return find;
  return new FindWindow(*form.Richedit1, display, &form);
}

}  // namespace

// The text goes to the desktop's handler as QUrl parses it; the display mouse turns scheme-less
// addresses into web addresses before calling this, but menu addresses go as they are.
void ShellApp::OpenUrl(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

// Does nothing until both the main window and the lock window from CreateSecondaryWindows exist.
// The main window stays disabled until the lock window's unlocked signal enables it again.
void ShellApp::ShowLock() {
  if (!lock_ || !form_) return;
  form_->setEnabled(false);
  lock_->setWindowModality(Qt::ApplicationModal);
  lock_->show();
  lock_->raise();
  lock_->activateWindow();
}

// Setting and command are independent, so one entry may do both. A "chooses" entry stores its
// fixed chosen_value whatever the tick says, and a plain one stores the tick. Only the entry's own
// group is reported to the hub.
void ShellApp::RunMenuEntry(const MenuEntry& entry, bool checked) {
  if (entry.setting) {
    settings_.*entry.setting = entry.chooses ? entry.chosen_value : checked;
    hub_.Changed(entry.group);
    // The pair's other item changes its tick too.
    if (entry.chooses && form_) form_->SyncMenuChecks(settings_);
  }
  // Before StartSession makes root_, the command part is dropped while the setting is still
  // stored. A scheme index goes as decimal text, e.g. 3 becomes "3", which the "colour scheme"
  // handler parses back.
  if (entry.command && root_) {
    CommandCall call;
    call.checked = checked;
    if (entry.scheme >= 0) call.args = std::to_string(entry.scheme);
    root_->commands().Run(entry.command, call);
  }
}

// Runs with empty arguments; does nothing before StartSession has made root_.
void ShellApp::RunCommand(const std::string& command, bool checked) {
  if (!root_) return;
  CommandCall call;
  call.checked = checked;
  root_->commands().Run(command, call);
}

// The commands the shell carries out itself: its windows, the edit menu,
// the toys. The subsystems register their own when they are installed.
void ShellApp::RegisterShellCommands() {
  // StartSession makes root_ just before calling this. Most handlers below dereference form_ and
  // root_ without checks, so they expect both to live as long as the registry.
  CommandRegistry& c = root_->commands();
  using Call = const CommandCall&;
  // Each handler keeps the class name and looks the window up when run, among the secondary
  // windows registered under their class names.
  auto window = [this](const char* window_class) {
    return [this, window_class](Call) {
      if (form_) form_->ShowWindow(window_class);
    };
  };
  auto open = [this](const char* url) { return [this, url](Call) { OpenUrl(url); }; };
  // The line function is called each time the command runs, so the posted text is made fresh on
  // every use.
  auto post = [this](std::string (*line)()) {
    return [this, line](Call) { root_->composer().Post(line()); };
  };
  c.Add({"save chat text", [this](Call) {
           if (form_) OpenSaveChatTextDialog(form_.get(), root_->display().display(), *form_);
         }});
  c.Add({"copy", [this](Call) { EditMenuTarget(*form_)->copy(); }});
  c.Add({"select all", [this](Call) { EditMenuTarget(*form_)->selectAll(); }});
  c.Add({"find", [this](Call) {
           FindWindow* find = FindWindowOf(*form_, root_->display().display());
           find->show();
           find->raise();
           find->activateWindow();
         }});
  c.Add({"user report", window("TForm31")});
  c.Add({"options", window("TForm10")});
  c.Add({"visible windows", window("TForm50")});
  c.Add({"credits", window("TForm6")});
  c.Add({"donate", window("TForm54")});
  c.Add({"techy stuff", window("TForm15")});
  // The list window gets the current URLs and keep count before it is shown; a window of another
  // type is shown without that refresh.
  c.Add({"urls", [this](Call) {
           if (auto* w = qobject_cast<UrlListForm*>(form_->SecondaryWindow("TForm5")))
             w->ShowUrls(lists_.urls, settings_.urlCount);
           form_->ShowWindow("TForm5");
         }});
  c.Add({"set event", [this](Call) {
           if (auto* w = qobject_cast<EventForm*>(form_->SecondaryWindow("TForm33")))
             w->ShowEvent(settings_.eventName, settings_.eventTime);
           form_->ShowWindow("TForm33");
         }});
  // "Request Echo Chat": while ticked, CRVN room messages ask for their echo.
  c.Add({"request echo chat", [this](Call call) { root_->composer().settings().requestEchoChat = call.checked; }});
  c.Add({"lockout", [this](Call) { ShowLock(); }});
  c.Add({"mail login", open(kMailUrl)});
  c.Add({"online help", open(kHelpSiteUrl)});
  // The user name is percent-encoded as UTF-8 and appended to the base address.
  c.Add({"edit nick", [this](Call) {
           OpenUrl(std::string(kEditNickUrl) +
                   QString::fromStdString(settings_.userName).toUtf8().toPercentEncoding().toStdString());
         }});
  c.Add({"exit", [this](Call) { form_->close(); }});
  // Changing window flags hides a shown Qt window, so it is shown again only when it was visible
  // before.
  c.Add({"stay on top", [this](Call call) {
           const bool visible = form_->isVisible();
           form_->setWindowFlag(Qt::WindowStaysOnTopHint, call.checked);
           if (visible) form_->show();
         }});
  // Empty or non-numeric arguments leave the scheme unchanged.
  c.Add({"colour scheme", [this](Call call) {
           bool ok = false;
           const int scheme = QString::fromStdString(call.args).toInt(&ok);
           if (ok) ChooseScheme(scheme);
         }});
  c.Add({"advertise zorbit", post(AdvertiseHomeLine), CommandOutput::kPosted});
  c.Add({"advertise zorbit help", post(AdvertiseHelpLine), CommandOutput::kPosted});
  c.Add({"time in chat", [this](Call) {
           if (time_keeper_) time_keeper_->setVisible(!time_keeper_->isVisible());
         }});
  c.Add({"release memory", [](Call) { TrimMemory(); }});
  c.Add({"cpu speed", [this](Call) { form_->ShowMessage(CpuSpeedText(EstimateCpuMhz())); }});
  c.Add({"view test button", [this](Call call) { form_->TestButton->setVisible(call.checked); }});
  c.Add({"about", [this](Call) { form_->ShowMessage(AboutText()); }});
}

}  // namespace zorbit
