/*
 * Turns a PacketContext and a few values into one framed packet string per client action, choosing
 * the wire form from the connection mode. YMSG and DHTML forms go through YmsgWriter, CRVN forms
 * through CrvnWriter, and YCHT forms are handed to the BuildYcht* helpers. Each writer takes its
 * session field from ctx.session.Field(). The exception is the login packets, which are sent
 * before any session exists and so write four zero bytes. A mode that lacks a packet falls through
 * to an empty string. Builders keep no state between calls, so the order in which they are called
 * does not matter.
 */
#include "protocol/packet_builders.h"

#include "protocol/ymsg_fields.h"

namespace zorbit {
namespace {

using M = ConnectionMode;
using S = YmsgService;

// DHTML shares the YMSG packet layout, so this groups the two modes for builders that exist only
// in that family.
bool IsYmsgFamily(M mode) { return mode == M::kYmsg || mode == M::kDhtml; }

// Shorthand for a YmsgWriter that carries the connection's current session field. expected_payload
// is passed on to the writer; callers with long values pass a size computed from those values
// instead of the default 64.
YmsgWriter Ymsg(const PacketContext& ctx, std::string_view version,
                YmsgService service, std::string_view status,
                std::size_t expected_payload = 64) {
  return YmsgWriter(version, service, status, ctx.session.Field(),
                    expected_payload);
}

// CRVN counterpart of Ymsg: the command plus the session field from ctx.
CrvnWriter Crvn(const PacketContext& ctx, CrvnCommand command) {
  return CrvnWriter(command, ctx.session.Field());
}

// Blanks and control bytes trimmed at both ends.
std::string_view Trim(std::string_view s) {
  // Every byte at or below 0x20 counts as blank, so tabs, newlines and NUL are trimmed too; "
  // 12\t" becomes "12", and an all-blank input becomes empty. The unsigned char cast keeps bytes
  // 0x80 and above from comparing as negative and being trimmed.
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

// Built with a count of 4 so the string really holds four NUL bytes; a literal "\0" would give an
// empty string. This is the same field SessionId::Field() writes for an empty session.
const std::string kZeroSession(4, '\0');

}  // namespace

// --- Login ---------------------------------------------------------------

std::string BuildLoginRequest(std::string_view own_id) {
  // Takes no PacketContext, so this V11 request never carries a session; key 1 is its only field.
  return YmsgWriter(kV11, S::kLoginRequest, kStatusZero, kZeroSession)
      .Pair("1", own_id)
      .Finish();
}

std::string BuildLoginResponse(std::string_view own_id,
                               std::string_view result1,
                               std::string_view result2, bool invisible,
                               const SessionId& challenge_session) {
  // The session comes from the challenge packet passed in, not from a context. invisible changes
  // only the status field; 160 is the payload size handed to the writer.
  return YmsgWriter(kV12, S::kLoginResponse,
                    invisible ? kStatusInvisible : kStatus5A55AA55,
                    challenge_session.Field(), 160)
      .Pair("6", result1)
      .Pair("96", result2)
      .Pair("0", own_id)
      .Pair("2", own_id)
      .Pair("1", own_id)
      .Pair("135", "6, 0, 0, 1643")
      .Finish();
}

std::string BuildWebLogin(std::string_view own_id, std::string_view cookie) {
  // The size passed grows with the cookie and the own id. Key 2 is written by hand as key,
  // separator, value, so no separator follows the own id, which ends the packet.
  return YmsgWriter(kVD, S::kWebLogin, kStatus5A55AA55, kZeroSession,
                    cookie.size() + 4 * own_id.size() + 32)
      .Pair("0", own_id)
      .Pair("1", own_id)
      .Pair("6", cookie)
      .Raw("2")
      .Raw(kFieldSep)
      .Value(own_id)
      .Finish();
}

std::string BuildCrvnLogin(std::string_view own_id, std::string_view password,
                           std::string_view room) {
  // The room travels in the login packet as key 104, next to the password in 81.
  return CrvnWriter(CrvnCommand::kLogin, kZeroSession)
      .Field("1", own_id)
      .Field("81", password)
      .Field("104", room)
      .Finish();
}

std::string BuildConnectLogin(ConnectionMode mode, std::string_view own_id,
                              std::string_view password,
                              std::string_view cookie, std::string_view room) {
  // Each login builder uses only the arguments its mode needs: YMSG takes the own id alone, DHTML
  // and YCHT add the cookie, and CRVN adds the password and room. The return after the switch
  // covers a mode value outside the four enumerators.
  switch (mode) {
    case M::kYmsg: return BuildLoginRequest(own_id);
    case M::kDhtml: return BuildWebLogin(own_id, cookie);
    case M::kYcht: return BuildYchtLogin(own_id, cookie);
    case M::kCrvn: return BuildCrvnLogin(own_id, password, room);
  }
  return {};
}

// --- Room session --------------------------------------------------------

std::string BuildChatOnline(const PacketContext& ctx) {
  // DHTML uses status 5A55AA55 and sends 6 with a value. YMSG uses status zero and ends with key
  // "6" written raw, with no value. YCHT and CRVN have no such packet.
  switch (ctx.mode) {
    case M::kDhtml:
      return Ymsg(ctx, kV8, S::kChatOnline, kStatus5A55AA55)
          .Pair("109", ctx.own_id)
          .Pair("1", ctx.own_id)
          .Pair("6", "abcde")
          .Finish();
    case M::kYmsg:
      return Ymsg(ctx, kV8, S::kChatOnline, kStatusZero)
          .Pair("109", ctx.own_id)
          .Pair("1", ctx.own_id)
          .Raw("6")
          .Finish();
    case M::kYcht:
    case M::kCrvn: break;
  }
  return {};
}

std::string BuildJoinRoom(const PacketContext& ctx, std::string_view room) {
  // DHTML adds 62="2" and 129="0" under version VD, while YMSG V8 sends only the own id and the
  // room. CRVN sends the room in 104 and nothing else.
  switch (ctx.mode) {
    case M::kDhtml:
      return Ymsg(ctx, kVD, S::kJoinRoom, kStatus5A55AA55)
          .Pair("1", ctx.own_id)
          .Pair("62", "2")
          .Pair("104", room)
          .Pair("129", "0")
          .Finish();
    case M::kYmsg:
      return Ymsg(ctx, kV8, S::kJoinRoom, kStatusZero)
          .Pair("1", ctx.own_id)
          .Pair("104", room)
          .Finish();
    case M::kYcht: return BuildYchtJoinRoom(room);
    case M::kCrvn:
      return Crvn(ctx, CrvnCommand::kJoinRoom).Field("104", room).Finish();
  }
  return {};
}

std::string BuildGotoUser(const PacketContext& ctx, std::string_view target_id) {
  switch (ctx.mode) {
    case M::kDhtml:
    case M::kYmsg:
      // The same family rule is used throughout: DHTML gets VD and 5A55AA55, YMSG gets V8 and
      // status zero. Key 109 is the target and 1 is the sender.
      return Ymsg(ctx, ctx.mode == M::kDhtml ? kVD : kV8, S::kGotoUser,
                  ctx.mode == M::kDhtml ? kStatus5A55AA55 : kStatusZero)
          .Pair("109", target_id)
          .Pair("1", ctx.own_id)
          .Pair("62", "2")
          .Finish();
    case M::kYcht: return BuildYchtGotoUser(target_id);
    case M::kCrvn:
      return Crvn(ctx, CrvnCommand::kGotoUser).Field("32", target_id).Finish();
  }
  return {};
}

std::string BuildRoomMessage(const PacketContext& ctx, std::string_view room,
                             std::string_view line, std::string_view kind,
                             bool request_echo) {
  switch (ctx.mode) {
    case M::kDhtml:
    case M::kYmsg: {
      const bool dhtml = ctx.mode == M::kDhtml;
      // DHTML room lines use status 5A37AA37, not the 5A55AA55 of most DHTML packets. Size
      // example: own id "bob" (3), room "Lobby" (5), line "hi" (2) and kind "1" (1) give
      // 3+5+2+1+28 = 39.
      return Ymsg(ctx, dhtml ? kVD : kV8, S::kRoomMessage,
                  dhtml ? kStatus5A37AA37 : kStatusZero,
                  ctx.own_id.size() + room.size() + line.size() +
                      kind.size() + 28)
          .Pair("1", ctx.own_id)
          .Pair("104", room)
          .Pair("117", line)
          .Pair("124", kind)
          .Finish();
    }
    case M::kYcht: return BuildYchtRoomMessage(room, line, kind);
    case M::kCrvn: {
      // Built in steps because the optional 70 field breaks the chain. The CRVN form names the
      // sender in 31 and the text in 41, and sends no room at all.
      CrvnWriter w = Crvn(ctx, CrvnCommand::kRoomMessage);
      w.Field("31", ctx.own_id).Field("41", line).Field("124", kind);
      if (request_echo) w.Field("70", "1");
      return w.Finish();
    }
  }
  return {};
}

std::string BuildRoomMessageYmsgForm(const PacketContext& ctx,
                                     std::string_view room,
                                     std::string_view text,
                                     std::string_view kind) {
  // Always the YMSG V8 shape with status zero, whatever ctx.mode is, so unlike BuildRoomMessage it
  // never returns empty because of the mode. The session field still comes from ctx.
  return Ymsg(ctx, kV8, S::kRoomMessage, kStatusZero,
              ctx.own_id.size() + room.size() + text.size() + kind.size() + 28)
      .Pair("1", ctx.own_id)
      .Pair("104", room)
      .Pair("117", text)
      .Pair("124", kind)
      .Finish();
}

std::string BuildAwayEmote(const PacketContext& ctx, std::string_view room,
                           std::string_view text) {
  // Only YCHT has this packet; every other mode gets an empty string.
  if (ctx.mode != M::kYcht) return {};
  return BuildYchtAwayEmote(room, text);
}

std::string BuildRoomInvite(const PacketContext& ctx, std::string_view invitee,
                            std::string_view room) {
  switch (ctx.mode) {
    case M::kDhtml:
    case M::kYmsg:
      // The YMSG-family invite sends an empty 117 and 129="0". YCHT takes only the invitee, and
      // CRVN sends a fixed text in 41 instead of the room, so room is ignored outside the YMSG
      // family.
      return Ymsg(ctx, ctx.mode == M::kDhtml ? kVD : kV8, S::kRoomInvite,
                  ctx.mode == M::kDhtml ? kStatus5A55AA55 : kStatusZero)
          .Pair("1", ctx.own_id)
          .Pair("118", invitee)
          .Pair("104", room)
          .Pair("117", "")
          .Pair("129", "0")
          .Finish();
    case M::kYcht: return BuildYchtRoomInvite(invitee);
    case M::kCrvn:
      return Crvn(ctx, CrvnCommand::kRoomInvite)
          .Field("41", "Please Join Me")
          .Field("32", invitee)
          .Finish();
  }
  return {};
}

std::string BuildCreateRoom(const PacketContext& ctx,
                            std::string_view category_id,
                            std::string_view room_name,
                            std::string_view welcome, bool is_private) {
  switch (ctx.mode) {
    case M::kDhtml:
      // The category is trimmed in 128 but written as given in 129: " 1600 " goes out as "1600"
      // and " 1600 ". is_private maps to 126 "4" or "0".
      return Ymsg(ctx, kVD, S::kCreateRoom, kStatus5A55AA55)
          .Pair("1", ctx.own_id)
          .Pair("128", Trim(category_id))
          .Pair("104", room_name)
          .Pair("129", category_id)
          .Pair("105", welcome)
          .Pair("126", is_private ? "4" : "0")
          .Pair("62", "2")
          .Finish();
    case M::kYmsg:
      // YMSG uses V9, ignores is_private and trims neither category key.
      return Ymsg(ctx, kV9, S::kCreateRoom, kStatusZero)
          .Pair("1", ctx.own_id)
          .Pair("128", category_id)
          .Pair("104", room_name)
          .Pair("129", category_id)
          .Pair("105", welcome)
          .Pair("126", "0")
          .Pair("62", "2")
          .Finish();
    case M::kYcht:
    case M::kCrvn: break;
  }
  return {};
}

std::string BuildChatKeepAlive(const PacketContext& ctx) {
  switch (ctx.mode) {
    case M::kDhtml:
    case M::kYmsg:
      return Ymsg(ctx, ctx.mode == M::kDhtml ? kVD : kV8, S::kChatPing,
                  ctx.mode == M::kDhtml ? kStatus5A55AA55 : kStatusZero)
          .Pair("109", ctx.own_id)
          .Finish();
    // YCHT and CRVN have their own ping forms, so every mode gets a keep-alive here.
    case M::kYcht: return BuildYchtChatPing();
    case M::kCrvn: return Crvn(ctx, CrvnCommand::kChatPing).Finish();
  }
  return {};
}

std::string BuildMessengerKeepAlive(const PacketContext& ctx) {
  // DHTML is excluded here even though it is in the YMSG family.
  if (ctx.mode != M::kYmsg) return {};
  return Ymsg(ctx, kV8, S::kMessengerPing, kStatusZero)
      .Pair("109", ctx.own_id)
      .Finish();
}

std::string BuildChatLogoff(const PacketContext& ctx) {
  if (!IsYmsgFamily(ctx.mode)) return {};
  return Ymsg(ctx, ctx.mode == M::kDhtml ? kVD : kV8, S::kChatLogoff,
              ctx.mode == M::kDhtml ? kStatus5A55AA55 : kStatusZero)
      .Pair("1", ctx.own_id)
      .Finish();
}

// --- Private messages ----------------------------------------------------

std::string BuildPrivateMessage(const PacketContext& ctx,
                                std::string_view recipient,
                                std::string_view text) {
  // Computed once for both YMSG-family forms; the own id is counted twice because DHTML writes it
  // in 0 and in 1. Example: own id 5, recipient 4, text 10 gives 10+4+10+40 = 64.
  const std::size_t size = ctx.own_id.size() * 2 + recipient.size() +
                           text.size() + 40;
  switch (ctx.mode) {
    case M::kDhtml:
      // DHTML uses the alternate message service, while YMSG uses status 5A55AA56 and adds 97, 63
      // and 64.
      return Ymsg(ctx, kVD, S::kMessageAlt, kStatus5A55AA55, size)
          .Pair("0", ctx.own_id)
          .Pair("1", ctx.own_id)
          .Pair("5", recipient)
          .Pair("14", text)
          .Finish();
    case M::kYmsg:
      return Ymsg(ctx, kV9, S::kMessage, kStatus5A55AA56, size)
          .Pair("1", ctx.own_id)
          .Pair("5", recipient)
          .Pair("14", text)
          .Pair("97", "1")
          .Pair("63", ";0")
          .Pair("64", "0")
          .Finish();
    case M::kYcht: return BuildYchtPrivateMessage(ctx.own_id, recipient, text);
    case M::kCrvn:
      return Crvn(ctx, CrvnCommand::kPrivateMessage)
          .Field("32", recipient)
          .Field("31", ctx.own_id)
          .Field("41", text)
          .Finish();
  }
  return {};
}

std::string BuildPlainPrivateMessage(const PacketContext& ctx,
                                     std::string_view recipient,
                                     std::string_view text) {
  if (!IsYmsgFamily(ctx.mode)) return {};
  // Both YMSG and DHTML get the same V9 shape with status 5A55AA55 and only keys 1, 5 and 14.
  return Ymsg(ctx, kV9, S::kMessage, kStatus5A55AA55,
              ctx.own_id.size() + recipient.size() + text.size() + 16)
      .Pair("1", ctx.own_id)
      .Pair("5", recipient)
      .Pair("14", text)
      .Finish();
}

// --- Buddies -------------------------------------------------------------

std::string BuildAddBuddy(const PacketContext& ctx, std::string_view buddy_id,
                          std::string_view group) {
  // There is no mode check, so the YMSG form is built in every mode.
  std::string first = Ymsg(ctx, kV9, S::kAddBuddy, kStatusZero)
                          .Pair("1", ctx.own_id)
                          .Pair("7", buddy_id)
                          .Pair("14", "")
                          .Pair("65", group)
                          .Finish();
  // If the first packet comes back empty (for example, payload too large), the whole result is
  // empty, so the trailing ping never goes out alone.
  if (first.empty()) return {};
  return first + Ymsg(ctx, kV9, S::kMessengerPing, kStatusZero)
                     .Pair("1", ctx.own_id)
                     .Finish();
}

std::string BuildRemoveBuddy(const PacketContext& ctx,
                             std::string_view buddy_id,
                             std::string_view group) {
  // Same pattern as BuildAddBuddy, but at V10 and followed by a buddy-list packet instead of a
  // ping.
  std::string first = Ymsg(ctx, kV10, S::kRemoveBuddy, kStatusZero)
                          .Pair("1", ctx.own_id)
                          .Pair("7", buddy_id)
                          .Pair("65", group)
                          .Finish();
  if (first.empty()) return {};
  return first + Ymsg(ctx, kV10, S::kBuddyList, kStatusZero)
                     .Pair("1", ctx.own_id)
                     .Finish();
}

// --- Webcam --------------------------------------------------------------

std::string BuildWebcamViewRequest(const PacketContext& ctx,
                                   std::string_view target_id) {
  if (ctx.mode != M::kYmsg) return {};
  // Key 5 is written as key, separator, value with no closing separator, so the target id ends the
  // packet.
  return Ymsg(ctx, kV9, S::kWebcam, kStatusZero)
      .Pair("1", ctx.own_id)
      .Raw("5")
      .Raw(kFieldSep)
      .Value(target_id)
      .Finish();
}

std::string BuildWebcamStart(const PacketContext& ctx) {
  if (ctx.mode != M::kYmsg) return {};
  // The own id goes under key 11 here, not key 1.
  return Ymsg(ctx, kV9, S::kWebcam, kStatusZero)
      .Pair("11", ctx.own_id)
      .Finish();
}

std::string BuildWebcamInvite(const PacketContext& ctx,
                              std::string_view invitee) {
  if (ctx.mode != M::kYmsg) return {};
  // After the last pair, kFieldSep is written once more.
  return Ymsg(ctx, kV9, S::kWebcamInvite, kStatusZero)
      .Pair("15", ctx.own_id)
      .Pair("4", invitee)
      .Pair("11", "-7220251119")
      .Raw(kFieldSep)
      .Finish();
}

// --- CRVN only -----------------------------------------------------------

std::string BuildRoomListRequest(const PacketContext& ctx) {
  if (ctx.mode != M::kCrvn) return {};
  return Crvn(ctx, CrvnCommand::kRoomList).Finish();
}

std::string BuildUserLocationRequest(const PacketContext& ctx,
                                     std::string_view id) {
  if (ctx.mode != M::kCrvn) return {};
  return Crvn(ctx, CrvnCommand::kUserLocation).Field("32", id).Finish();
}

std::string BuildServerStatsRequest(const PacketContext& ctx) {
  if (ctx.mode != M::kCrvn) return {};
  return Crvn(ctx, CrvnCommand::kServerStats).Finish();
}

std::string BuildAdminMessage(const PacketContext& ctx, std::string_view text) {
  if (ctx.mode != M::kCrvn) return {};
  // The text goes in 32, the key that holds the user id in BuildAdminAction.
  return Crvn(ctx, CrvnCommand::kAdmin).Field("32", text).Finish();
}

std::string BuildBanAddress(const PacketContext& ctx,
                            std::string_view address) {
  if (ctx.mode != M::kCrvn) return {};
  // Uses the same admin command, with a fixed 7 in 260 and the address in 270 in place of a user
  // id.
  return Crvn(ctx, CrvnCommand::kAdmin)
      .Field("260", "7")
      .Field("270", address)
      .Finish();
}

std::string BuildAdminAction(const PacketContext& ctx, AdminAction action,
                             std::string_view id) {
  if (ctx.mode != M::kCrvn) return {};
  // One ASCII digit, '0' plus the enum value: kMakeModerator (6) becomes "6". This works because
  // every AdminAction value is a single digit. The view of length 1 leaves out the NUL.
  const char number[2] = {static_cast<char>('0' + static_cast<int>(action)),
                          '\0'};
  return Crvn(ctx, CrvnCommand::kAdmin)
      .Field("32", id)
      .Field("260", std::string_view(number, 1))
      .Finish();
}

}  // namespace zorbit
