// Private messages bound to their windows: a PM window (TForm4) per
// registry slot of the PM subsystem, made when the first PM of a partner
// arrives and only hidden when closed; the quick IM and broadcast dialogs
// of the user menus. The windows show lines and pass the user's actions on;
// the rules live in the PM subsystem.
#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLocale>

#include "chat_text/ui/chat_display_mouse.h"
#include "filters/word_filters.h"
#include "platform/cp1252.h"
#include "presence/pm/pm_rules.h"
#include "presence/ui/pm_window.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_popup_menu.h"
#include "shell/root/client_root.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/sound_player.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/tform1.h"

namespace zorbit {
namespace {

// Formats the current date and time in the default locale's short form; a PM window shows it when
// the PM subsystem asks for a time stamp.
QString NowText() { return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat); }

}  // namespace

// Returns the PM window of registry slot `id`, making and wiring a new one when the slot has no
// entry or its stored pointer is null. Later calls for the same id get the same window, so the
// signal connections below are made once per window.
TForm4* ShellApp::PmWindow(quint32 id) {
  auto it = pm_windows_.find(id);
  if (it != pm_windows_.end() && it->second) return it->second;
  // The window is a child of the main form, so Qt deletes it with the form.
  auto* window = new TForm4(form_.get());
  window->SetSwearFilter([](std::string_view text) { return SwearFilterPm(text); });
  window->SetSmileys(&root_->smileys().store());
  PmSubsystem& pms = root_->pms();
  FiltersSubsystem& filters = root_->filters();
  // The lambdas hold the PM and filters subsystems by reference, so those must outlive every PM
  // window. Each connection has `this` as its context and is dropped when the shell object goes.
  connect(window, &TForm4::sendRequested, this,
          [&pms](const std::string& to, const std::string& from, const std::string& text) { pms.SendPm(to, from, text); });
  connect(window, &TForm4::ignoreRequested, this,
          [&filters](const std::string& id) { filters.IgnoreUser(id, false, false, true); });
  connect(window, &TForm4::pmIgnoreRequested, this, [this, &pms](const std::string& partner) {
    if (form_) form_->SetStatusText(pms.PmIgnore(partner), StatusTone::kNormal);
  });
  connect(window, &TForm4::redirectRequested, this, [this](const std::string& id, const std::string& last) {
    root_->composer().Post(RedirectLine(id, last));
  });
  connect(window, &TForm4::viewProfileRequested, this,
          [this](const std::string& partner) { root_->web().FetchProfile(partner, 0); });
  connect(window, &TForm4::urlClicked, this, [this](const std::string& url) {
    if (display_mouse_) display_mouse_->ShowUrlSelector(url);
  });
  // Closing only tells the PM subsystem which slot closed; the window stays in pm_windows_ and is
  // reused by the next PmWindow(id).
  connect(window, &TForm4::closed, this, [&pms, id] { pms.WindowClosed(id); });
  pm_windows_[id] = window;
  return window;
}

void ShellApp::BindPms() {
  PmSubsystem& pms = root_->pms();
  connect(&pms, &PmSubsystem::statusText, form_.get(),
          [this](const std::string& text, StatusTone tone) { form_->SetStatusText(text, tone); });
  connect(&pms, &PmSubsystem::playSound, this, [](const std::string& path) { zorbit::PlaySound(path); });
  // A window opened again, new or reused, is retitled for the sender and gets its ids and line
  // limit set afresh from the current settings. The fourth argument is ignored.
  connect(&pms, &PmSubsystem::windowOpened, this,
          [this](quint32 id, const std::string& sender, const std::string& own, bool) {
            TForm4* w = PmWindow(id);
            w->setWindowTitle(FromCp1252("PM - " + sender));
            w->SetIds(sender, own);
            w->SetLineLimit(settings_.EffectiveChatBuffer());
          });
  connect(&pms, &PmSubsystem::windowTime, this,
          [this](quint32 id, bool now) { PmWindow(id)->SetTime(now ? NowText() : QString()); });
  connect(&pms, &PmSubsystem::windowLine, this,
          [this](quint32 id, const std::string& sender, const std::string& text, bool clear_first) {
            // Each incoming line makes the window visible, clears it first when asked, decodes
            // with the display's current options and the swear-filter setting, and then asks the
            // platform to draw attention to the window.
            TForm4* w = PmWindow(id);
            if (clear_first) w->ClearDisplay();
            w->show();
            w->ShowLine(sender, text, root_->display().CurrentDecodeOptions(), settings_.swearFilter);
            QApplication::alert(w);
          });

  // The user menus' "Instant Message " and "IM Broadcast to room".
  connect(form_->UserListPanel, &UserListPanel::userMenuAction, this,
          [this, &pms](UserMenuAction action, const QList<QByteArray>& raw) {
            // Only the first raw entry is used, copied byte for byte as the user id; with an empty
            // list the IM action does nothing.
            if (action == UserMenuAction::kInstantMessage && !raw.isEmpty()) {
              const std::string id(raw.front().constData(), static_cast<std::size_t>(raw.front().size()));
              // Whatever Ask returns goes to QuickIm unchanged; the PM subsystem decides what an
              // empty answer means.
              pms.QuickIm(id, Ask(form_.get(), "IM: " + id, "Message To User " + id));
            } else if (action == UserMenuAction::kImBroadcast) {
              pms.Broadcast(Ask(form_.get(), "IM Room Broadcast", "Enter Message For Broadcast"));
            }
          });
}

}  // namespace zorbit
