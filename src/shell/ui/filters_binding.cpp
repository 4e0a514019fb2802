// The protection filters bound to the main window and their windows: the
// status bar and its filter log, "Users Ignored", "Never Ignore", the merge
// window of the ignore-list imports, "Who Said Your Name?", the ignore
// items of the user menus, the alert beep and flash, the anti-boot preset.
// The windows only show the filters' lists; every change goes through the
// filters subsystem.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <set>

#include "filters/ui/filter_log_window.h"
#include "filters/ui/ignore_list_window.h"
#include "filters/ui/ignore_merge_window.h"
#include "filters/ui/name_alert_window.h"
#include "filters/ui/never_ignore_window.h"
#include "platform/cp1252.h"
#include "platform/file_case.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_popup_menu.h"
#include "presence/ui/user_stats_window.h"
#include "shell/root/client_root.h"
#include "shell/ui/options_window.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/sound_player.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/tform1.h"

namespace zorbit {
namespace {

// Double-clicking the status bar shows the filter log.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) run_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> run_;
};

std::vector<std::string> ListOf(const SortedList& list) { return list.lines(); }

std::vector<NameAlertEntry> EntriesOf(const NameAlerts& alerts) {
  std::vector<NameAlertEntry> out;
  out.reserve(alerts.entries().size());
  for (const NameAlert& a : alerts.entries()) out.push_back({a.label, a.id, a.plain});
  return out;
}

}  // namespace

void ShellApp::BindFilters() {
  TForm1& form = *form_;
  FiltersSubsystem& filters = root_->filters();
  auto show = [](QWidget* w) {
    w->show();
    w->raise();
  };

  // Status bar and filter log. A flood reports thousands of lines a second:
  // the log window is refreshed once per turn of the event loop, and only
  // while it is shown.
  // The status bar shows the latest report; a flood's thousands of reports
  // a second reach it once per turn of the event loop.
  struct PendingStatus {
    std::string text;
    StatusTone tone = StatusTone::kAlert;
    bool posted = false;
  };
  connect(&filters, &FiltersSubsystem::statusText, &form,
          [&form, pending = std::make_shared<PendingStatus>()](const std::string& text, StatusTone tone) {
            pending->text = text;
            pending->tone = tone;
            if (pending->posted) return;
            pending->posted = true;
            QTimer::singleShot(0, &form, [&form, pending] {
              pending->posted = false;
              form.SetStatusText(pending->text, pending->tone);
            });
          });
  auto log_window = [this, &filters] {
    return LazySecondaryWindow<FilterLogWindow>(*form_, "TForm40", [this, &filters](FilterLogWindow* log) {
      connect(log, &FilterLogWindow::showToRoomRequested, this,
              [this](const std::string& line) { root_->composer().Post(line); });
      connect(log, &FilterLogWindow::ignoreRequested, this,
              [&filters](const std::string& id) { filters.IgnoreUser(id, false, false, true); });
    });
  };
  auto show_log = [log_window, &filters, show] {
    FilterLogWindow* log = log_window();
    log->SetLines(filters.filterLog().lines());
    show(log);
  };
  connect(&filters, &FiltersSubsystem::filterLogChanged, this,
          [this, &filters, pending = std::make_shared<bool>(false)] {
            auto* log = qobject_cast<FilterLogWindow*>(form_->SecondaryWindow("TForm40"));
            if (!log || !log->isVisible() || *pending) return;
            *pending = true;
            QTimer::singleShot(0, log, [log, &filters, pending] {
              *pending = false;
              log->SetLines(filters.filterLog().lines());
            });
          });
  form.Panel10->installEventFilter(new DoubleClickFilter(form.Panel10, show_log));

  // The ignore lists.
  auto ignored_window = [this, &filters] {
    return LazySecondaryWindow<IgnoreListWindow>(*form_, "TForm11", [this, &filters](IgnoreListWindow* w) {
      connect(w, &IgnoreListWindow::unignoreRequested, this,
              [&filters](const std::string& id) { filters.UnignoreUser(id); });
    });
  };
  connect(&filters, &FiltersSubsystem::ignoreListChanged, this, [this] {
    if (auto* w = qobject_cast<IgnoreListWindow*>(form_->SecondaryWindow("TForm11")))
      w->SetIds(ListOf(lists_.ignored));
  });
  auto never_window = [this, &filters] {
    return LazySecondaryWindow<NeverIgnoreWindow>(*form_, "TForm45", [this, &filters](NeverIgnoreWindow* w) {
      connect(w, &NeverIgnoreWindow::addRequested, this,
              [&filters](const std::string& id) { filters.AddNeverIgnore(id); });
      connect(w, &NeverIgnoreWindow::deleteRequested, this,
              [&filters](const std::string& id) { filters.RemoveNeverIgnore(id); });
    });
  };
  connect(&filters, &FiltersSubsystem::neverIgnoreListChanged, this, [this] {
    if (auto* w = qobject_cast<NeverIgnoreWindow*>(form_->SecondaryWindow("TForm45")))
      w->SetIds(lists_.neverIgnore.lines());
  });
  auto merge_window = [this, &filters] {
    return LazySecondaryWindow<IgnoreMergeWindow>(*form_, "TForm34", [this, &filters](IgnoreMergeWindow* merge) {
      connect(merge, &IgnoreMergeWindow::mergeRequested, this, [this, merge, &filters] {
        form_->ShowMessage(filters.MergeImported(merge->Ids()));
        merge->close();
      });
    });
  };

  // Name alerts: the window pops up after the chosen number of mentions;
  // closing it empties the list.
  auto alerts_window = [this, &filters] {
    return LazySecondaryWindow<NameAlertWindow>(*form_, "TForm25", [this, &filters](NameAlertWindow* w) {
      connect(w, &NameAlertWindow::closed, this, [&filters, w] {
        filters.ClearNameAlerts();
        w->SetEntries({});
      });
    });
  };
  connect(&filters, &FiltersSubsystem::nameAlertsChanged, this, [this, &filters] {
    auto* w = qobject_cast<NameAlertWindow*>(form_->SecondaryWindow("TForm25"));
    if (w && w->isVisible()) w->SetEntries(EntriesOf(filters.nameAlerts()));
  });
  connect(&filters, &FiltersSubsystem::nameAlertPopup, this, [alerts_window, &filters, show] {
    NameAlertWindow* w = alerts_window();
    w->SetEntries(EntriesOf(filters.nameAlerts()));
    show(w);
  });
  connect(&filters, &FiltersSubsystem::beep, this, [] { QApplication::beep(); });
  connect(&filters, &FiltersSubsystem::flashWindow, this, [this] {
    if (form_ && form_->isMinimized()) QApplication::alert(form_.get(), 1000);
  });
  connect(&filters, &FiltersSubsystem::playSound, this, [](const std::string& path) { zorbit::PlaySound(path); });

  // "UserStats" rows follow the users' counts, once per turn of the event
  // loop and only while the window is shown.
  connect(&filters, &FiltersSubsystem::userStatsChanged, this,
          [this, pending = std::make_shared<std::set<std::string>>()](const std::string& name) {
            auto* stats = qobject_cast<UserStatsWindow*>(form_->SecondaryWindow("TForm31"));
            if (!stats || !stats->isVisible()) return;
            const bool posted = !pending->empty();
            pending->insert(name);
            if (posted) return;
            QTimer::singleShot(0, stats, [this, stats, pending] {
              for (const std::string& n : *pending) {
                if (const TUserData2* user = root_->room().session().users().Find(n)) stats->SetRow(*user);
              }
              pending->clear();
            });
          });

  // The anti-boot preset closes the options window and logs in again.
  connect(&filters, &FiltersSubsystem::antiBootApplied, this, [this] {
    if (options_) options_->hide();
    if (root_) root_->login().PressLogin();
  });

  // The ignore items of the user menus.
  connect(form.UserListPanel, &UserListPanel::userMenuAction, this,
          [this, &filters](UserMenuAction action, const QList<QByteArray>& raw) {
            std::vector<std::string> names;
            for (const QByteArray& n : raw) names.emplace_back(n.constData(), static_cast<std::size_t>(n.size()));
            if (names.empty()) return;
            switch (action) {
              case UserMenuAction::kIgnoreUser:
                filters.IgnoreUser(names.front(), false, false, true);
                break;
              case UserMenuAction::kIgnoreHighlighted:
                for (auto it = names.rbegin(); it != names.rend(); ++it) filters.IgnoreUser(*it, false, false, true);
                break;
              case UserMenuAction::kNeverIgnore:
                if (form_ && form_->AskYesNo("You sure you want to add " + names.front() +
                                             " to the never ignore list?"))
                  filters.AddNeverIgnore(names.front());
                break;
              default: break;
            }
          });

  // The windows and imports of the menus.
  CommandRegistry& c = root_->commands();
  c.Add({"users ignored", [this, ignored_window, show](const CommandCall&) {
           IgnoreListWindow* w = ignored_window();
           w->SetIds(ListOf(lists_.ignored));
           show(w);
         }});
  c.Add({"never ignore list", [this, never_window, show](const CommandCall&) {
           NeverIgnoreWindow* w = never_window();
           w->SetIds(lists_.neverIgnore.lines());
           show(w);
         }});
  c.Add({"who said your name", [alerts_window, &filters, show](const CommandCall&) {
           NameAlertWindow* w = alerts_window();
           w->SetEntries(EntriesOf(filters.nameAlerts()));
           show(w);
         }});
  c.Add({"filter log", [show_log](const CommandCall&) { show_log(); }});
  auto open_merge = [this, merge_window, show](const IgnoreImport& import) {
    form_->ShowMessage(import.message);
    if (!import.found) return;
    IgnoreMergeWindow* merge = merge_window();
    merge->SetTitle(import.title);
    merge->SetIds(import.ids);
    show(merge);
  };
  c.Add({"import yahelite ignore list", [this, &filters, open_merge](const CommandCall&) {
           const QString path = QFileDialog::getOpenFileName(form_.get(), QString(), QString(),
                                                             QStringLiteral("Yahelite Config Files (yahelite*.ini)"));
           if (path.isEmpty()) return;
           open_merge(filters.ImportYahElite(QFile::encodeName(path).toStdString()));
         }});
  c.Add({"import cheeta ignore list", [this, &filters, open_merge](const CommandCall&) {
           IgnoreImport import = filters.ImportCheeta({});
           if (!import.found) {
             // Not where that client installs it: let the user point at it.
             form_->ShowMessage(import.message);
             const QString path = QFileDialog::getOpenFileName(form_.get(), QString(), QString(),
                                                               QStringLiteral("cignore.dat (cignore.dat)"));
             if (path.isEmpty()) return;
             import = filters.ImportCheeta(QFile::encodeName(path).toStdString());
           }
           open_merge(import);
         }});
}

}  // namespace zorbit
