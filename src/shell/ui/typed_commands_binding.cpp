// The typed "/" commands that work on the main window: its dialogs, its
// status line and input box, its counters, the program's end. The rest are
// registered by the subsystems (commands/subsystem/commands_subsystem.h).
#include <QDesktopServices>
#include <QInputDialog>
#include <QTimer>
#include <QUrl>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/escape_codes.h"
#include "commands/command_registry.h"
#include "commands/command_texts.h"
#include "platform/cp1252.h"
#include "shell/root/client_root.h"
#include "shell/settings_hub.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/save_chat_text.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/small_windows.h"
#include "shell/ui/tform1.h"

namespace zorbit {

void ShellApp::BindTypedCommands() {
  CommandRegistry& c = root_->commands();
  using Call = const CommandCall&;
  root_->interpreter().SetPrompts(CommandPrompts{
      .text = [this](const std::string& caption, const std::string& prompt) -> std::optional<std::string> {
        bool ok = false;
        const QString answer = QInputDialog::getText(form_.get(), FromCp1252(caption), FromCp1252(prompt),
                                                     QLineEdit::Normal, QString(), &ok);
        if (!ok) return std::nullopt;
        return ToCp1252(answer);
      },
      .yesNo = [this](const std::string& question) { return form_ && form_->AskYesNo(question); },
  });

  const auto clear_filtered = [this] {
    root_->filters().ClearFilterLog();
    if (form_) form_->SetStatusText("", StatusTone::kNormal);
  };
  c.Add({"/clear", [this, clear_filtered](Call) {
           root_->display().display().ClearChatText();
           if (form_) form_->Richedit2->clear();
           clear_filtered();
         }});
  c.Add({"/wipe", [clear_filtered](Call) { clear_filtered(); }});
  c.Add({"/blocked", [this](Call) { if (form_) root_->composer().Post(form_->StatusText()); },
         CommandOutput::kPosted});
  c.Add({"/runtime", [this](Call) {
           root_->composer().Post(ProductBanner() + " Has been running for: " + FormatDuration(clock_.run_seconds));
         }, CommandOutput::kPosted});
  c.Add({"/zorbittime", [this](Call) {
           root_->composer().Post("Zorbit's Global Uptime has been " + FormatDuration(clock_.total_seconds));
         }, CommandOutput::kPosted});
  c.Add({"/save", [this](Call) {
           if (form_) OpenSaveChatTextDialog(form_.get(), root_->display().display(), *form_, "ChatLog.txt");
         }});
  c.Add({"/log", [this](Call call) {
           if (!form_) return;
           form_->ShowWindow("TForm23");
           LogUser(call.args);
         }});
  // A program, document or address, opened as the desktop opens it.
  c.Add({"/cmd", [](Call call) {
           if (!call.args.empty()) QDesktopServices::openUrl(QUrl::fromUserInput(FromCp1252(call.args)));
         }});
  c.Add({"/exit", [this](Call) { if (form_) form_->close(); }});
  // The main window goes see-through for a moment.
  c.Add({"/drunk", [this](Call) {
           if (!form_) return;
           SetAlphaBlend(form_.get(), hub_.settings().alphaBlend);
           QTimer::singleShot(100, form_.get(), [this] { SetAlphaBlend(form_.get(), 255); });
         }});
  c.Add({"/dictadd", [this](Call call) { if (form_) form_->Richedit2->Dictionary().Add(call.args); }});
}

}  // namespace zorbit
