#include "filters/name_alerts.h"

#include <algorithm>
#include <cctype>

namespace zorbit {

bool NameAlerts::Mentions(std::string_view plain, std::string_view own_id) {
  if (own_id.empty() || own_id.size() > plain.size()) return false;
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  const auto it = std::search(plain.begin(), plain.end(), own_id.begin(), own_id.end(),
                              [&](char a, char b) { return lower(a) == lower(b); });
  return it != plain.end();
}

NameAlertAction NameAlerts::Add(NameAlert alert, std::int64_t now_ms, int popup_after) {
  entries_.push_back(std::move(alert));
  if (entries_.size() > kMaxEntries) entries_.pop_front();
  NameAlertAction action;
  if (!notified_once_ || now_ms - last_notify_ms_ >= kQuietMs) {
    notified_once_ = true;
    last_notify_ms_ = now_ms;
    action.notify = true;
  }
  // The window pops up once when the list reaches its size; it stays up
  // (and is refreshed) until it is closed, which empties the list.
  if (!popped_ && popup_after > 0 && entries_.size() >= static_cast<std::size_t>(popup_after)) {
    popped_ = true;
    action.popup = true;
  }
  return action;
}

}  // namespace zorbit
