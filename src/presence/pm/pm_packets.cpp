/*
 * Turns whole received packets into PrivateMessage or TypingNotice values. Each reader first
 * parses its protocol's header and returns nothing when the service or command is not its own.
 * YMSG payloads go through YmsgValues, which walks the key and value pairs once; YCHT splits three
 * separator-delimited fields, and CRVN asks CrvnPairs. IdFits refuses an empty or over-long sender
 * in every reader.
 */
#include "presence/pm/pm_packets.h"

#include <array>

#include "platform/npos.h"
#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

// The values of the first pairs whose key is one of `keys` (index for
// index), read pair by pair; a missing key leaves its value empty. A last
// value without its closing separator still counts.
template <std::size_t N>
std::array<std::string_view, N> YmsgValues(std::string_view payload,
                                           const std::array<std::string_view, N>& keys) {
  std::array<std::string_view, N> values{};
  // found keeps the first pair for each key, so a later duplicate "4" never overwrites a sender
  // taken earlier.
  std::array<bool, N> found{};
  std::size_t pos = 0;
  // The pair count caps the walk at kMaxPmPairs even when the pairs are tiny.
  for (std::size_t pairs = 0; pos < payload.size() && pairs < kMaxPmPairs; ++pairs) {
    const std::size_t key_end = payload.find(kFieldSep, pos);
    if (key_end == npos) break;  // a key without value
    const std::string_view key = payload.substr(pos, key_end - pos);
    const std::size_t value_start = key_end + kFieldSep.size();
    const std::size_t value_end = payload.find(kFieldSep, value_start);
    // With no closing separator, the value runs to the end of the payload, so a last field cut
    // short still counts.
    const std::string_view value =
        payload.substr(value_start, value_end == npos ? npos : value_end - value_start);
    for (std::size_t i = 0; i < N; ++i) {
      if (!found[i] && key == keys[i]) {
        found[i] = true;
        values[i] = value;
      }
    }
    // Stops after such an unterminated value; otherwise the walk resumes right after the
    // separator, at the next key.
    if (value_end == npos) break;
    pos = value_end + kFieldSep.size();
  }
  return values;
}

bool IdFits(std::string_view id) { return !id.empty() && id.size() <= kMaxPmIdBytes; }

}  // namespace

std::optional<PrivateMessage> ReadYmsgPrivateMessage(std::string_view packet) {
  const auto header = ParseYmsgHeader(packet);
  if (!header) return std::nullopt;
  if (header->service != static_cast<std::uint16_t>(YmsgService::kMessage) &&
      header->service != static_cast<std::uint16_t>(YmsgService::kMessageAlt)) {
    return std::nullopt;
  }
  const auto v = YmsgValues<3>(packet.substr(kYmsgHeaderSize), {"4", "5", "14"});
  // The sender must be non-empty, but the target may be empty here; checking it against the own id
  // is left to the rules.
  if (!IdFits(v[0]) || v[1].size() > kMaxPmIdBytes) return std::nullopt;
  return PrivateMessage{std::string(v[0]), std::string(v[1]), std::string(v[2])};
}

std::optional<PrivateMessage> ReadYchtPrivateMessage(std::string_view packet) {
  const auto header = ParseYchtHeader(packet);
  if (!header || header->command != static_cast<std::uint32_t>(YchtCommand::kPrivateMessage))
    return std::nullopt;
  const std::string_view payload = YchtPayload(packet);
  // Two separators are needed. With fewer, the payload lacks a target and a text, and the packet
  // is refused.
  const std::size_t first = payload.find(kFieldSep);
  if (first == npos) return std::nullopt;
  const std::size_t second = payload.find(kFieldSep, first + kFieldSep.size());
  if (second == npos) return std::nullopt;
  const std::string_view sender = payload.substr(0, first);
  const std::string_view target =
      payload.substr(first + kFieldSep.size(), second - first - kFieldSep.size());
  std::string_view text = payload.substr(second + kFieldSep.size());
  // find gives npos when no separator follows, and substr(0, npos) keeps the whole rest as the
  // text.
  text = text.substr(0, text.find(kFieldSep));
  if (!IdFits(sender) || target.size() > kMaxPmIdBytes) return std::nullopt;
  return PrivateMessage{std::string(sender), std::string(target), std::string(text)};
}

std::optional<PrivateMessage> ReadCrvnPrivateMessage(std::string_view packet,
                                                     std::string_view own_id) {
  const auto header = ParseCrvnHeader(packet);
  if (!header || header->command != static_cast<std::uint8_t>(CrvnCommand::kPrivateMessage))
    return std::nullopt;
  const CrvnPairs pairs(CrvnPayload(packet));
  std::string sender = pairs.Get("31");
  if (!IdFits(sender)) return std::nullopt;
  // The packet names no addressee, so the caller's own id becomes the target; the text is the "41"
  // value as CrvnPairs returns it.
  return PrivateMessage{std::move(sender), std::string(own_id), pairs.Get("41")};
}

std::optional<TypingNotice> ReadTypingNotice(std::string_view packet) {
  const auto header = ParseYmsgHeader(packet);
  if (!header || header->service != static_cast<std::uint16_t>(YmsgService::kNotify))
    return std::nullopt;
  const auto v = YmsgValues<3>(packet.substr(kYmsgHeaderSize), {"4", "13", "49"});
  // Only the sender is checked; an absent "13" or "49" leaves state or kind empty.
  if (!IdFits(v[0])) return std::nullopt;
  return TypingNotice{std::string(v[0]), std::string(v[1]), std::string(v[2])};
}

}  // namespace zorbit
