/*
 * Drives scripted misbehaving users through the room model and the relay. Configure creates the
 * rooms and seats the flood residents. The relay's join watch defers ClientEntered to a later turn
 * of the event loop, and that call starts the role of the entered room. A flood is one
 * PacketStream per connection, sharing a FloodReport kept in floods_. The other roles are step
 * lists that Play runs from a QTimer, one Script per role and room in scripts_; Idle() reads both.
 */
#include "devserver/roles/rough_roles.h"

#include <algorithm>

#include "devserver/accounts.h"
#include "devserver/room_replies.h"

namespace zorbit::devserver::roles {
namespace {

// A flood checks this often whether its client is still in the room.
constexpr long kPresenceCheckEvery = 256;

Occupant Bot(std::string_view id) { return Occupant{std::string(id), std::string(id)}; }

std::string SpamBotId(int n) { return std::string(kSpamBotPrefix) + std::to_string(n); }

}  // namespace

RoughRoles::RoughRoles(RoomModel& rooms, RoomRelay& relay, QObject* parent)
    : QObject(parent), rooms_(rooms), relay_(relay) {
  // The watch captures this, so the destructor must clear it. Room name and id are copied by value
  // so that the deferred call finds the room again by name. With this as the context object, Qt
  // drops the call once this object is gone.
  relay_.SetJoinWatch([this](const Room& room, const Occupant& who) {
    if (!options_.on_entry) return;
    // After the joiner's room-entered reply has gone out: the packet that
    // asked for the room is still being answered.
    QTimer::singleShot(0, this, [this, room = room.name, id = who.id] { ClientEntered(room, id); });
  });
}

RoughRoles::~RoughRoles() { relay_.SetJoinWatch(nullptr); }

void RoughRoles::Configure(const RoughRoleOptions& options) {
  options_ = options;
  options_.flood = Bounded(options_.flood);
  options_.spam_bots = std::clamp(options_.spam_bots, 1, kMaxSpamBots);
  options_.step_ms = std::max(options_.step_ms, 0);
  rooms_.AddRoom(options_.flood_room, "Hold on to your scroll bar");
  for (int n = 1; n <= options_.flood.senders; ++n) rooms_.AddResident(options_.flood_room, Bot(FloodBotId(n)));
  rooms_.AddResident(options_.flood_room, Bot(kQuietUser));
  rooms_.AddRoom(options_.spam_room, "Deals! Deals! Deals!");
  rooms_.AddRoom(options_.clone_room, "Seeing double?");
  rooms_.AddRoom(options_.potty_room, "Mind your language");
}

void RoughRoles::Bring(const Room& room, std::string_view id) {
  // Both pointers come from the model, so identity is enough. A Join the room refuses (full, or
  // knocking) leaves the bot outside without notice.
  if (rooms_.RoomOf(id) != &room) rooms_.Join(room.name, Bot(id));
}

int RoughRoles::StartFlood(std::string_view room, const FloodPlan& plan) {
  const Room* r = rooms_.Find(room);
  if (!r) return 0;
  const FloodPlan bounded = Bounded(plan);
  for (int n = 1; n <= bounded.senders; ++n) Bring(*r, FloodBotId(n));
  Bring(*r, kQuietUser);
  auto report = std::make_shared<FloodReport>();
  // A new flood replaces the room's report, so Flood() returns only the latest one; streams of an
  // earlier flood keep updating the old report.
  floods_[LowerAscii(r->name)] = report;
  for (const YmsgSession* session : relay_.SessionsIn(*r)) FloodTo(session, *r, bounded, report);
  return report->clients;
}

void RoughRoles::FloodTo(const YmsgSession* session, const Room& room, const FloodPlan& plan,
                         const std::shared_ptr<FloodReport>& report) {
  struct Cursor {
    long next = 0;
    bool quiet_written = false;
  };
  // Shared by next and finished so that finished can tell a completed flood from one cut short.
  auto cursor = std::make_shared<Cursor>();
  PacketStream stream;
  stream.next = [rooms = &rooms_, room = &room, id = session->id(), plan, cursor](std::string& out) {
    // A client that left the room hears no more of its flood.
    if (cursor->next % kPresenceCheckEvery == 0 && rooms->RoomOf(id) != room) return false;
    if (cursor->next < plan.lines) {
      out += BuildRelayedRoomLine(room->name, FloodSender(plan, cursor->next), FloodLineText(plan, cursor->next), "1");
      ++cursor->next;
      return true;
    }
    // Reached after plan.lines lines; with 0 lines the quiet line is the only packet.
    out += BuildRelayedRoomLine(room->name, kQuietUser, kQuietText, "1");
    cursor->quiet_written = true;
    return false;
  };
  stream.finished = [cursor, report] {
    // A stream ended by the presence check adds nothing here, so finished counts only clients that
    // got the quiet line.
    if (!cursor->quiet_written) return;
    ++report->finished;
    report->quiet_written_at = std::chrono::steady_clock::now();
  };
  ++report->clients;
  relay_.Stream(session, std::move(stream));
}

FloodReport RoughRoles::Flood(std::string_view room) const {
  const auto it = floods_.find(LowerAscii(room));
  return it == floods_.end() ? FloodReport{} : *it->second;
}

bool RoughRoles::Play(std::string key, std::vector<std::function<void()>> steps) {
  auto& slot = scripts_[key];
  // A finished script in the same slot is replaced, and its timer and connection are destroyed
  // with it.
  if (slot && !slot->done()) return false;
  slot = std::make_unique<Script>();
  Script* script = slot.get();
  script->steps = std::move(steps);
  // The raw pointer is valid while the Script sits in scripts_, and the timer that calls this
  // lambda dies with it.
  QObject::connect(&script->timer, &QTimer::timeout, this, [script] {
    if (script->done()) return;
    // Counted before the step runs: a step may look at Idle().
    const std::size_t step = script->next++;
    // Stopped as the last step is taken, so that step, and anything it calls, already sees this
    // script as done.
    if (script->done()) script->timer.stop();
    script->steps[step]();
  });
  script->timer.start(options_.step_ms);
  return true;
}

bool RoughRoles::StartSpamBots(std::string_view room, int count) {
  const Room* r = rooms_.Find(room);
  if (!r) r = &rooms_.AddRoom(room);
  std::vector<std::function<void()>> steps;
  const std::string name = r->name;
  for (int n = 1; n <= std::clamp(count, 1, kMaxSpamBots); ++n) {
    const std::string id = SpamBotId(n);
    // A bot still there from an earlier run leaves and comes in again.
    steps.push_back([this, name, id] {
      InjectLeave(name, id);
      InjectJoin(name, id);
    });
    steps.push_back([this, name, id] { InjectRoomLine(name, id, kSpamFirstText); });
    steps.push_back([this, name, id] { InjectRoomLine(name, id, kSpamSecondText); });
  }
  return Play("spam:" + LowerAscii(name), std::move(steps));
}

bool RoughRoles::StartClones(std::string_view room) {
  const Room* r = rooms_.Find(room);
  if (!r) r = &rooms_.AddRoom(room);
  std::vector<std::function<void()>> steps;
  const std::string name = r->name;
  // All four ids join before any of them leaves, so the room briefly holds every look-alike at
  // once.
  for (std::string_view id : kCloneIds) steps.push_back([this, name, id] { InjectJoin(name, id); });
  for (std::string_view id : kCloneIds) steps.push_back([this, name, id] { InjectLeave(name, id); });
  return Play("clones:" + LowerAscii(name), std::move(steps));
}

bool RoughRoles::StartPottyMouth(std::string_view room, std::vector<std::string> lines) {
  const Room* r = rooms_.Find(room);
  if (!r) r = &rooms_.AddRoom(room);
  if (lines.empty()) lines = options_.potty_lines;
  std::vector<std::function<void()>> steps;
  const std::string name = r->name;
  steps.push_back([this, name] { InjectJoin(name, kPottyMouth); });
  for (std::string& line : lines) {
    steps.push_back([this, name, line = std::move(line)] { InjectRoomLine(name, kPottyMouth, line); });
  }
  return Play("potty:" + LowerAscii(name), std::move(steps));
}

bool RoughRoles::Idle() const {
  const bool playing = std::any_of(scripts_.begin(), scripts_.end(),
                                   [](const auto& entry) { return entry.second && !entry.second->done(); });
  return !playing && !relay_.Streaming();
}

void RoughRoles::ClientEntered(const std::string& room, const std::string& id) {
  const Room* r = rooms_.Find(room);
  if (!r) return;
  // Only a client's entry starts a role (the roles' own users are no
  // connections), and only while that client is still there.
  std::vector<const YmsgSession*> entered;
  for (const YmsgSession* session : relay_.SessionsIn(*r)) {
    if (session->id() == LowerAscii(id)) entered.push_back(session);
  }
  // Bots joined through Bring or Inject* have no session, so their entries end here.
  if (entered.empty()) return;
  const std::string key = LowerAscii(r->name);
  if (key == LowerAscii(options_.flood_room)) {
    // Entering the flood room replaces the report and floods each entering client that is not
    // already streaming; nobody else in the room gets a new stream.
    for (int n = 1; n <= options_.flood.senders; ++n) Bring(*r, FloodBotId(n));
    Bring(*r, kQuietUser);
    auto report = std::make_shared<FloodReport>();
    floods_[key] = report;
    for (const YmsgSession* session : entered) {
      if (!relay_.Streaming(session)) FloodTo(session, *r, options_.flood, report);
    }
  } else if (key == LowerAscii(options_.spam_room)) {
    // A refusal from a role still playing is ignored, so entries during a script do not restart
    // it.
    StartSpamBots(r->name, options_.spam_bots);
  } else if (key == LowerAscii(options_.clone_room)) {
    StartClones(r->name);
  } else if (key == LowerAscii(options_.potty_room)) {
    StartPottyMouth(r->name);
  }
}

int RoughRoles::InjectRoomLine(std::string_view room, std::string_view sender, std::string_view text,
                               std::string_view kind) {
  const Room* r = rooms_.Find(room);
  return r ? relay_.TellRoomLine(*r, r->name, sender, text, kind) : 0;
}

int RoughRoles::InjectRoomLineForRoom(std::string_view target_room, std::string_view claimed_room,
                                      std::string_view sender, std::string_view text, std::string_view kind) {
  const Room* r = rooms_.Find(target_room);
  return r ? relay_.TellRoomLine(*r, claimed_room, sender, text, kind) : 0;
}

bool RoughRoles::InjectJoin(std::string_view room, std::string_view id) {
  // This goes through Join, so the relay tells the room and the join watch sees it like any other
  // join.
  return rooms_.Join(room, Bot(id)).room != nullptr;
}

bool RoughRoles::InjectLeave(std::string_view room, std::string_view id) {
  const Room* r = rooms_.Find(room);
  // Leave removes the id from whatever room holds it, so the room is checked first.
  if (!r || rooms_.RoomOf(id) != r) return false;
  rooms_.Leave(id);
  return true;
}

}  // namespace zorbit::devserver::roles

#include "moc_rough_roles.cpp"
