#pragma once
// Readers of the received private-message packets and the typing notice.
// Each takes one whole packet (header included) and gives the fields the
// private-message rules need, or nothing for a packet that is not of its
// kind or holds no sender.
//
// Bounded and defensive: a packet is at most one frame (the header's 16-bit
// length), every reader walks it once, keeps at most the three or four
// values it needs, and refuses an id longer than kMaxPmIdBytes (no network
// id is that long; such an id would only key windows and answers).
//
// YMSG payloads are read pair by pair (key, FieldSep, value, FieldSep),
// unlike the FieldSep + key text search of FindField: a value that begins
// with a key's text (an id "5abc", a text "14...") is never taken for that
// key, so the target check of the rules sees the server's key 5.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorbit {

inline constexpr std::size_t kMaxPmIdBytes = 255;
// At most this many YMSG pairs are looked at; a server packet has a dozen.
inline constexpr std::size_t kMaxPmPairs = 512;

struct PrivateMessage {
  std::string sender;
  std::string target;  // the addressee; CRVN packets carry none: the own id
  std::string text;    // as received, markup included
};

// YMSG and DHTML services 6 and 32: 4 sender, 5 target, 14 text.
std::optional<PrivateMessage> ReadYmsgPrivateMessage(std::string_view packet);
// YCHT command 69: payload fields 1 sender, 2 target, 3 text, separated by
// FieldSep; the text runs to the next FieldSep, or is the whole rest of the
// payload when it holds none. A payload of fewer than three fields is none.
std::optional<PrivateMessage> ReadYchtPrivateMessage(std::string_view packet);
// CRVN command 48: 31 sender, 41 text (CrvnFindField); the target is
// `own_id`.
std::optional<PrivateMessage> ReadCrvnPrivateMessage(std::string_view packet,
                                                     std::string_view own_id);

// YMSG service 75: 4 sender, 13 state ("1" typing, "0" stopped), 49 kind
// ("TYPING", "GAME", ...).
struct TypingNotice {
  std::string sender;
  std::string state;
  std::string kind;
};
std::optional<TypingNotice> ReadTypingNotice(std::string_view packet);

}  // namespace zorbit
