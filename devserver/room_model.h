#pragma once
// The server's rooms and who is in them: the clients that joined, residents
// placed at start and simulated visitors that walk between rooms on a
// schedule. An occupant is in at most one room. A room is created when first
// joined; a room may need knocks (it refuses as full until a user's Nth
// attempt). Whoever hears of arrivals and departures (the relay, which tells
// the clients in the room) is the RoomEvents listener.
//
// Plain logic: nothing here knows sockets or timers; the server calls
// Tick() from its timer.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit::devserver {

struct Occupant {
  std::string id;
  std::string nick;
  std::string location = "Zorbit Dev";
  std::string age = "0";
  std::string attributes = "1024";  // no gender, no camera
};

struct Room {
  std::string name;   // as first written
  std::string topic;  // the welcome text
  std::string space;  // the room-space number (key 129)
  std::string voice_auth;  // the voice conference key (key 130)
  std::string cam_key;     // the room's camera key (key 61)
  std::vector<Occupant> occupants;
  // Attempts a user needs to get in: 0 or 1 lets everyone in at once; N
  // refuses as full until a user's Nth attempt.
  int knocks_needed = 0;
  std::map<std::string, int> knocks;  // lower-case id -> refused attempts
};

// Told after the model changed: `room` already holds (Joined) or no longer
// holds (Left) `who`.
class RoomEvents {
 public:
  virtual ~RoomEvents() = default;
  virtual void Joined(const Room& room, const Occupant& who) = 0;
  virtual void Left(const Room& room, const Occupant& who) = 0;
};

enum class JoinRefusal {
  kNone,
  kFull,     // at capacity, or knocking not yet answered
  kBadName,  // empty, too long, or no room can be created any more
};

struct JoinResult {
  const Room* room = nullptr;  // the room entered; nullptr when refused
  JoinRefusal refusal = JoinRefusal::kNone;
};

class RoomModel {
 public:
  // The room capacity the server reports (key 108) and keeps.
  static constexpr int kCapacity = 50;
  static constexpr std::size_t kMaxRooms = 1000;
  static constexpr std::size_t kMaxNameBytes = 255;

  RoomModel() = default;
  RoomModel(const RoomModel&) = delete;
  RoomModel& operator=(const RoomModel&) = delete;

  // nullptr: nobody is told.
  void SetEvents(RoomEvents* events) { events_ = events; }

  // Moves `who` into `room` (leaving any other room first, which the
  // listener hears of), unless the room refuses. Room names match ignoring
  // case. A refused user stays where it was. The joiner is listed last.
  JoinResult Join(std::string_view room, const Occupant& who);
  // Removes `id` from whatever room holds it.
  void Leave(std::string_view id);
  // The room holding `id`, or nullptr.
  const Room* RoomOf(std::string_view id) const;
  const Room* Find(std::string_view room) const;

  // --- Set-up ------------------------------------------------------------
  // Creates the room when needed and sets its topic (empty: keeps it).
  const Room& AddRoom(std::string_view room, std::string_view topic = {});
  // A full room that lets a user in on the `attempts`th attempt.
  void SetKnocksNeeded(std::string_view room, int attempts);
  // Someone who stays in `room` (no events).
  void AddResident(std::string_view room, const Occupant& who);
  // A simulated user walking the rooms of `itinerary` in turn, forever; an
  // empty name means offline. It starts at the first stop.
  void AddVisitor(const Occupant& who, std::vector<std::string> itinerary);

  // One step of the schedule: the next visitor in turn goes to its next
  // stop (the listener hears of the leave and the join).
  void Tick();
  std::size_t visitors() const { return visitors_.size(); }

 private:
  struct Visitor {
    Occupant who;
    std::vector<std::string> itinerary;
    std::size_t stop = 0;
  };
  Room* FindMutable(std::string_view room);
  // The room, created when absent and still allowed; nullptr otherwise.
  Room* Open(std::string_view room);
  // Removes `id` from its room; the removed occupant is told to the
  // listener. True when it was in one.
  bool Remove(std::string_view id);

  std::map<std::string, Room> rooms_;  // lower-case name -> room
  std::vector<Visitor> visitors_;
  std::size_t next_visitor_ = 0;
  int next_space_ = 1600326591;
  RoomEvents* events_ = nullptr;
};

}  // namespace zorbit::devserver
