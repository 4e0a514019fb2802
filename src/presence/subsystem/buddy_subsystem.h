#pragma once
// The buddy list and presence as a subsystem of the running client: fills
// the dispatcher slots of presence (services 1 and DHTML 150, after the
// login's own handling of the first service 1), offline (2), the buddy list
// (85), buddy requests (YMSG 15), the added and removed replies (131, 132)
// and the CRVN buddy actions (39); answers the buddy test; runs the web
// edits as worker jobs, the local edits, group IMs (a copy of the list,
// 400 ms between two messages, on a timer), "Goto Buddy", custom names, the
// away state and its emotes. Windows bind to its signals
// (shell/ui/buddy_binding.cpp).
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/status_tone.h"
#include "platform/worker_jobs.h"
#include "presence/buddies/away_state.h"
#include "presence/buddies/buddy_session.h"
#include "presence/buddies/buddy_web_edit.h"
#include "presence/buddies/group_message.h"

namespace zorbit {

class ChatDisplayPort;
class CommandRegistry;
class ConnectionManager;
class Dispatcher;
class PmPort;
class RoomPort;
class SettingsHub;

class BuddySubsystem : public QObject, private BuddyPorts {
  Q_OBJECT
 public:
  // `display` is the main chat display's port (the emote's local line).
  BuddySubsystem(SettingsHub& hub, ConnectionManager& connections, RoomPort& room, PmPort& pms,
                 ChatDisplayPort& display, QObject* parent = nullptr);
  ~BuddySubsystem() override;

  // Call after the login subsystem's Install: the first service 1 (and
  // DHTML service 30) still completes the login first.
  void Install(Dispatcher& dispatcher);
  // "add buddy", "delete buddy" (an argument adds or deletes it at once,
  // none asks), "all friends list", "view online friends", "away settings".
  void RegisterCommands(CommandRegistry& commands);
  void SetWebServer(BuddyWebServer server) { web_ = std::move(server); }
  // The gap between two messages of a group IM (400 ms).
  void SetGroupGapMs(int ms) { group_timer_.setInterval(ms); }
  // The user's font size (the composer's), for the emote's local line.
  void SetFontSizeQuery(std::function<int()> size) { font_size_ = std::move(size); }
  void Close();

  BuddySession& session() { return *session_; }
  bool IsBuddy(const std::string& id) const { return session_->IsBuddy(id); }
  const SortedList& friends() const { return session_->friends(); }
  const OnlineBuddies& online() const { return session_->online(); }
  bool away() const { return away_.away(); }

  // --- edits -------------------------------------------------------------
  // The web edits ("Online Friends" pop-up): a request to the web
  // configuration server with the login cookie; the list changes when it
  // answers 200.
  void WebAdd(const std::string& id);
  void WebRemove(const std::string& id);
  bool WebEditsRunning() const { return !web_jobs_.Idle(); }
  // Messenger "Add Buddy", the user menus' "Add As Buddy": the local list,
  // and the "Request Sent For ..." line.
  void AddFromMenu(const std::string& id);
  // Messenger "Delete Buddy", the user menus' "Remove Buddy".
  void RemoveFromMenu(const std::string& id);
  // "All Friends.." pop-up "Add Buddy" and "Remove Buddy".
  void AllFriendsAdd(const std::string& id);
  void AllFriendsRemove(const std::string& id);
  // "Dump Friends List": the list's lines to `path`. False when writing failed.
  bool DumpFriends(const std::string& path) const;
  // A buddy request's answer (from the prompt).
  void AnswerRequest(const std::string& requester, bool accept);

  // --- the rest ----------------------------------------------------------
  // "Group IM/PM" / "IM/PM all users on list": `ids` is copied.
  void StartGroupMessage(std::vector<std::string> ids, const std::string& text);
  bool GroupMessageRunning() const { return group_timer_.isActive(); }
  void GotoBuddy(const std::string& id);
  void AssignCustomName(const std::string& id, const std::string& alias);
  // The away choice box.
  void ChooseAway(const std::string& choice);
  // Enter in the input box (the composer's hook).
  void ReturnFromAway();
  // An emote line in the current room, and locally.
  void PostEmote(const std::string& text);

 signals:
  void statusText(const std::string& text, zorbit::StatusTone tone);
  void chatLine(const std::string& text);
  void onlineChanged();
  void friendsChanged();
  // The first queued request is the one to ask about (none: close the prompt).
  void requestsChanged();
  void addBuddyAsked();
  void deleteBuddyAsked();
  void allFriendsWanted();
  void onlineFriendsWanted();
  void awaySettingsWanted();

 private:
  struct WebEdit {
    bool add = true;
    std::string id;
  };
  void ApplySettings();
  void OnWebEditDone(const WebEdit& edit, const HttpFetchResult& result);
  void SendNextGroupMessage();

  // BuddyPorts.
  PacketContext Context() override;
  void SendPacket(const std::string& packet) override;
  void ShowAlertStatus(const std::string& text) override { emit statusText(text, StatusTone::kAlert); }
  void ChatLine(const std::string& text) override { emit chatLine(text); }
  void OnlineChanged() override { emit onlineChanged(); }
  void FriendsChanged() override { emit friendsChanged(); }
  void RequestsChanged() override { emit requestsChanged(); }
  bool AutoRejectAddBuddy() override { return auto_reject_; }
  bool LocalFriendsFileExists() override;
  void LoadLocalFriendsFile(SortedList& friends) override;
  void SaveLocalFriendsFile(const SortedList& friends) override;

  SettingsHub& hub_;
  ConnectionManager& connections_;
  RoomPort& room_;
  PmPort& pms_;
  ChatDisplayPort& display_;
  std::unique_ptr<BuddySession> session_;
  AwayState away_;
  BuddyWebServer web_;
  WorkerJobs web_jobs_{2};
  GroupMessage group_;
  QTimer group_timer_;
  std::function<int()> font_size_;
  bool auto_reject_ = false;
  bool closed_ = false;
};

}  // namespace zorbit
