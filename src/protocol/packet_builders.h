#pragma once
// Every packet the client sends, in the form of the connection mode asked
// for. Each builder returns the whole packet (header with the computed
// length, then the payload) for the caller to hand to the send path.
//
// Conventions:
//  - A packet that does not exist in the mode asked for is "nothing": the
//    builder returns an empty string (sending it sends nothing).
//  - Builders only build. Side effects that go with some packets (the knock
//    target, "Entered Chat Room..", recent rooms, InRoom...) are the
//    caller's.
//  - Values never add fields: separator bytes inside a value (0xC0 0x80, and
//    0xEA 0xAE in CRVN mode) are dropped (packet_values.h).
//  - A payload over 65535 bytes cannot be framed; such a builder returns an
//    empty string.
#include <string>
#include <string_view>

#include "protocol/crvn_codec.h"
#include "protocol/session_id.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_header.h"
#include "state/connection_mode.h"

namespace zorbit {

// What every builder needs from the connection.
struct PacketContext {
  ConnectionMode mode = ConnectionMode::kDhtml;
  std::string own_id;  // OwnId, the logged-in id
  SessionId session;   // SessionId; empty writes four zero bytes
};

// --- Login (one packet per mode) -----------------------------------------

// YMSG: V11, service 87, status 0, zero session; 1=own id.
std::string BuildLoginRequest(std::string_view own_id);
// YMSG: V12, service 84; status 00 00 00 0C when invisible, else 5A 55 AA 55;
// session from the challenge packet; 6=result1, 96=result2, 0, 2 and 1=own
// id, 135="6, 0, 0, 1643".
std::string BuildLoginResponse(std::string_view own_id,
                               std::string_view result1,
                               std::string_view result2, bool invisible,
                               const SessionId& challenge_session);
// DHTML: VD, service 30, 5A 55 AA 55, zero session; 0=own id, 1=own id,
// 6=cookie, then "2" FieldSep own id without closing separator.
std::string BuildWebLogin(std::string_view own_id, std::string_view cookie);
// CRVN: command 1, zero session; 1=own id, 81=password, 104=room.
std::string BuildCrvnLogin(std::string_view own_id, std::string_view password,
                           std::string_view room);
// The packet written on connecting in `mode`: YMSG login request, DHTML web
// login, YCHT login (own id, cookie) or CRVN login.
std::string BuildConnectLogin(ConnectionMode mode, std::string_view own_id,
                              std::string_view password,
                              std::string_view cookie, std::string_view room);

// --- Room session --------------------------------------------------------

// YMSG/DHTML only. The YMSG form ends with the bare key text "6".
std::string BuildChatOnline(const PacketContext& ctx);
std::string BuildJoinRoom(const PacketContext& ctx, std::string_view room);
std::string BuildGotoUser(const PacketContext& ctx, std::string_view target_id);
// kind: "1" normal line, "2" emote (YCHT: command 67 for "2", else 65).
// request_echo: CRVN only, appends 70="1" ("Request Echo Chat").
std::string BuildRoomMessage(const PacketContext& ctx, std::string_view room,
                             std::string_view line, std::string_view kind,
                             bool request_echo = false);
// The YMSG-form room message sent whatever the mode (V8, 168, status 0,
// the context's session field), with a free 124 value.
std::string BuildRoomMessageYmsgForm(const PacketContext& ctx,
                                     std::string_view room,
                                     std::string_view text,
                                     std::string_view kind);
// YCHT only (command 33): room FieldSep "10" FieldSep text.
std::string BuildAwayEmote(const PacketContext& ctx, std::string_view room,
                           std::string_view text);
// YMSG, DHTML, YCHT, CRVN; the room is used by the YMSG/DHTML forms only.
std::string BuildRoomInvite(const PacketContext& ctx, std::string_view invitee,
                            std::string_view room);
// YMSG/DHTML only. The DHTML form sends 126 "4" for a private room and trims
// blanks from the category in 128; the YMSG form always sends 126 "0".
std::string BuildCreateRoom(const PacketContext& ctx,
                            std::string_view category_id,
                            std::string_view room_name,
                            std::string_view welcome, bool is_private);
std::string BuildChatKeepAlive(const PacketContext& ctx);
// YMSG only.
std::string BuildMessengerKeepAlive(const PacketContext& ctx);
// YMSG/DHTML only.
std::string BuildChatLogoff(const PacketContext& ctx);

// --- Private messages ----------------------------------------------------

std::string BuildPrivateMessage(const PacketContext& ctx,
                                std::string_view recipient,
                                std::string_view text);
// YMSG/DHTML only: V9, service 6, 5A 55 AA 55; 1, 5, 14 (automatic replies).
std::string BuildPlainPrivateMessage(const PacketContext& ctx,
                                     std::string_view recipient,
                                     std::string_view text);

// --- Buddies (any mode; two packets back to back in one string) ----------

// V9 131 (1, 7, 14=empty, 65=group) followed by V9 18 (1=own id).
std::string BuildAddBuddy(const PacketContext& ctx, std::string_view buddy_id,
                          std::string_view group);
// V10 132 (1, 7, 65=group) followed by V10 85 (1=own id).
std::string BuildRemoveBuddy(const PacketContext& ctx,
                             std::string_view buddy_id,
                             std::string_view group);

// --- Webcam (YMSG only) --------------------------------------------------

std::string BuildWebcamViewRequest(const PacketContext& ctx,
                                   std::string_view target_id);
std::string BuildWebcamStart(const PacketContext& ctx);
std::string BuildWebcamInvite(const PacketContext& ctx,
                              std::string_view invitee);

// --- CRVN only -----------------------------------------------------------

std::string BuildRoomListRequest(const PacketContext& ctx);
std::string BuildUserLocationRequest(const PacketContext& ctx,
                                     std::string_view id);  // "/finger"
std::string BuildServerStatsRequest(const PacketContext& ctx);
std::string BuildAdminMessage(const PacketContext& ctx, std::string_view text);
std::string BuildBanAddress(const PacketContext& ctx, std::string_view address);

// Command 160 actions on a user: 32=id, 260=the action's number.
enum class AdminAction {
  kKick = 1,
  kBanUser = 2,
  kUnban = 4,
  kMakeAdmin = 5,
  kMakeModerator = 6,
};
std::string BuildAdminAction(const PacketContext& ctx, AdminAction action,
                             std::string_view id);

}  // namespace zorbit
