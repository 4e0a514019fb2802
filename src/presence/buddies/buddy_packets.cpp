#include "presence/buddies/buddy_packets.h"

#include <unordered_set>

#include "platform/npos.h"
#include "presence/buddies/online_buddies.h"
#include "protocol/crvn_codec.h"
#include "protocol/crvn_pairs.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool IsTrimmed(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// Walks the pairs of a YMSG payload (no header, no leading separator) and
// calls visit(key, value) for each. A last value without its closing
// separator counts; a key without a value ends the walk.
template <typename Visit>
void ForEachPair(std::string_view payload, Visit visit) {
  std::size_t pos = 0;
  while (pos < payload.size()) {
    const std::size_t key_end = payload.find(kFieldSep, pos);
    if (key_end == npos) return;
    const std::string_view key = payload.substr(pos, key_end - pos);
    const std::size_t value_start = key_end + kFieldSep.size();
    const std::size_t value_end = payload.find(kFieldSep, value_start);
    const std::string_view value = payload.substr(value_start, value_end == npos ? npos : value_end - value_start);
    if (!visit(key, value)) return;
    if (value_end == npos) return;
    pos = value_end + kFieldSep.size();
  }
}

std::string_view Payload(std::string_view packet) {
  return packet.size() > kYmsgHeaderSize ? packet.substr(kYmsgHeaderSize) : std::string_view();
}

// The value of the first pair with `key`.
std::optional<std::string_view> FirstValue(std::string_view packet, std::string_view key) {
  std::optional<std::string_view> found;
  ForEachPair(Payload(packet), [&](std::string_view k, std::string_view v) {
    if (k != key) return true;
    found = v;
    return false;
  });
  return found;
}

}  // namespace

std::optional<std::string> CleanBuddyName(std::string_view text) {
  while (!text.empty() && IsTrimmed(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty() || text.size() > kMaxBuddyIdBytes) return std::nullopt;
  for (char c : text) {
    if (IsControl(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return std::string(text);
}

PresenceReport ReadPresence(std::string_view packet, bool chat_form) {
  PresenceReport report;
  bool first = true;
  bool in_group = false;
  std::vector<std::string> groups;
  ForEachPair(Payload(packet), [&](std::string_view key, std::string_view value) {
    if (first && chat_form) {
      first = false;
      return true;
    }
    first = false;
    if (key == "8") {
      report.list = true;
    } else if (key == "7") {
      // A key 7 inside a group (no key 13 before it) belongs to that group.
      // The single form reads only the first group; whether key 8 makes it
      // a list may show after the groups, so all are kept until the end.
      if (!in_group) {
        in_group = true;
        groups.emplace_back(value);
      }
    } else if (key == "13") {
      in_group = false;
    }
    return true;
  });
  if (!report.list && groups.size() > 1) groups.resize(1);
  for (const std::string& g : groups) {
    if (auto id = CleanBuddyName(g)) report.ids.push_back(std::move(*id));
  }
  return report;
}

std::string ReadOfflineBuddy(std::string_view packet) {
  const auto v = FirstValue(packet, "7");
  if (!v) return {};
  return CleanBuddyName(*v).value_or(std::string());
}

std::optional<std::string> ReadBuddyListText(std::string_view packet) {
  const auto v = FirstValue(packet, "87");
  if (!v) return std::nullopt;
  return std::string(*v);
}

std::vector<std::string> ParseBuddyListText(std::string_view text) {
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  auto take = [&](std::string_view piece) {
    if (ids.size() >= kMaxBuddyListIds) return;
    auto id = CleanBuddyName(piece);
    if (!id || !seen.insert(FoldBuddyId(*id)).second) return;
    ids.push_back(std::move(*id));
  };
  const std::size_t first_colon = text.find(':');
  std::size_t i = first_colon == npos ? 0 : first_colon + 1;
  std::size_t piece_start = i;
  // The next ":" at or after the scan position; found once per group.
  std::size_t next_colon = first_colon == npos ? npos : text.find(':', i);
  while (i < text.size()) {
    const char c = text[i];
    if (c == ',') {
      take(text.substr(piece_start, i - piece_start));
      piece_start = ++i;
      continue;
    }
    if ((c == '\n' || c == '\r') && next_colon != npos) {
      if (next_colon < i) next_colon = text.find(':', i);
      if (next_colon != npos) {
        // The line break through the next ":" is the next group's name.
        take(text.substr(piece_start, i - piece_start));
        i = next_colon + 1;
        piece_start = i;
        next_colon = text.find(':', i);
        continue;
      }
    }
    ++i;
  }
  take(text.substr(piece_start));
  return ids;
}

std::string ReadBuddyRequest(std::string_view packet) {
  const auto v = FirstValue(packet, "3");
  if (!v) return {};
  return CleanBuddyName(*v).value_or(std::string());
}

BuddyAddedReply ReadBuddyAdded(std::string_view packet) {
  BuddyAddedReply reply;
  bool have_buddy = false;
  bool have_state = false;
  ForEachPair(Payload(packet), [&](std::string_view key, std::string_view value) {
    if (key == "7" && !have_buddy) {
      have_buddy = true;
      reply.buddy = CleanBuddyName(value).value_or(std::string());
    } else if (key == "66" && !have_state) {
      have_state = true;
      reply.state = std::string(value);
    }
    return !(have_buddy && have_state);
  });
  return reply;
}

std::string ReadBuddyRemoved(std::string_view packet) {
  int n = 0;
  std::string buddy;
  ForEachPair(Payload(packet), [&](std::string_view, std::string_view value) {
    if (++n < 3) return true;
    buddy = CleanBuddyName(value).value_or(std::string());
    return false;
  });
  return buddy;
}

CrvnBuddyAction ReadCrvnBuddyAction(std::string_view packet) {
  const CrvnPairs pairs(CrvnPayload(packet));
  CrvnBuddyAction a;
  a.action = pairs.Get("120");
  a.argument = pairs.Get("121");
  // Present means: the key is in the packet, even with an empty text.
  if (pairs.Has("100")) a.success = pairs.Get("100");
  if (pairs.Has("200")) a.error = pairs.Get("200");
  return a;
}

std::vector<std::string> SplitCrvnNames(std::string_view argument) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = argument.find(',', start);
    if (auto id = CleanBuddyName(argument.substr(start, comma == npos ? npos : comma - start))) {
      names.push_back(std::move(*id));
    }
    if (comma == npos) break;
    start = comma + 1;
  }
  return names;
}

}  // namespace zorbit
