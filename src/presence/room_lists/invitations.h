#pragma once
// Room invitations: reading them (YMSG and DHTML service 157: 104 room, 119
// inviter, 117 description; CRVN command 37: 104 room, 32 inviter, 41
// description), the texts the client shows, the room of the last invitation
// (what F11 joins) and the deflection gate.
//
// With "Deflect Invite Packet." on, an invitation is answered with an
// invitation to the user's own room. Two clients that both deflect would
// answer each other for ever, and anyone could make the client send one
// invitation per invitation received, so an inviter is deflected at most
// once per kDeflectIntervalMs (at most PmAnswerGate::kMaxTracked inviters
// remembered); further invitations of that inviter within the interval are
// dropped. A deflected invitation never becomes the pending one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "presence/pm/pm_answer_gate.h"

namespace zorbit {

struct Invitation {
  std::string room;
  std::string inviter;
  std::string description;
};

// Nothing for a packet too short for its header. Fields are cut to 255
// bytes and lose control bytes.
std::optional<Invitation> ReadYmsgInvitation(std::string_view packet);
std::optional<Invitation> ReadCrvnInvitation(std::string_view packet);

namespace invite_text {
std::string Invited(const Invitation& invitation);
std::string Deflected(std::string_view inviter, std::string_view current_room);
std::string YouInvited(std::string_view user);
}  // namespace invite_text

class Invitations {
 public:
  static constexpr std::int64_t kDeflectIntervalMs = 60000;

  enum class Action {
    kNone,     // no inviter, or deflected within the interval: nothing happens
    kShow,     // shown; its room is the pending one now
    kDeflect,  // answer the inviter with an invitation to the own room
  };

  explicit Invitations(PmMsClock clock = &PmSteadyMs, std::int64_t deflect_interval_ms = kDeflectIntervalMs);

  Action Receive(const Invitation& invitation, bool deflect);
  // F11: the pending room, which is forgotten; nothing when there is none.
  std::optional<std::string> TakePending();
  const std::string& pending() const { return invite_room_; }

 private:
  PmAnswerGate deflections_;
  std::string invite_room_;
};

}  // namespace zorbit
