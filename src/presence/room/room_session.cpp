/*
 * Keeps the client's picture of the room it is in: two case-insensitive name lists (main and
 * ignored) mirrored into RoomView, a user record table, the options and the RoomState counters.
 * Requests build a packet from the sender's current context and send it; the room-entered, join
 * and leave events then reshape the lists, the table and the screen in a fixed order, calling
 * RoomHooks wherever another subsystem decides. Knocking is a QTimer that repeats the join request
 * until OwnRoom matches the knock target.
 */
#include "presence/room/room_session.h"

#include <algorithm>

#include "platform/file_case.h"

namespace zorbit {

// Keeps only the first kUserFieldMax characters, so every list check and record lookup uses the
// same cut form of a name; shorter names pass unchanged.
std::string_view CutName(std::string_view name) { return name.substr(0, kUserFieldMax); }

// Every byte at or below the space character counts as blank, control characters included, and an
// empty text is blank because all_of over nothing is true.
bool IsBlank(std::string_view text) {
  // The unsigned cast keeps bytes of 0x80 and above from comparing as negative, so non-ASCII
  // characters never count as blank.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Transparent comparator: lookups can take a string_view without building a string, and names that
// differ only in letter case are one set entry.
bool RoomSession::CaseLess::operator()(std::string_view a, std::string_view b) const {
  return CompareIgnoreCase(a, b) < 0;
}

RoomSession::RoomSession(RoomView& view, RoomSender& sender, ListsModel& lists, QObject* parent)
    : QObject(parent), view_(view), sender_(sender), lists_(lists) {
  // Passes the address, so the table reads the friends aliases as they stand later rather than a
  // snapshot.
  users_.SetAliasLines(&lists_.friendsAlias);
  // A record may be evicted when its user is in neither list (and is not
  // the own user).
  users_.SetPresenceTest([this](std::string_view name) {
    return main_list_.count(name) != 0 || ignored_list_.count(name) != 0 ||
           EqualsIgnoreCase(name, OwnId());
  });
  // Uses the options in place at construction; StartKnock reads the knocking speed again each time
  // knocking starts.
  knock_timer_.setInterval(options_.knockSpeedMs);
  connect(&knock_timer_, &QTimer::timeout, this, &RoomSession::KnockTick);
}

RoomSession::~RoomSession() = default;

// hooks_ is never null, so later calls need no check.
void RoomSession::SetHooks(RoomHooks* hooks) { hooks_ = hooks ? hooks : &default_hooks_; }

// Read from the sender each call, so it follows a change of mode or login.
std::string RoomSession::OwnId() const { return sender_.Context().own_id; }

// --- requests ----------------------------------------------------------

void RoomSession::RecordRecentRoom(const std::string& room) {
  // A join without a room name is no room to come back to.
  if (IsBlank(room)) return;
  auto& rooms = lists_.recentRooms;
  // Drops every case-insensitive copy before putting the room first: joining "music" with
  // {"Lobby", "Music"} gives {"music", "Lobby"}.
  rooms.erase(std::remove_if(rooms.begin(), rooms.end(),
                             [&](const std::string& r) { return EqualsIgnoreCase(r, room); }),
              rooms.end());
  rooms.insert(rooms.begin(), room);
}

std::string RoomSession::RequestJoinRoom(std::string_view room) {
  // The target is taken only when no knock runs, so the repeated joins of KnockTick never replace
  // the room being knocked on; it is stored trimmed.
  if (!room.empty() && !Knocking()) state_.KnockTarget = TrimText(room);
  const std::string packet = BuildJoinRoom(sender_.Context(), room);
  sender_.SendPacket(packet);
  view_.SetStatusText("Entered Chat Room..", StatusTone::kNormal);
  RecordRecentRoom(std::string(room));
  // Counts as in a room as soon as the request is sent, before any reply.
  state_.InRoom = true;
  return packet;
}

void RoomSession::RecordCreatedRoom(std::string_view room) {
  RecordRecentRoom(std::string(room));
  state_.InRoom = true;
}

std::string RoomSession::RequestGotoUser(std::string_view user) {
  const std::string packet = BuildGotoUser(sender_.Context(), user);
  sender_.SendPacket(packet);
  return packet;
}

// --- user lists --------------------------------------------------------

bool RoomSession::InMainList(std::string_view name) const { return main_list_.count(name) != 0; }

bool RoomSession::InIgnoredList(std::string_view name) const {
  return ignored_list_.count(name) != 0;
}

bool RoomSession::IsIgnored(std::string_view name) const { return lists_.ignored.Contains(name); }

UserListItemInfo RoomSession::ItemInfo(std::string_view name) const {
  UserListItemInfo info;
  const std::string n(name);
  // Find does not create a record, so an unknown name gets an empty gender class and saidMyName
  // false; buddy and voice still come from the hooks.
  if (const TUserData2* rec = users_.Find(name)) {
    info.genderClass = GenderClass(rec->attributes);
    info.saidMyName = rec->saidMyName;
  }
  info.buddy = hooks_->IsBuddy(n);
  info.inVoice = hooks_->InVoice(n);
  return info;
}

std::vector<std::string> RoomSession::MainListNames() const {
  // The order is the set's case-insensitive sort order, not the order users arrived.
  return {main_list_.begin(), main_list_.end()};
}

bool RoomSession::AddLineSender(std::string_view raw) {
  const std::string name(CutName(raw));
  // Checked on the cut name, so a long name that matches a listed one once cut is not added twice.
  if (IsBlank(name) || InMainList(name) || InIgnoredList(name)) return false;
  AddToList(IsIgnored(name) ? UserListId::kIgnored : UserListId::kMain, name);
  users_.Record(name);
  ++state_.UserCount;
  ShowCount("Users: ");
  return true;
}

bool RoomSession::MoveToIgnoredList(std::string_view name) {
  // The own id is never moved to the ignored list, and nothing moves unless it was in the main
  // list.
  if (EqualsIgnoreCase(name, OwnId()) || !RemoveFromList(UserListId::kMain, name)) return false;
  AddToList(UserListId::kIgnored, std::string(name));
  return true;
}

bool RoomSession::MoveToMainList(std::string_view name) {
  if (!RemoveFromList(UserListId::kIgnored, name)) return false;
  AddToList(UserListId::kMain, std::string(name));
  return true;
}

void RoomSession::AddToList(UserListId list, const std::string& name) {
  (list == UserListId::kMain ? main_list_ : ignored_list_).insert(name);
  view_.UserListAdd(list, name);
}

bool RoomSession::RemoveFromList(UserListId list, std::string_view name) {
  NameSet& set = list == UserListId::kMain ? main_list_ : ignored_list_;
  const auto it = set.find(name);
  if (it == set.end()) return false;
  // Copied before erase: the view was given the stored spelling, which may differ in case from
  // `name`.
  const std::string listed = *it;
  set.erase(it);
  view_.UserListRemove(list, listed);
  return true;
}

void RoomSession::ShowCount(const char* prefix) {
  view_.UserListSetHeader(prefix + std::to_string(state_.UserCount));
}

bool RoomSession::AddOccupant(std::string_view raw) {
  const std::string name(CutName(raw));
  // The spy list hears every non-blank occupant, including names already listed; the count header
  // is not redrawn here.
  if (!IsBlank(name)) hooks_->SpyEyeAdd(name);
  if (IsBlank(name) || InMainList(name) || InIgnoredList(name)) return false;
  AddToList(IsIgnored(name) ? UserListId::kIgnored : UserListId::kMain, name);
  ++state_.UserCount;
  return true;
}

// --- entering a room ---------------------------------------------------

void RoomSession::HandleRoomJoined(const RoomEntry& entry,
                                   const std::function<void()>& add_occupants) {
  const std::string& room = entry.room;
  const std::string own = OwnId();
  // 1. Start from empty lists and an empty table. The own record is made
  // first so that a crowded room can never leave the own user untracked.
  view_.UserListClear();
  // Lists and table are emptied before the own record is made, so the occupants refill them from
  // nothing.
  main_list_.clear();
  ignored_list_.clear();
  users_.ClearUserTable();
  users_.UserIndex(own);
  state_.UserCount = 0;
  // Set before the occupants are added, so handlers running during add_occupants already see the
  // new room.
  own_room_ = room;
  state_.CurrentRoom = room;
  // 2. The occupants.
  if (add_occupants) add_occupants();
  // 3. The login dialog's rooms.
  auto& login_rooms = lists_.loginRooms;
  // The login rooms gain the room only when no case-insensitive match exists; the new one goes
  // first.
  if (std::none_of(login_rooms.begin(), login_rooms.end(),
                   [&](const std::string& r) { return EqualsIgnoreCase(r, room); }))
    login_rooms.insert(login_rooms.begin(), room);
  // 4., 5. Red bold "You are now in: " line.
  state_.RoomSeconds = 0;
  view_.ChatWrite(entry.line, ChatStyle{ChatColour::kRed, true, false});
  // 6. The knock has reached its room.
  if (!state_.KnockTarget.empty() && EqualsIgnoreCase(state_.KnockTarget, room)) StopKnock();
  // 7. Voice follows the user into the new room.
  if (hooks_->VoiceActive()) hooks_->RestartVoice(room);
  // 8. The room really entered.
  users_.Record(own).room = room;
  // 9. Per-room buffers and windows.
  hooks_->ClearRoomFilterBuffers();
  view_.SetLoginRoomBox(room);
  view_.UserStatsClear();
  // 10. Caption.
  view_.SetCaption("Zorbit - " + own + " You Are In: " + room);
  // 11. Topic.
  view_.ChatNewLine();
  if (!entry.topic.empty()) {
    view_.ChatWrite(entry.topic, ChatStyle{ChatColour::kBlack, true, false});
    view_.ChatNewLine();
  }
  view_.ChatScrollToEnd();
  // 12. "Exp Details".
  const PacketContext ctx = sender_.Context();
  view_.SetExpDetail("Yahoo! ID", own);
  view_.SetExpDetail("ConfRoom", room);
  view_.SetExpDetail("Key", ctx.session.bytes());
}

// --- joins and leaves --------------------------------------------------

void RoomSession::ReportFiltered(const std::string& text) {
  view_.SetStatusText(text, StatusTone::kAlert);
  hooks_->LogFiltered(text);
}

// Off means never blocked; otherwise only a similarity above the threshold blocks: with 80, a
// score of 80 passes and 81 blocks.
bool RoomSession::CloneBlocked(const std::string& previous, const std::string& name,
                               const char* what) {
  if (!options_.cloneEnterLeaveFilter) return false;
  const int percent = hooks_->NameSimilarity(previous, name);
  if (percent <= options_.cloneEnterLeavePercent) return false;
  const std::string text = " Clone Filter Enabled \"" + previous + "\" Matched Against \"" + name +
                           " " + std::to_string(percent) + "% Blocked Room " + what + " Message";
  view_.SetStatusText(text, StatusTone::kAlert);
  hooks_->LogFiltered(text);
  return true;
}

bool RoomSession::HideEnterLeave(std::string_view name) const {
  return options_.hideEnterOfIgnored && IsIgnored(name);
}

void RoomSession::PostEnterCommand(bool apply_transforms) {
  // The text of the start command is trimmed before anything else; an empty result posts nothing.
  std::string message = TrimText(hooks_->RunCommand(options_.startCommand));
  if (apply_transforms) message = hooks_->ApplyOutgoingTransforms(message);
  if (message.empty()) return;
  // Macros are expanded only under 600 characters, and the 400 check then measures the expanded
  // text: a 390-character message growing to 450 is posted plain.
  if (message.size() < 600) message = hooks_->ExpandMacros(message);
  hooks_->PostToRoom(message, message.size() >= 400 ? RoomPostStyle::kPlain : RoomPostStyle::kNormal);
}

void RoomSession::HandleUserJoined(std::string_view room_in, std::string_view name_in) {
  const std::string room(room_in);
  const std::string name(CutName(name_in));
  // 1. An event for another room than the one entered.
  if (!EqualsIgnoreCase(room, own_room_)) {
    // The record is freed but the lists and counts stay as they are.
    ReportFiltered("Rouge Enter Chat Packet " + room + ": " + name);
    users_.FreeUser(name);
    return;
  }
  // Ids name the same user whatever their letter case.
  const bool own = EqualsIgnoreCase(name, OwnId());
  if (!IsBlank(name)) {
    // 2.1 Own entry actions.
    if (options_.commandOnEnterOn) {
      // The enter command replaces the enter message: once commands on enter are on, the message
      // option is switched off in the stored options.
      options_.enterMessageOn = false;
      if (own) PostEnterCommand(true);
    }
    if (options_.enterMessageOn && own)
      hooks_->PostToRoom(options_.enterRoomMessage, RoomPostStyle::kNormal);
    // 2.2 Enter filters.
    bool blocked = hooks_->SmartEnterFilterBlocks(name);
    // The clone comparison runs only when the smart filter let the name through, so a blocked
    // entry is reported once.
    if (!blocked) blocked = CloneBlocked(state_.LastJoiner, name, "Enter");
    // 2.3 The enter line.
    if (options_.enterLeaveMessages && !blocked && !HideEnterLeave(name)) ShowUserJoined(name);
  }
  // 3. Already in the ignored list.
  if (InIgnoredList(name)) return;
  // 4. Into a list.
  if (!IsBlank(name) && !InMainList(name)) {
    // Ignore-list members go to the ignored list and do not trigger the friend-enters hook.
    const bool ignored = IsIgnored(name);
    AddToList(ignored ? UserListId::kIgnored : UserListId::kMain, name);
    hooks_->CloneScan(name);
    if (!ignored) hooks_->OnFriendEnters(name);
    ++state_.UserCount;
    ShowCount("Users: ");
    hooks_->AutoRetrieveProfile(name);
  }
  // 5.
  state_.LastJoiner = name;
}

void RoomSession::HandleUserLeft(std::string_view name_in) {
  const std::string name(CutName(name_in));
  // 1.
  hooks_->SpyEyeRemove(name);
  view_.UserStatsRemove(name);
  state_.RecentLeavers.Add(name);
  // 2. Leave filters.
  bool blocked = hooks_->SmartLeaveFilterBlocks(name);
  if (!blocked) blocked = CloneBlocked(state_.LastLeaver, name, "Leave");
  // 3.
  if (options_.enterLeaveMessages && !blocked && !HideEnterLeave(name)) ShowUserLeft(name);
  // 4. Following.
  if (state_.FollowOn && state_.FollowedUser == name) RequestGotoUser(name);
  if (state_.FollowAnyLeaver) RequestGotoUser(name);
  // 5. Out of the lists and the table.
  for (UserListId list : {UserListId::kIgnored, UserListId::kMain}) {
    // Each list the name is removed from lowers the count by one and redraws the header.
    if (RemoveFromList(list, name)) {
      users_.FreeUser(name);
      --state_.UserCount;
      ShowCount("Users: ");
    }
  }
  users_.FreeUser(name);
  // 6.
  view_.ChatScrollToEnd();
  state_.LastLeaver = name;
}

std::string RoomSession::UserInfoText(std::string_view name) {
  // Record creates the record when missing, so this text is never for a null record.
  const TUserData2& rec = users_.Record(name);
  std::string out;
  // Fields after the nick start with a space, so a record without a nick gives text beginning with
  // a space; the chat client and extended info are skipped when blank, the others only when empty.
  if (!rec.nick.empty()) out += "Nick Name: " + rec.nick.str();
  if (!rec.location.empty()) out += " Location: " + rec.location.str();
  if (!rec.age.empty()) out += " Age: " + rec.age.str();
  if (!rec.attributes.empty()) out += " Gender: " + GenderClass(rec.attributes);
  if (!IsBlank(rec.chatClient)) out += " Chat Client Detected: " + rec.chatClient.str();
  if (!IsBlank(rec.extendedInfo)) out += " Extended Info: " + rec.extendedInfo.str();
  return out;
}

void RoomSession::ShowUserJoined(std::string_view name_in) {
  const std::string name(name_in);
  view_.ChatWrite("User " + name + " Has Joined The Room...", {ChatColour::kBlue, false, true});
  view_.ChatWrite(UserInfoText(name), {ChatColour::kBlack, false, false});
  view_.ChatNewLine();
  view_.SetStatusText(name + ": Has Joined The Room...", StatusTone::kNormal);
  view_.ChatScrollToEnd();
}

void RoomSession::ShowUserLeft(std::string_view name_in) {
  const std::string name(name_in);
  view_.ChatWrite("User " + name + " Has Left The Room...", {ChatColour::kRed, false, false});
  view_.ChatNewLine();
  view_.SetStatusText(name + ": Has left The Room...", StatusTone::kNormal);
  view_.ChatScrollToEnd();
}

// --- knocking ----------------------------------------------------------

void RoomSession::StartKnock() {
  state_.KnockAttempts = 0;
  // Clamped to at least one millisecond, so a zero or negative knocking speed still gives a
  // positive interval.
  knock_timer_.setInterval(std::max(1, options_.knockSpeedMs));
  knock_timer_.start();
}

void RoomSession::StopKnock() {
  knock_timer_.stop();
  state_.KnockTarget.clear();
}

void RoomSession::KnockTick() {
  // Compared with the room really entered: CurrentRoom also follows refusals
  // and chat lines, and a refusal naming the full room must not end the knock.
  if (EqualsIgnoreCase(state_.KnockTarget, own_room_)) {
    StopKnock();
    return;
  }
  ++state_.KnockAttempts;
  // A copy, so the view handed to RequestJoinRoom and the status line do not depend on KnockTarget
  // staying unchanged during the send.
  const std::string target = state_.KnockTarget;
  RequestJoinRoom(target);
  view_.SetStatusText("Knocking.. Attempting to get into room: " + target +
                          " Attempt: " + std::to_string(state_.KnockAttempts),
                      StatusTone::kNormal);
}

void RoomSession::OfferKnock() {
  // No second offer while knocking, and none when automatic knocking is off.
  if (Knocking() || !options_.autoKnock) return;
  if (view_.AskYesNo("Would you like to \"Knock\" which will keep trying to get into the room? "
                     "(To turn it off, type in /knock)"))
    StartKnock();
}

// --- user list actions -------------------------------------------------

void RoomSession::UserDoubleClicked(std::string_view name) {
  // Empty names and the own id, in any letter case, do nothing.
  if (name.empty() || EqualsIgnoreCase(name, OwnId())) return;
  const std::string n(name);
  if (hooks_->VoiceActive()) hooks_->VoiceMute(n);
  hooks_->IgnoreUser(n);
}

bool RoomSession::HasEffectTag(std::string_view name) const {
  const TUserData2* rec = users_.Find(name);
  return rec && (!rec->altTag.empty() || !rec->fadeTag.empty());
}

bool RoomSession::CloneUsersFade(std::string_view name, CloneOrder order) {
  const TUserData2* rec = users_.Find(name);
  if (!rec || (rec->altTag.empty() && rec->fadeTag.empty())) return false;
  const std::string alt = rec->altTag.str();
  const std::string fade = rec->fadeTag.str();
  const bool alt_first = order == CloneOrder::kAltFirst;
  const std::string& first = alt_first ? alt : fade;
  // The preferred tag is used when set, else the other: with kAltFirst, an empty alt tag and a
  // fade tag "x" give "x".
  hooks_->UseOutgoingEffectTag(!first.empty() ? first : (alt_first ? fade : alt));
  return true;
}

// --- following ---------------------------------------------------------

void RoomSession::FollowUser(std::string_view user) {
  state_.FollowedUser = std::string(user);
  state_.FollowOn = true;
  hooks_->PostToRoom("Now Following User " + state_.FollowedUser + "!", RoomPostStyle::kRedPlain);
}

void RoomSession::FollowUserOff() {
  // Posted before clearing, so the message still names the user.
  hooks_->PostToRoom("No longer following user: " + state_.FollowedUser + "!",
                     RoomPostStyle::kRedPlain);
  state_.FollowedUser.clear();
  state_.FollowOn = false;
}

void RoomSession::SetFollowAnyLeaver(bool on) {
  state_.FollowAnyLeaver = on;
  view_.ShowMessage(on ? "Now following any and all users to leave the room to go to another room"
                       : "Following any and all users to leave the room off");
}

}  // namespace zorbit

#include "moc_room_session.cpp"
