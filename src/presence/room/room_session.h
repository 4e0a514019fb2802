#pragma once
// The room session: what the client knows about the room it is in and the
// users in it, and how room events change that. Handlers take one whole
// received packet (header included), so the dispatch tables point at them
// directly; requests build their packet for the active mode and send it.
// Everything runs on the user-interface thread.
//
// Screen output goes through RoomView, packets through RoomSender, and steps
// that belong to other subsystems through RoomHooks.
#include <QObject>
#include <QTimer>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "presence/room/room_hooks.h"
#include "presence/room/room_options.h"
#include "presence/room/room_sender.h"
#include "presence/room/room_state.h"
#include "presence/room/room_view.h"
#include "presence/room/user_table.h"
#include "state/lists_model.h"

namespace zorbit {

// Which of a user's stored effect tags a clone takes when both exist.
enum class CloneOrder { kAltFirst, kFadeFirst };

// What the user list draws for one name.
struct UserListItemInfo {
  std::string genderClass;  // GenderClass of the user's attributes
  bool buddy = false;
  bool inVoice = false;
  bool saidMyName = false;
};

class RoomSession : public QObject {
  Q_OBJECT

 public:
  // `lists` gives the ignore list, the friends aliases, the recent rooms and
  // the login dialog's rooms; all must outlive the session.
  RoomSession(RoomView& view, RoomSender& sender, ListsModel& lists, QObject* parent = nullptr);
  ~RoomSession() override;

  // nullptr restores the do-nothing hooks.
  void SetHooks(RoomHooks* hooks);
  void SetOptions(const RoomOptions& options) { options_ = options; }
  // The session switches "Room Enter Message" off itself (see
  // HandleUserJoined); the options window reads it back from here.
  const RoomOptions& options() const { return options_; }

  RoomState& state() { return state_; }
  const RoomState& state() const { return state_; }
  UserTable& users() { return users_; }
  const UserTable& users() const { return users_; }

  std::string OwnId() const;
  // The room really entered (the own record's room).
  const std::string& OwnRoom() const { return own_room_; }

  // --- requests --------------------------------------------------------
  // Builds the join request, sends it and records it: knock target, status
  // "Entered Chat Room..", recent rooms, InRoom. Returns the packet sent.
  std::string RequestJoinRoom(std::string_view room);
  // Asks to be taken to the room where `user` is. Returns the packet sent.
  std::string RequestGotoUser(std::string_view user);
  // A room creation request was sent: the room goes first in the recent
  // rooms and the client counts as in a room (the status waits for the
  // room-entered reply).
  void RecordCreatedRoom(std::string_view room);

  // --- packet handlers (one whole packet each) --------------------------
  void HandleYmsgGotoReply(const std::string& packet);    // YMSG/DHTML 151
  void HandleYmsgRoom(const std::string& packet);         // YMSG/DHTML 152
  void HandleYmsgUserLeft(const std::string& packet);     // YMSG/DHTML 155
  void HandleYchtLoggedIn(const std::string& packet);     // YCHT 1
  void HandleYchtRoom(const std::string& packet);         // YCHT 17
  void HandleYchtUserLeft(const std::string& packet);     // YCHT 18
  void HandleCrvnRoomEntered(const std::string& packet);  // CRVN 49 ('1')
  void HandleCrvnUserJoined(const std::string& packet);   // CRVN 50 ('2')
  void HandleCrvnUserLeft(const std::string& packet);     // CRVN 51 ('3')

  // --- events ----------------------------------------------------------
  // One room-entered reply, whatever the protocol.
  struct RoomEntry {
    std::string room;
    std::string line;   // the "You are now in: " line
    std::string topic;  // empty: none
  };
  // The steps of entering a room common to all protocols; add_occupants
  // fills the lists at the second step.
  void HandleRoomJoined(const RoomEntry& entry, const std::function<void()>& add_occupants);
  void HandleUserJoined(std::string_view room, std::string_view name);
  void HandleUserLeft(std::string_view name);
  void ShowUserJoined(std::string_view name);
  void ShowUserLeft(std::string_view name);
  // "Nick Name: ..." line of a user's record (creates the record).
  std::string UserInfoText(std::string_view name);
  // A filtered event: status bar (alert colour) and filter log.
  void ReportFiltered(const std::string& text);

  // --- user lists ------------------------------------------------------
  bool InMainList(std::string_view name) const;
  bool InIgnoredList(std::string_view name) const;
  bool IsIgnored(std::string_view name) const;
  UserListItemInfo ItemInfo(std::string_view name) const;
  // The names of the main list, the first of the list first.
  std::vector<std::string> MainListNames() const;
  int IgnoredListSize() const { return static_cast<int>(ignored_list_.size()); }
  std::vector<std::string> IgnoredListNames() const { return {ignored_list_.begin(), ignored_list_.end()}; }
  // A chat line's sender who is in neither list is added to the right one
  // (a user the server never announced). Returns true when added.
  bool AddLineSender(std::string_view name);
  // A user just ignored moves from the main list to the ignored list; one
  // unignored moves back. Each returns true when the user moved.
  bool MoveToIgnoredList(std::string_view name);
  bool MoveToMainList(std::string_view name);

  // --- knocking --------------------------------------------------------
  // Starts the knock timer (accepted offer, or "/knock"): attempts from 0,
  // interval from the knocking speed option.
  void StartKnock();
  void StopKnock();
  bool Knocking() const { return knock_timer_.isActive(); }
  int KnockInterval() const { return knock_timer_.interval(); }
  // One tick of the knock timer.
  void KnockTick();

  // --- following -------------------------------------------------------
  void FollowUser(std::string_view user);   // "Follow User"
  void FollowUserOff();                     // "Follow User Off"
  void SetFollowAnyLeaver(bool on);         // "Follow any user who leaves."

  // --- user list actions -------------------------------------------------
  // Double click: nothing for the own id; otherwise voice is told about the
  // user's source and the user is ignored.
  void UserDoubleClicked(std::string_view name);
  // "Clone Users Fade": the user's alt tag, else fade tag, becomes the own
  // outgoing effect; "Clone Users Fade/Alt" takes the fade tag first. False
  // when the user has neither.
  bool CloneUsersFade(std::string_view name, CloneOrder order = CloneOrder::kAltFirst);
  bool HasEffectTag(std::string_view name) const;

  // The one-second timer: advances RoomSeconds.
  void TickSecond() { ++state_.RoomSeconds; }

 private:
  struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using NameSet = std::set<std::string, CaseLess>;


  // Adds one occupant of a room list: spy list, then the user list unless
  // blank or already listed. Returns true when it was added.
  bool AddOccupant(std::string_view name);
  void AddToList(UserListId list, const std::string& name);
  bool RemoveFromList(UserListId list, std::string_view name);
  void ShowCount(const char* prefix);

  void ParseUserList(std::string_view payload);
  void HandleRefusal(std::string_view code);
  void OfferKnock();
  // Runs the enter command and posts its text (YCHT enter, own entry).
  void PostEnterCommand(bool apply_transforms);
  bool CloneBlocked(const std::string& previous, const std::string& name, const char* what);
  bool HideEnterLeave(std::string_view name) const;
  void RecordRecentRoom(const std::string& room);

  RoomView& view_;
  RoomSender& sender_;
  ListsModel& lists_;
  RoomHooks default_hooks_;
  RoomHooks* hooks_ = &default_hooks_;
  RoomOptions options_;
  RoomState state_;
  UserTable users_;
  std::string own_room_;
  NameSet main_list_;
  NameSet ignored_list_;
  QTimer knock_timer_;
};

// A name as the client keeps it: at most the 255 characters a record holds.
std::string_view CutName(std::string_view name);
// True when the text holds nothing but blanks.
bool IsBlank(std::string_view text);
std::string TrimText(std::string_view text);

}  // namespace zorbit
