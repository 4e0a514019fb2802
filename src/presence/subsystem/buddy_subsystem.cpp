/*
 * Connects the buddy session to the running client. The constructor builds a BuddySession that
 * talks back through this object's BuddyPorts overrides, and Install routes presence, offline,
 * list, request, add/remove and CRVN packets into it. Web edits run as worker jobs and change the
 * session only when the answer succeeds, while menu edits change it at once. Group messages share
 * one GroupMessage and a repeating timer that sends one PM per tick. Close sets closed_, which web
 * results, group sends, emotes and outgoing packets check; the destructor calls Close, which stops
 * the timer and cancels the jobs.
 */
#include "presence/subsystem/buddy_subsystem.h"

#include "chat_text/chat_display_port.h"
#include "platform/app_dir.h"
#include "platform/atomic_file.h"
#include "platform/file_case.h"
#include "platform/rgb.h"
#include "presence/buddies/buddy_packets.h"
#include "presence/buddies/buddy_texts.h"
#include "presence/buddies/custom_names.h"
#include "presence/pm/pm_port.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/dispatch/dispatcher.h"
#include "state/command_registry.h"
#include "state/list_files.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

// The default gap between two messages of a group IM; SetGroupGapMs can replace it.
constexpr int kGroupGapMs = 400;

}  // namespace

BuddySubsystem::BuddySubsystem(SettingsHub& hub, ConnectionManager& connections, RoomPort& room,
                               PmPort& pms, ChatDisplayPort& display, QObject* parent)
    : QObject(parent), hub_(hub), connections_(connections), room_(room), pms_(pms), display_(display) {
  // The cast hands the session this object's private BuddyPorts overrides; the session is also
  // given the hub's localFriends list.
  session_ = std::make_unique<BuddySession>(static_cast<BuddyPorts&>(*this), hub_.lists().localFriends);
  // The starting web server; SetWebServer can replace it later.
  web_ = LoadBuddyWebServer();
  group_timer_.setInterval(kGroupGapMs);
  // Each tick sends the next group message, and SendNextGroupMessage stops the timer itself when
  // the list runs out.
  connect(&group_timer_, &QTimer::timeout, this, &BuddySubsystem::SendNextGroupMessage);
  // auto_reject_ keeps its false default until the buddies settings group first changes, since
  // ApplySettings is not called here.
  hub_.Subscribe(this, SettingsGroup::kBuddies, [this] { ApplySettings(); });
}

BuddySubsystem::~BuddySubsystem() { Close(); }

void BuddySubsystem::Close() {
  // Set first so that the web edit results, group sends, emotes and packets that check it do
  // nothing from now on.
  closed_ = true;
  group_timer_.stop();
  web_jobs_.CancelAll();
}

void BuddySubsystem::ApplySettings() { auto_reject_ = hub_.settings().autoRejectAddBuddy; }

void BuddySubsystem::Install(Dispatcher& dispatcher) {
  using S = HandlerSlot;
  // The login's handlers of the packets that complete a login run first; a
  // login completed by them starts an empty OnlineBuddies.
  auto after_login = [this, &dispatcher](HandlerSlot slot, PacketHandler then) {
    // Takes the handler the login put in this slot, which may be empty, before the slot is
    // overwritten.
    PacketHandler login = dispatcher.Slot(slot);
    dispatcher.SetSlot(slot, [this, login = std::move(login), then = std::move(then)](std::string_view p) {
      // A login counts as completed when the connection's session turns from empty to non-empty
      // across the login's handler.
      const bool was_logged_in = !connections_.session().empty();
      if (login) login(p);
      // Example: before the first presence packet the session is empty; if the login handler sets
      // it, StartLogin runs once and the presence handler then reads the same packet, while a
      // packet that arrives already logged in skips StartLogin.
      if (!was_logged_in && !connections_.session().empty()) session_->StartLogin();
      if (then) then(p);
    });
  };
  // The packet that completes the login is also read as presence, after StartLogin, so its buddies
  // go into the newly started online set.
  after_login(S::kBuddiesOnlineLogin, [this](std::string_view p) { session_->HandlePresence(p, false); });
  // The web login slot needs only the login check, with nothing run after it.
  after_login(S::kWebLogin, nullptr);
  dispatcher.SetSlot(S::kBuddiesOnline, [this](std::string_view p) { session_->HandlePresence(p, false); });
  // Only the chat-side presence slot passes true to HandlePresence; the other presence slots pass
  // false.
  dispatcher.SetSlot(S::kChatBuddiesOnline, [this](std::string_view p) { session_->HandlePresence(p, true); });
  dispatcher.SetSlot(S::kBuddyOffline, [this](std::string_view p) { session_->HandleOffline(p); });
  dispatcher.SetSlot(S::kBuddyList, [this](std::string_view p) { session_->HandleBuddyList(p); });
  dispatcher.SetSlot(S::kBuddyRequestPrompt, [this](std::string_view p) { session_->HandleRequest(p); });
  dispatcher.SetSlot(S::kBuddyAdded, [this](std::string_view p) { session_->HandleAdded(p); });
  dispatcher.SetSlot(S::kBuddyRemoved, [this](std::string_view p) { session_->HandleRemoved(p); });
  dispatcher.SetSlot(S::kCrvnBuddyMessage, [this](std::string_view p) { session_->HandleCrvn(p); });
}

void BuddySubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"add buddy", [this](const CommandCall& c) {
                  if (c.args.empty()) {
                    emit addBuddyAsked();
                  } else {
                    AddFromMenu(c.args);
                  }
                }});
  commands.Add({"delete buddy", [this](const CommandCall& c) {
                  if (c.args.empty()) {
                    emit deleteBuddyAsked();
                  } else {
                    RemoveFromMenu(c.args);
                  }
                }});
  commands.Add({"all friends list", [this](const CommandCall&) { emit allFriendsWanted(); }});
  commands.Add({"view online friends", [this](const CommandCall&) { emit onlineFriendsWanted(); }});
  commands.Add({"away settings", [this](const CommandCall&) { emit awaySettingsWanted(); }});
}

// --- web edits ----------------------------------------------------------

void BuddySubsystem::WebAdd(const std::string& id) {
  // A name that CleanBuddyName rejects, or a closed subsystem, sends nothing; otherwise the
  // request line shows before the request goes out.
  const auto name = CleanBuddyName(id);
  if (closed_ || !name) return;
  emit chatLine(buddy_text::RequestSent(*name));
  // The edit is captured by value so the completion knows the cleaned name and the direction
  // without reading shared state.
  const WebEdit edit{true, *name};
  // The request carries the settings' login cookie; FetchHttp runs as the job and its result comes
  // back through OnWebEditDone.
  web_jobs_.Start(WebEditJob(web_, BuildWebAddRequest(web_, *name, hub_.settings().cookie)), &FetchHttp,
                  [this, edit](JobOutcome<HttpFetchResult> out) { OnWebEditDone(edit, out.result); });
}

void BuddySubsystem::WebRemove(const std::string& id) {
  const auto name = CleanBuddyName(id);
  if (closed_ || !name) return;
  // The removal line shows at once, before the server answers; the list itself changes only in
  // OnWebEditDone.
  emit chatLine(buddy_text::RemovedNow(*name));
  const WebEdit edit{false, *name};
  web_jobs_.Start(WebEditJob(web_, BuildWebRemoveRequest(web_, *name, hub_.settings().cookie)), &FetchHttp,
                  [this, edit](JobOutcome<HttpFetchResult> out) { OnWebEditDone(edit, out.result); });
}

// On the user-interface thread: an answer other than 200 (an error page, a
// time-out, a refused connection) changes and shows nothing more.
void BuddySubsystem::OnWebEditDone(const WebEdit& edit, const HttpFetchResult& result) {
  // closed_ is checked again because the subsystem may have closed while the request ran.
  if (closed_ || !WebEditSucceeded(result)) return;
  const std::string text = edit.add ? buddy_text::Added(edit.id) : buddy_text::Removed(edit.id);
  emit statusText(text, StatusTone::kNormal);
  emit chatLine(text);
  if (edit.add) {
    session_->AddFriend(edit.id);
  } else {
    session_->RemoveFriend(edit.id);
  }
}

// --- local edits --------------------------------------------------------

void BuddySubsystem::AddFromMenu(const std::string& id) {
  // Unlike the web add, the local list changes at once with no server round trip.
  const auto name = CleanBuddyName(id);
  if (!name) return;
  session_->AddFriend(*name);
  emit chatLine(buddy_text::RequestSent(*name));
}

void BuddySubsystem::RemoveFromMenu(const std::string& id) { session_->RemoveFriend(id); }

void BuddySubsystem::AllFriendsAdd(const std::string& id) { session_->AddFriend(id); }

void BuddySubsystem::AllFriendsRemove(const std::string& id) {
  const auto name = CleanBuddyName(id);
  if (!name) return;
  session_->RemoveFriend(*name);
  emit chatLine(buddy_text::RemovedNow(*name));
}

bool BuddySubsystem::DumpFriends(const std::string& path) const {
  // The friends lines are joined into one text and written by WriteFileAtomic, whose result is
  // returned.
  return WriteFileAtomic(path, JoinListLines(session_->friends().lines()));
}

void BuddySubsystem::AnswerRequest(const std::string& requester, bool accept) {
  if (!closed_) session_->AnswerRequest(requester, accept);
}

// --- group messages, goto, names, away ------------------------------------

void BuddySubsystem::StartGroupMessage(std::vector<std::string> ids, const std::string& text) {
  // An empty text or id list starts nothing; a new call replaces any group message still running.
  if (closed_ || text.empty() || ids.empty()) return;
  group_ = GroupMessage(std::move(ids), text);
  // The first message goes out at once; the timer spaces out the rest.
  SendNextGroupMessage();
}

void BuddySubsystem::SendNextGroupMessage() {
  const auto id = group_.Next();
  // Closing mid-run stops the timer at the next tick instead of sending.
  if (!id || closed_) {
    group_timer_.stop();
    return;
  }
  pms_.SendPm(*id, pms_.OwnId(), group_.text());
  // Once done() reports the list finished the timer stops; otherwise it is started only if it is
  // not already running, so with a single id it never starts.
  if (group_.done()) {
    group_timer_.stop();
  } else if (!group_timer_.isActive()) {
    group_timer_.start();
  }
}

void BuddySubsystem::GotoBuddy(const std::string& id) {
  // An empty id asks nothing of the room session.
  if (!id.empty()) room_.session().RequestGotoUser(id);
}

void BuddySubsystem::AssignCustomName(const std::string& id, const std::string& alias) {
  std::vector<std::string>& lines = hub_.lists().friendsAlias;
  // Updates the hub's alias lines and returns the lowered alias, or nothing, in which case no line
  // is shown and no user is updated.
  const auto lowered = zorbit::AssignCustomName(lines, id, alias);
  if (!lowered) return;
  emit chatLine(buddy_text::CustomName(id, *lowered));
  UserTable& users = room_.session().users();
  // A user already in the room's table gets its custom name refreshed from the table's alias
  // lookup right away.
  if (TUserData2* user = users.Find(id)) user->customName = users.AliasFor(id);
}

void BuddySubsystem::ChooseAway(const std::string& choice) {
  // Choosing always posts an emote, while returning posts one only when ReturnFromAway yields a
  // value.
  PostEmote(away_.Choose(choice, hub_.settings().customAway));
}

void BuddySubsystem::ReturnFromAway() {
  if (const auto emote = away_.ReturnFromAway()) PostEmote(*emote);
}

void BuddySubsystem::PostEmote(const std::string& text) {
  if (closed_) return;
  const PacketContext ctx = connections_.Context();
  const std::string room = room_.session().state().CurrentRoom;
  // YMSG and DHTML send the emote as a room message with the flag "2", YCHT sends an away emote,
  // and CRVN sends nothing; the local line below is written in every mode.
  switch (ctx.mode) {
    case ConnectionMode::kYmsg:
    case ConnectionMode::kDhtml: SendPacket(BuildRoomMessageYmsgForm(ctx, room, text, "2")); break;
    case ConnectionMode::kYcht: SendPacket(BuildAwayEmote(ctx, room, text)); break;
    case ConnectionMode::kCrvn: break;
  }
  TextStyle id_style;
  // The own id is shown bold in the user's id colour, which the settings keep as a Windows colour
  // value and which is converted to Rgb here.
  id_style.colour = RgbFromWindowsColour(static_cast<std::uint32_t>(hub_.settings().ownIdColour));
  id_style.bold = true;
  TextStyle text_style;
  text_style.colour = Rgb{255, 0, 0};
  // The text is red, at the composer's font size when a query is set, else at 10.
  text_style.size = font_size_ ? font_size_() : 10;
  // The id, a space and the text form one paragraph between BeginUpdate and EndUpdate, and the
  // display then scrolls to its end.
  display_.BeginUpdate();
  display_.InsertText(ctx.own_id, id_style);
  display_.InsertText(" " + text, text_style);
  display_.NewParagraph(TextStyle{});
  display_.EndUpdate();
  display_.ScrollToEnd();
}

// --- BuddyPorts -----------------------------------------------------------

PacketContext BuddySubsystem::Context() { return connections_.Context(); }

void BuddySubsystem::SendPacket(const std::string& packet) {
  // Empty packets, and any packet sent after Close, are dropped.
  if (!closed_ && !packet.empty()) connections_.SendPacket(packet);
}

// The file name is matched in any letter case within the app directory.
bool BuddySubsystem::LocalFriendsFileExists() { return !FindPathAnyCase(AppDir(), kLocalFriendsFile).empty(); }

void BuddySubsystem::LoadLocalFriendsFile(SortedList& friends) {
  std::vector<std::string> lines;
  // The friends list is replaced only when the file reads; a failed read leaves it as it was.
  if (ReadListFile(AppDir(), kLocalFriendsFile, lines)) friends = SortedList(lines);
}

void BuddySubsystem::SaveLocalFriendsFile(const SortedList& friends) {
  WriteListFile(AppDir(), kLocalFriendsFile, friends.lines());
}

}  // namespace zorbit

#include "moc_buddy_subsystem.cpp"
