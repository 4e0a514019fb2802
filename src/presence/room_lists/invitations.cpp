/*
 * Reads invitations from YMSG or CRVN packets into cleaned fields and builds the texts shown for
 * them. It also tracks the one pending room that F11 joins, and passes deflection through a
 * per-inviter gate.
 */
#include "presence/room_lists/invitations.h"

#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

constexpr std::size_t kMaxInviteField = 255;

std::string Clean(std::string_view field) {
  std::string out;
  for (char c : field) {
    // The cap counts kept bytes, so dropped control bytes do not shorten the field.
    if (out.size() == kMaxInviteField) break;
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
  }
  return out;
}

}  // namespace

std::optional<Invitation> ReadYmsgInvitation(std::string_view packet) {
  // Only a bad header gives nothing; the three fields are then read from the payload as they are.
  if (!ParseYmsgHeader(packet)) return std::nullopt;
  const std::string payload = YmsgPrefixedPayload(packet);
  return Invitation{Clean(FindField(payload, "104")), Clean(FindField(payload, "119")),
                    Clean(FindField(payload, "117"))};
}

std::optional<Invitation> ReadCrvnInvitation(std::string_view packet) {
  if (!ParseCrvnHeader(packet)) return std::nullopt;
  const CrvnPairs pairs(CrvnPayload(packet));
  return Invitation{Clean(pairs.Get("104")), Clean(pairs.Get("32")), Clean(pairs.Get("41"))};
}

namespace invite_text {

std::string Invited(const Invitation& i) {
  return "Invited to join " + i.room + " By " + i.inviter + " Description: " + i.description + " To Join Press F11";
}

std::string Deflected(std::string_view inviter, std::string_view current_room) {
  return "Room Invite Deflected, User " + std::string(inviter) + " Invited to: " + std::string(current_room) +
         " Instead!";
}

std::string YouInvited(std::string_view user) { return "You have invited " + std::string(user) + " To chat with you.."; }

}  // namespace invite_text

Invitations::Invitations(PmMsClock clock, std::int64_t deflect_interval_ms)
    : deflections_(std::move(clock), deflect_interval_ms) {}

Invitations::Action Invitations::Receive(const Invitation& invitation, bool deflect) {
  // An invitation without an inviter is dropped before the gate is asked.
  if (invitation.inviter.empty()) return Action::kNone;
  // A deflected invitation leaves the earlier pending room in place.
  if (deflect) return deflections_.TryAnswer(invitation.inviter) ? Action::kDeflect : Action::kNone;
  invite_room_ = invitation.room;
  return Action::kShow;
}

std::optional<std::string> Invitations::TakePending() {
  if (invite_room_.empty()) return std::nullopt;
  // Cleared after the move, since a moved-from string's contents are unspecified; the next call
  // then gives nothing.
  std::string room = std::move(invite_room_);
  invite_room_.clear();
  return room;
}

}  // namespace zorbit
