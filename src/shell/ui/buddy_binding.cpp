// The buddy list bound to its windows: "Online Friends" (TForm12), "All
// Friends.." (TForm27), "Away/IM/PM Settings" (TForm28), the buddy request
// prompt (one at a time, never modal, so dispatch goes on underneath), the
// Messenger menu's prompts and the buddy items of the user menus. The
// windows show the buddy subsystem's lists and pass the user's choices on.
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <unordered_set>

#include "platform/cp1252.h"
#include "platform/plain_text_widgets.h"
#include "presence/buddies/buddy_texts.h"
#include "presence/ui/buddy_windows.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_popup_menu.h"
#include "shell/root/client_root.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/binding_helpers.h"
#include "shell/ui/tform1.h"

namespace zorbit {
namespace {

// Ids are folded with FoldBuddyId so membership is tested on the folded form, and ids that fold
// alike collapse to one entry.
std::unordered_set<std::string> OnlineSet(const OnlineBuddies& online) {
  std::unordered_set<std::string> set;
  for (const std::string& id : online.ids()) set.insert(FoldBuddyId(id));
  return set;
}

}  // namespace

// Keeps at most one prompt open, always for the front of the pending queue. It runs again on every
// requestsChanged.
void ShellApp::ShowBuddyRequest() {
  BuddySubsystem& buddies = root_->buddies();
  const auto& pending = buddies.session().pendingRequests();
  // With nothing pending, any prompt still open is closed.
  if (pending.empty()) {
    if (buddy_prompt_) buddy_prompt_->close();
    return;
  }
  // Copied because the finished handler below keeps it after this call returns and after the queue
  // may have changed.
  const std::string requester = pending.front();
  // The requester is kept as a byte property on the box. A repeated signal with the same front
  // leaves the open box alone instead of reopening it.
  if (buddy_prompt_ && buddy_prompt_->property("requester").toByteArray() ==
                           QByteArray(requester.data(), static_cast<qsizetype>(requester.size()))) {
    return;  // already asking about this one
  }
  // The old box is disconnected from this object before closing, so its finished handler never
  // answers the request it was asking about.
  if (buddy_prompt_) {
    buddy_prompt_->disconnect(this);
    buddy_prompt_->close();
  }
  auto* box = NewPlainMessageBox(QMessageBox::Question, QStringLiteral("Confirm"),
                                 FromCp1252(buddy_text::RequestQuestion(requester)),
                                 QMessageBox::Yes | QMessageBox::No, form_.get());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->setProperty("requester", QByteArray(requester.data(), static_cast<qsizetype>(requester.size())));
  // Any close other than the Yes button, including closing the window, counts as a refusal.
  connect(box, &QMessageBox::finished, this, [this, box, requester, &buddies](int) {
    const bool yes = box->clickedButton() == box->button(QMessageBox::Yes);
    // Cleared before answering, so a ShowBuddyRequest reached from AnswerRequest treats this box
    // as gone instead of closing it again.
    buddy_prompt_ = nullptr;
    buddies.AnswerRequest(requester, yes);  // the next one comes up through requestsChanged
  });
  buddy_prompt_ = box;
  box->show();
}

void ShellApp::BindBuddies() {
  TForm1& form = *form_;
  BuddySubsystem& buddies = root_->buddies();
  connect(&buddies, &BuddySubsystem::statusText, &form,
          [&form](const std::string& text, StatusTone tone) { form.SetStatusText(text, tone); });
  connect(&buddies, &BuddySubsystem::requestsChanged, this, &ShellApp::ShowBuddyRequest);

  // "Online Friends".
  auto online_window = [this, &buddies] {
    // The window is made and connected on first use only; later calls return the existing one.
    return LazySecondaryWindow<OnlineFriendsWindow>(*form_, "TForm12", [this, &buddies](OnlineFriendsWindow* w) {
      connect(&w->List(), &BuddyListView::itemChosen, this, [this, w, &buddies](int item, const std::string& id) {
        switch (item) {
          case OnlineFriendsWindow::kInstantMessage:
            // An IM needs a selected id. A cancelled prompt still sends, with an empty text.
            if (!id.empty()) root_->pms().QuickIm(id, Ask(w, "IM: " + id, "Message To User " + id), true);
            break;
          case OnlineFriendsWindow::kGroupIm:
            // The group message goes to every id in the list, not just the selected one.
            buddies.StartGroupMessage(w->List().Ids(), Ask(w, buddy_text::kGroupCaption, buddy_text::kGroupPrompt));
            break;
          case OnlineFriendsWindow::kGotoBuddy: buddies.GotoBuddy(id); break;
          case OnlineFriendsWindow::kAddBuddy:
            buddies.WebAdd(Ask(w, buddy_text::kAddCaption, buddy_text::kIdPrompt));
            break;
          case OnlineFriendsWindow::kRemoveBuddy:
            if (!id.empty()) buddies.WebRemove(id);
            break;
          default: break;
        }
      });
    });
  };
  // "All Friends..".
  auto all_window = [this, &buddies] {
    return LazySecondaryWindow<AllFriendsWindow>(*form_, "TForm27", [this, &buddies](AllFriendsWindow* w) {
      connect(&w->List(), &BuddyListView::itemChosen, this, [w, &buddies](int item, const std::string& id) {
        switch (item) {
          case AllFriendsWindow::kAddBuddy:
            buddies.AllFriendsAdd(Ask(w, buddy_text::kAllFriendsAddCaption, buddy_text::kAllFriendsAddPrompt));
            break;
          case AllFriendsWindow::kRemoveBuddy:
            if (!id.empty()) buddies.AllFriendsRemove(id);
            break;
          case AllFriendsWindow::kImAll:
            buddies.StartGroupMessage(w->List().Ids(), Ask(w, buddy_text::kGroupCaption, buddy_text::kGroupPrompt));
            break;
          case AllFriendsWindow::kDumpList: {
            // The dialog belongs to the window and deletes itself on close. Its handler's context
            // is the window, so the handler is dropped if the window goes first.
            auto* dialog = new QFileDialog(w, QString(), QString(), QStringLiteral("Text files (*.txt)"));
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(dialog, &QFileDialog::fileSelected, w, [&buddies](const QString& path) {
              buddies.DumpFriends(path.toStdString());
            });
            dialog->open();
            break;
          }
          default: break;  // "IM/PM User" has no action
        }
      });
    });
  };
  // The refills only touch windows that already exist, shown or not; they never create one.
  auto refill_online = [this, &buddies] {
    if (auto* w = qobject_cast<OnlineFriendsWindow*>(form_->SecondaryWindow("TForm12")))
      w->List().SetIds(buddies.online().ids());
  };
  auto refill_all = [this, &buddies] {
    if (auto* w = qobject_cast<AllFriendsWindow*>(form_->SecondaryWindow("TForm27"))) {
      // The folded online set is passed alongside the friends' lines so the list can be matched
      // against who is online.
      const auto online = OnlineSet(buddies.online());
      w->List().SetIds(buddies.friends().lines(), &online);
    }
  };
  connect(&buddies, &BuddySubsystem::onlineFriendsWanted, this, [online_window, refill_online] {
    OnlineFriendsWindow* w = online_window();
    refill_online();
    Raise(w);
  });
  connect(&buddies, &BuddySubsystem::allFriendsWanted, this, [all_window, refill_all] {
    AllFriendsWindow* w = all_window();
    refill_all();
    Raise(w);
  });
  // A presence flood refills the windows once per turn of the event loop.
  auto coalesced = [this](std::function<void()> refill) {
    // Each wrapper owns its own flag. The first signal posts a zero-delay single shot and later
    // ones in the same turn return, so 50 onlineChanged signals in one burst give one refill.
    return [this, refill, posted = std::make_shared<bool>(false)] {
      if (*posted) return;
      *posted = true;
      QTimer::singleShot(0, this, [refill, posted] {
        *posted = false;
        refill();
      });
    };
  };
  // Presence changes refill both windows, because the All Friends list uses the online set too.
  connect(&buddies, &BuddySubsystem::onlineChanged, this, coalesced([refill_online, refill_all] {
            refill_online();
            refill_all();
          }));
  // This wrapper has its own flag, so a presence burst and a friends burst in the same turn each
  // refill All Friends once.
  connect(&buddies, &BuddySubsystem::friendsChanged, this, coalesced(refill_all));

  // "Away/IM/PM Settings": opens and closes with its menu entry; its texts
  // are stored when it closes.
  connect(&buddies, &BuddySubsystem::awaySettingsWanted, this, [this, &buddies] {
    auto* w = LazySecondaryWindow<AwaySettingsWindow>(*form_, "TForm28", [this, &buddies](AwaySettingsWindow* away) {
      // "Custom Away" posts the text typed in the window now.
      connect(away, &AwaySettingsWindow::awayChosen, this, [this, away, &buddies](const std::string& choice) {
        // The typed text is stored before ChooseAway, so the choice uses it without waiting for
        // the window to close.
        hub().settings().customAway = away->GetValues().customAway;
        buddies.ChooseAway(choice);
      });
      connect(away, &AwaySettingsWindow::closed, this, [this, away] {
        const AwaySettingsWindow::Values v = away->GetValues();
        SettingsModel& s = hub().settings();
        s.customAway = v.customAway;
        s.enterRoomMessage = v.enterMessage;
        s.enterMessageOn = v.enterOn;
        s.leaveRoomMessage = v.leaveMessage;
        s.leaveMessageOn = v.leaveOn;
        s.startCommand = v.enterCommand;
        s.commandOnEnterOn = v.enterCommandOn;
        hub().Changed(SettingsGroup::kRoom);
      });
    });
    // A second request toggles the window shut, and its closed handler then stores the values.
    if (w->isVisible()) {
      w->close();
      return;
    }
    // Values are reloaded from the settings on every opening.
    const SettingsModel& s = hub().settings();
    w->SetValues({s.customAway, s.enterRoomMessage, s.enterMessageOn, s.leaveRoomMessage, s.leaveMessageOn,
                  s.startCommand, s.commandOnEnterOn});
    Raise(w);
  });

  // The Messenger menu's prompts.
  connect(&buddies, &BuddySubsystem::addBuddyAsked, this, [this, &buddies] {
    // A cancelled prompt passes an empty id on.
    buddies.AddFromMenu(Ask(form_.get(), buddy_text::kAddCaption, buddy_text::kIdPrompt));
  });
  connect(&buddies, &BuddySubsystem::deleteBuddyAsked, this, [this, &buddies] {
    buddies.RemoveFromMenu(Ask(form_.get(), buddy_text::kDeleteCaption, buddy_text::kIdPrompt));
  });

  // The user menus (the list's and the chat display's).
  connect(form.UserListPanel, &UserListPanel::userMenuAction, this,
          [this, &buddies](UserMenuAction action, const QList<QByteArray>& raw) {
            // Only the first id of the selection is used.
            if (raw.isEmpty()) return;
            const std::string id(raw.front().constData(), static_cast<std::size_t>(raw.front().size()));
            switch (action) {
              case UserMenuAction::kAddBuddy: buddies.AddFromMenu(id); break;
              case UserMenuAction::kRemoveBuddy: buddies.RemoveFromMenu(id); break;
              case UserMenuAction::kCustomName:
                // The caption names the id being renamed; a cancelled prompt assigns an empty
                // name.
                buddies.AssignCustomName(id, Ask(form_.get(), buddy_text::CustomNameCaption(id),
                                                 buddy_text::kCustomNamePrompt));
                break;
              default: break;
            }
          });
}

}  // namespace zorbit
