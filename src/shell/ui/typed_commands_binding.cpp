// The typed "/" commands that work on the main window: its dialogs, its
// status line and input box, its counters, the program's end. The rest are
// registered by the subsystems (commands/subsystem/commands_subsystem.h).
#include <QColor>
#include <QDesktopServices>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/escape_codes.h"
#include "commands/command_texts.h"
#include "platform/cp1252.h"
#include "shell/root/client_root.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/platform_window.h"
#include "shell/ui/save_chat_text.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/small_windows.h"
#include "shell/ui/tform1.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

// "/egg2" and "/egg3": a small banner over the main window that slides
// from side to side, and one that cycles its colour; either toggles its own
// animation, and the banner shows while one runs.
class EggBanner : public QLabel {
 public:
  explicit EggBanner(QWidget* owner) : QLabel(QStringLiteral(" Zorbit "), owner) {
    setObjectName(QStringLiteral("EggBanner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("font: bold 16pt; background: transparent;"));
    adjustSize();
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
  }
  void Toggle(bool slide) {
    (slide ? slide_ : cycle_) = !(slide ? slide_ : cycle_);
    setVisible(slide_ || cycle_);
    if (isVisible()) {
      raise();
      timer_.start();
    } else {
      timer_.stop();
    }
  }

 private:
  void Step() {
    ++tick_;
    if (slide_) {
      const int span = std::max(1, parentWidget()->width() - width());
      const int at = tick_ * 4 % (2 * span);
      move(at < span ? at : 2 * span - at, 40);
    }
    if (cycle_) setStyleSheet(QStringLiteral("font: bold 16pt; background: transparent; color: %1;")
                                  .arg(QColor::fromHsv(tick_ * 7 % 360, 255, 220).name()));
  }
  QTimer timer_;
  bool slide_ = false;
  bool cycle_ = false;
  int tick_ = 0;
};

}  // namespace

void ShellApp::BindTypedCommands() {
  CommandRegistry& c = root_->commands();
  using Call = const CommandCall&;
  root_->interpreter().SetPrompts(CommandPrompts{
      .text = [this](const std::string& caption, const std::string& prompt) {
        return AskLine(form_.get(), caption, prompt);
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
  const auto egg = [this](bool slide) {
    return [this, slide](Call) {
      if (!form_) return;
      // Found by name: the banner is a plain QLabel to Qt's meta-objects.
      auto* banner = dynamic_cast<EggBanner*>(form_->findChild<QLabel*>(QStringLiteral("EggBanner")));
      if (!banner) banner = new EggBanner(form_.get());
      banner->Toggle(slide);
    };
  };
  c.Add({"/egg2", egg(true)});
  c.Add({"/egg3", egg(false)});
  c.Add({"/dictadd", [this](Call call) { if (form_) form_->Richedit2->Dictionary().Add(call.args); }});
}

}  // namespace zorbit
