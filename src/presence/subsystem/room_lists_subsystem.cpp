/*
 * Runs the room directory window, the recent rooms, custom room creation and invitations.
 * Dispatcher slots and registered commands feed these into the methods below, and results go out
 * as signals. Directory fetches run as worker jobs with one slot per kind: categories use slot 0
 * and rooms use slot 1. A timer polls atomic byte counters that the fetching thread writes, and
 * OnFetched drops any result whose job id no longer matches its slot. Close sets closed_, which
 * stops fetches, progress and packet sending.
 */
#include "presence/subsystem/room_lists_subsystem.h"

#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/packet_builders.h"
#include "state/command_registry.h"
#include "state/list_files.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

// The progress timer polls the byte counters ten times a second while any fetch runs.
constexpr int kProgressMs = 100;
constexpr const char* kNotLoaded = "Roomlist not yet loaded, please try again in a few seconds...";

// A negative count gives the bare "Reading..", and 2048 gives "Reading..2048"; ShowProgress never
// passes a negative value.
std::string Reading(std::ptrdiff_t received) {
  return received > 0 ? "Reading.." + std::to_string(received) : std::string("Reading..");
}

}  // namespace

RoomListsSubsystem::RoomListsSubsystem(SettingsHub& hub, ConnectionManager& connections, RoomPort& room,
                                       QObject* parent)
    : QObject(parent), hub_(hub), connections_(connections), room_(room), server_(LoadRoomListServer()) {
  // The timer is only configured here; StartFetch starts it and ShowProgress stops it once no job
  // is running.
  progress_.setInterval(kProgressMs);
  connect(&progress_, &QTimer::timeout, this, &RoomListsSubsystem::ShowProgress);
}

RoomListsSubsystem::~RoomListsSubsystem() { Close(); }

// Zeroing both job ids, together with closed_, makes any completion that still arrives fail the id
// check in OnFetched.
void RoomListsSubsystem::Close() {
  closed_ = true;
  progress_.stop();
  fetches_.CancelAll();
  job_[0] = job_[1] = 0;
}

void RoomListsSubsystem::Install(Dispatcher& dispatcher) {
  using S = HandlerSlot;
  dispatcher.SetSlot(S::kRoomInvite, [this](std::string_view p) { OnInvitation(ReadYmsgInvitation(p)); });
  dispatcher.SetSlot(S::kCrvnRoomInvite, [this](std::string_view p) { OnInvitation(ReadCrvnInvitation(p)); });
  // A CRVN room list replaces rooms_ with the names in field "41", then asks for the window; a
  // packet whose header fails to parse is ignored.
  dispatcher.SetSlot(S::kCrvnRoomList, [this](std::string_view p) {
    if (!ParseCrvnHeader(p)) return;
    rooms_ = ParseCrvnRoomNames(CrvnPacketField(p, "41"));
    emit roomsChanged();
    emit roomListsWanted();
  });
}

void RoomListsSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"room lists", [this](const CommandCall&) { emit roomListsWanted(); }});
  commands.Add({"recent rooms", [this](const CommandCall&) { emit recentRoomsWanted(); }});
  commands.Add({"create custom room", [this](const CommandCall&) {
                  // An empty category list means the directory has not been fetched, and the
                  // dialog needs a category to offer.
                  if (categories_.empty()) {
                    emit message(kNotLoaded);
                  } else {
                    emit customRoomWanted();
                  }
                }});
  commands.Add({"accept invitation", [this](const CommandCall&) { AcceptInvitation(); }});
  commands.Add({"/invite", [this](const CommandCall& call) {
                  // The "you invited" chat line is shown before the packet goes out, even though
                  // SendInvite sends nothing once closed.
                  if (call.args.empty()) return;
                  emit chatLine(invite_text::YouInvited(call.args));
                  SendInvite(call.args);
                }});
}

// --- the room directory ------------------------------------------------------

void RoomListsSubsystem::RoomListsShown(const std::string& host_text) {
  // CRVN asks its server every time the window is shown, while other modes fetch only when the
  // category list is still empty.
  if (connections_.Context().mode == ConnectionMode::kCrvn) {
    SendPacket(BuildRoomListRequest(connections_.Context()));
  } else if (categories_.empty()) {
    FetchCategories(host_text);
  }
}

void RoomListsSubsystem::Refresh(const std::string& host_text) {
  // A host box without a port falls back to server_.port; an unparsable host is not stored, and
  // StartFetch then reports that it cannot connect.
  if (ServerFromHostBox(host_text, server_.port)) hub_.lists().serverRooms.Add(host_text);
  FetchCategories(host_text);
}

void RoomListsSubsystem::FetchCategories(const std::string& host_text) {
  StartFetch(DirectoryKind::kCategories, host_text, {});
}

void RoomListsSubsystem::CategoryChosen(int index, const std::string& host_text) {
  if (index < 0 || static_cast<std::size_t>(index) >= categories_.size()) return;
  const std::string id = categories_[static_cast<std::size_t>(index)].id;
  if (id.empty()) return;
  // The category id and panel text change before the fetch answers, and they stay changed even if
  // the fetch fails.
  category_id_ = id;
  emit panelText("Room ID: " + id);
  StartFetch(DirectoryKind::kRooms, host_text, id);
}

void RoomListsSubsystem::RoomChosen(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= rooms_.size()) return;
  const DirectoryEntry entry = rooms_[static_cast<std::size_t>(index)];
  // Headings carry no join name, so choosing one does nothing.
  if (entry.join.empty()) return;  // a heading
  room_.JoinRoom(entry.join);  // the recent rooms change with the join
  if (!entry.id.empty()) {
    category_id_ = entry.id;
    emit panelText(entry.id + ":" + entry.join);
  }
  emit roomWindowsClose();
}

void RoomListsSubsystem::StartFetch(DirectoryKind kind, const std::string& host_text, const std::string& category) {
  if (closed_) return;
  const auto server = ServerFromHostBox(host_text, server_.port);
  if (!server) {
    emit panelText("Unable To Connect To " + host_text);
    return;
  }
  const std::size_t slot = Slot(kind);
  // A new fetch of the same kind replaces the running one; overwriting job_[slot] also makes any
  // late result of the old job stale.
  if (job_[slot] != 0) fetches_.Cancel(job_[slot]);
  std::string own_id = connections_.Context().own_id;
  if (own_id.empty()) own_id = hub_.settings().userName;
  HttpFetchJob job =
      DirectoryJob(*server, BuildDirectoryRequest(*server, kind, category, hub_.settings().cookie, own_id));
  // The counter stays -1 until the worker reports bytes. It is shared so the worker's callback
  // keeps it alive after received_[slot] is reset or replaced.
  auto received = std::make_shared<std::atomic<std::ptrdiff_t>>(-1);
  job.on_received = [received](std::size_t n) { received->store(static_cast<std::ptrdiff_t>(n)); };
  received_[slot] = received;
  // Resetting to -1 lets the first count, even 0, show as a change.
  shown_[slot] = -1;
  emit refreshEnabled(false);
  const std::string host = server->host;
  // The id is known only once Start returns; the job cannot finish before
  // this function does (its result comes back by a queued invocation).
  auto id = std::make_shared<WorkerJobs::JobId>(0);
  *id = fetches_.Start(std::move(job), &FetchHttp, [this, kind, id, host](JobOutcome<HttpFetchResult> out) {
    OnFetched(kind, *id, host, out.result);
  });
  job_[slot] = *id;
  // One timer serves both slots.
  if (!progress_.isActive()) progress_.start();
}

void RoomListsSubsystem::ShowProgress() {
  bool running = false;
  // The timer stops only when neither slot has a running job with a counter.
  for (std::size_t slot = 0; slot < 2; ++slot) {
    if (job_[slot] == 0 || !received_[slot]) continue;
    running = true;
    const std::ptrdiff_t n = received_[slot]->load();
    if (n >= 0 && n != shown_[slot]) {
      shown_[slot] = n;
      emit panelText(Reading(n));
    }
  }
  if (!running) progress_.stop();
}

void RoomListsSubsystem::OnFetched(DirectoryKind kind, WorkerJobs::JobId id, const std::string& host,
                                   const HttpFetchResult& result) {
  const std::size_t slot = Slot(kind);
  // A result from a replaced or cancelled job, or one arriving after Close, is ignored.
  if (closed_ || id != job_[slot]) return;
  // The final byte count is shown before the slot is cleared; the outcome text below then replaces
  // it.
  ShowProgress();
  job_[slot] = 0;
  received_[slot].reset();
  // The list is replaced only when DirectoryEntriesOf yields entries; every failure branch leaves
  // both lists as they were.
  if (auto entries = DirectoryEntriesOf(kind, result)) {
    if (kind == DirectoryKind::kCategories) {
      categories_ = std::move(*entries);
      emit categoriesChanged();
    } else {
      rooms_ = std::move(*entries);
      emit roomsChanged();
    }
    emit panelText("Disconnected!");
  } else if (result.outcome == HttpFetchOutcome::kConnectFailed) {
    emit panelText("Unable To Connect To " + host);
  } else if (result.outcome == HttpFetchOutcome::kTimedOut) {
    emit panelText("Room List Timed Out, Lists Unchanged");
  } else {
    emit panelText("No Room List Received, Lists Unchanged");
  }
  // Refresh is enabled again only when both kinds are idle, so a finished category fetch leaves it
  // disabled while a room fetch still runs.
  if (job_[0] == 0 && job_[1] == 0) emit refreshEnabled(true);
}

// --- recent rooms --------------------------------------------------------------

const std::vector<std::string>& RoomListsSubsystem::recentRooms() const { return hub_.lists().recentRooms; }

void RoomListsSubsystem::JoinRoom(const std::string& room) { room_.JoinRoom(room); }

void RoomListsSubsystem::DeleteRecentRoom(int index) {
  auto& rooms = hub_.lists().recentRooms;
  if (index < 0 || static_cast<std::size_t>(index) >= rooms.size()) return;
  rooms.erase(rooms.begin() + index);
  emit recentRoomsChanged();
}

void RoomListsSubsystem::ClearRecentRooms() {
  hub_.lists().recentRooms.clear();
  emit recentRoomsChanged();
}

bool RoomListsSubsystem::SaveRecentRooms() const { return zorbit::SaveRecentRooms(hub_.lists()); }

// --- custom rooms -----------------------------------------------------------------

std::optional<CustomRoomForm> RoomListsSubsystem::CustomRoomDefaults(int index) const {
  // The owner id falls back to the settings' user name while the connection has no own id yet.
  if (index < 0 || static_cast<std::size_t>(index) >= categories_.size()) return std::nullopt;
  std::string own_id = connections_.Context().own_id;
  if (own_id.empty()) own_id = hub_.settings().userName;
  CustomRoomForm form;
  form.id = own_id;
  form.category = categories_[static_cast<std::size_t>(index)].id;
  form.name = own_id + "'s Room";
  form.welcome = "Welcome to my room";
  return form;
}

void RoomListsSubsystem::CreateRoom(const CustomRoomForm& form) {
  if (closed_ || form.name.empty()) return;
  PacketContext ctx = connections_.Context();
  // The form's id overrides the own id only in this copied context.
  if (!form.id.empty()) ctx.own_id = form.id;
  const std::string packet = BuildCreateRoom(ctx, form.category, form.name, form.welcome, form.is_private);
  if (packet.empty()) return;  // YCHT and CRVN create no rooms
  SendPacket(packet);
  // creating_ makes the next room-entered event report "Entered Chat Room.." once.
  room_.session().RecordCreatedRoom(form.name);
  creating_ = true;
  emit recentRoomsChanged();
}

void RoomListsSubsystem::OnRoomEntered() {
  // Only the first room entry after a CreateRoom sets this status.
  if (!creating_) return;
  creating_ = false;
  emit statusText("Entered Chat Room..", StatusTone::kNormal);
}

// --- invitations -------------------------------------------------------------------

void RoomListsSubsystem::SendInvite(const std::string& user) {
  if (closed_ || user.empty()) return;
  SendPacket(BuildRoomInvite(connections_.Context(), user, room_.session().state().CurrentRoom));
  emit scrollToEnd();
}

void RoomListsSubsystem::AcceptInvitation() {
  if (auto room = invitations_.TakePending()) JoinRoom(*room);
}

void RoomListsSubsystem::OnInvitation(const std::optional<Invitation>& invitation) {
  if (closed_ || !invitation) return;
  // Invitations::Receive picks the action, taking the deflect setting into account.
  switch (invitations_.Receive(*invitation, hub_.settings().deflectInvite)) {
    case Invitations::Action::kNone: break;
    case Invitations::Action::kDeflect:
      emit statusText(invite_text::Deflected(invitation->inviter, room_.session().state().CurrentRoom),
                      StatusTone::kAlert);
      // Deflecting answers the inviter with an invitation to the user's own current room.
      SendInvite(invitation->inviter);
      break;
    case Invitations::Action::kShow: {
      const std::string text = invite_text::Invited(*invitation);
      emit statusText(text, StatusTone::kAlert);
      // Invitations reach the filter log only in DHTML mode, and only when a log is set.
      if (filter_log_ && connections_.Context().mode == ConnectionMode::kDhtml) filter_log_(text);
      break;
    }
  }
}

void RoomListsSubsystem::SendPacket(const std::string& packet) {
  // Every packet this subsystem sends passes this gate: nothing is sent after Close or for an
  // empty packet, such as BuildCreateRoom's empty result.
  if (!closed_ && !packet.empty()) connections_.SendPacket(packet);
}

}  // namespace zorbit

#include "moc_room_lists_subsystem.cpp"
