#pragma once
// Rough roles: users who misbehave on purpose, so that the client's
// protection filters have something to catch.
//
// - Flood: flood_bot01.. post a flood of lines into a room as fast as each
//   client's socket takes them, then quiet_quinn posts one line
//   (kQuietText); the time that line was written is kept (FloodReport).
// - Spam bots: spam_bot1.. enter a room, post a web address as their first
//   line, then an ordinary line.
// - Clones: clone_target and its look-alikes enter a room one after
//   another, then leave it in the same order.
// - Potty mouth: potty_mouth enters a room and posts lines with forbidden
//   words.
//
// Each starts on request (tests), or, with RoughRoleOptions::on_entry, when
// a client enters the role's room. The scripted roles take one step (a
// join, a leave or a line) every step_ms. The Inject* primitives are the
// same steps one at a time, for tests that script their own.
#include <QObject>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/relay/room_relay.h"
#include "devserver/roles/flood_lines.h"
#include "devserver/room_model.h"

namespace zorbit::devserver::roles {

inline constexpr std::string_view kSpamRoom = "Spam Alley:1";
// Bot n (1-based) is "spam_bot" + n: spam_bot1.
inline constexpr std::string_view kSpamBotPrefix = "spam_bot";
inline constexpr int kDefaultSpamBots = 3;
inline constexpr int kMaxSpamBots = 20;
inline constexpr std::string_view kSpamFirstText = "hey check www.example-spam.test for pics";
inline constexpr std::string_view kSpamSecondText = "so how is everyone doing today?";

inline constexpr std::string_view kCloneRoom = "Clone Corner:1";
// The original first, then its clones.
inline constexpr std::array<std::string_view, 4> kCloneIds = {"clone_target", "cl0ne_target", "clone_target1",
                                                              "clone_targett"};

inline constexpr std::string_view kPottyRoom = "Swear Jar:1";
inline constexpr std::string_view kPottyMouth = "potty_mouth";
inline const std::vector<std::string> kDefaultPottyLines = {"buy cheap pills now", "what the fuck"};

struct RoughRoleOptions {
  // Each role starts when a client enters its room: the flood goes to that
  // client alone, the scripted roles play to the whole room.
  bool on_entry = false;
  std::string flood_room = std::string(kFloodRoom);
  FloodPlan flood;  // the flood started on entry
  std::string spam_room = std::string(kSpamRoom);
  int spam_bots = kDefaultSpamBots;
  std::string clone_room = std::string(kCloneRoom);
  std::string potty_room = std::string(kPottyRoom);
  std::vector<std::string> potty_lines = kDefaultPottyLines;
  // Milliseconds between two steps of a scripted role; 0: one step each
  // turn of the event loop.
  int step_ms = 0;
};

// The latest flood of a room.
struct FloodReport {
  int clients = 0;   // connections it went to
  int finished = 0;  // of them, those that were written the quiet line
  // When the quiet line was last written to a connection.
  std::optional<std::chrono::steady_clock::time_point> quiet_written_at;
};

class RoughRoles : public QObject {
  Q_OBJECT
 public:
  RoughRoles(RoomModel& rooms, RoomRelay& relay, QObject* parent = nullptr);
  ~RoughRoles() override;

  // Takes the options; the flood room gets its senders and the quiet user
  // as residents (nobody is told: call before clients connect), and every
  // role's room is created.
  void Configure(const RoughRoleOptions& options);
  const RoughRoleOptions& options() const { return options_; }

  // Floods every client now in `room`: senders (and the quiet user) not in
  // the room join it first, then each client is written plan.lines lines
  // followed by the quiet line. Returns how many clients it goes to (0: no
  // such room, or no client in it).
  int StartFlood(std::string_view room, const FloodPlan& plan = {});
  FloodReport Flood(std::string_view room) const;

  // Each returns false (and does nothing) while the same role is still
  // playing in that room.
  bool StartSpamBots(std::string_view room, int count = kDefaultSpamBots);
  bool StartClones(std::string_view room);
  // Empty `lines`: the options' potty_lines.
  bool StartPottyMouth(std::string_view room, std::vector<std::string> lines = {});

  // No scripted role playing and no flood being written.
  bool Idle() const;

  // A room line from `sender` (in the room or not; the text goes as it is,
  // client markers included) to every client in `room`. Returns how many
  // clients it reached.
  int InjectRoomLine(std::string_view room, std::string_view sender, std::string_view text,
                     std::string_view kind = "1");
  // The same, told to the clients in `target_room` while its 104 names
  // `claimed_room`.
  int InjectRoomLineForRoom(std::string_view target_room, std::string_view claimed_room, std::string_view sender,
                            std::string_view text, std::string_view kind = "1");
  // `id` enters `room` as any user would (the room may refuse); true when
  // it is there afterwards.
  bool InjectJoin(std::string_view room, std::string_view id);
  // `id` leaves `room`; false when it was not there.
  bool InjectLeave(std::string_view room, std::string_view id);

 private:
  struct Script {
    QTimer timer;
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    bool done() const { return next >= steps.size(); }
  };
  bool Play(std::string key, std::vector<std::function<void()>> steps);
  void ClientEntered(const std::string& room, const std::string& id);
  // Joins `id` to `room` unless it is there already.
  void Bring(const Room& room, std::string_view id);
  void FloodTo(const YmsgSession* session, const Room& room, const FloodPlan& plan,
               const std::shared_ptr<FloodReport>& report);

  RoomModel& rooms_;
  RoomRelay& relay_;
  RoughRoleOptions options_;
  std::map<std::string, std::unique_ptr<Script>> scripts_;        // role + lower-case room
  std::map<std::string, std::shared_ptr<FloodReport>> floods_;   // lower-case room
};

}  // namespace zorbit::devserver::roles
