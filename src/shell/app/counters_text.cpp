/*
 * Keeps running 64-bit totals of sent and received bytes and turns each counted packet into the
 * strings and gauge value of the traffic display. Each Count call adds to its total first, then
 * builds all texts from the new total.
 */
#include "shell/app/counters_text.h"

#include <algorithm>

namespace zorbit {
namespace {

TrafficTexts Texts(const char* info_prefix, std::int64_t length, std::int64_t total,
                   int room_users) {
  TrafficTexts t;
  const std::int64_t users = std::max(room_users, 0);
  const std::int64_t len = std::max<std::int64_t>(length, 0);
  // The rate is length times users in whole K, so 2048 bytes and 3 users give "3 users: 6K".
  // Negative inputs count as 0.
  t.rate_label = std::to_string(users) + " users: " + std::to_string(len * users / 1024) + "K";
  t.gauge = static_cast<int>(std::min<std::int64_t>(len, kModemGaugeMax));
  t.last_packet = std::to_string(len) + " Bytes";
  t.total = ByteTotalText(total);
  t.info_button = info_prefix + t.total;
  return t;
}

}  // namespace

std::string ByteTotalText(std::int64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " Bytes";
  return std::to_string(bytes / 1024) + "K";
}

TrafficTexts TrafficCounters::CountSent(std::int64_t length, int room_users) {
  // A zero or negative length adds nothing but still refreshes the texts.
  if (length > 0) sent_ += length;
  return Texts("Sent: ", length, sent_, room_users);
}

TrafficTexts TrafficCounters::CountReceived(std::int64_t length, int room_users) {
  if (length > 0) received_ += length;
  return Texts("Recv: ", length, received_, room_users);
}

}  // namespace zorbit
