/*
 * Keeps subscribers as id and callback pairs in subscription order. Subscribe hands out rising
 * ids, Unsubscribe removes by id, and LogPacket fans each chunk out to whoever is still
 * subscribed.
 */
#include "protocol/connection/packet_log.h"

#include <algorithm>

namespace zorbit {

int PacketLog::Subscribe(Subscriber subscriber) {
  // Ids start at 1 and only grow, so an id is never handed out twice and unsubscribing an old id
  // removes nothing.
  const int id = next_id_++;
  subscribers_.emplace_back(id, std::move(subscriber));
  return id;
}

void PacketLog::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void PacketLog::LogPacket(std::string_view bytes, PacketDirection direction) {
  if (subscribers_.empty()) return;
  // Copy so that a subscriber may change the list while it is called.
  const auto current = subscribers_;
  for (const auto& [id, fn] : current) {
    // A subscriber removed by an earlier callback in this pass is skipped. One added during the
    // pass is not in the copy and first hears the next packet.
    const bool still = std::any_of(subscribers_.begin(), subscribers_.end(),
                                   [id = id](const auto& s) { return s.first == id; });
    if (still && fn) fn(bytes, direction);
  }
}

}  // namespace zorbit
