/*
 * Keeps the spied room's users in a hash map keyed by the lower-cased id, each entry holding the
 * first spelling, its tick and an arrival number. Spied lines go into a deque that is trimmed from
 * the front. Users() rebuilds arrival order by sorting on that number, and LogText() flattens the
 * deque for saving.
 */
#include "automation/chat_spy.h"

#include <algorithm>

#include "platform/text_search.h"

namespace zorbit {
using markup::LowerAscii;
using markup::Trim;

bool ChatSpy::AddUser(const std::string& id) {
  if (id.empty() || users_.size() >= kMaxUsers) return false;
  // next_order_ is bumped before emplace runs, so a refused duplicate still uses up a number; only
  // relative order is used, so such gaps change nothing.
  return users_.emplace(LowerAscii(id), User{id, false, next_order_++}).second;
}

bool ChatSpy::RemoveUser(const std::string& id) { return users_.erase(LowerAscii(id)) > 0; }

void ChatSpy::ClearUsers() { users_.clear(); }

void ChatSpy::SetTicked(const std::string& id, bool ticked) {
  const auto it = users_.find(LowerAscii(id));
  if (it != users_.end()) it->second.ticked = ticked;
}

bool ChatSpy::IsTicked(const std::string& id) const {
  const auto it = users_.find(LowerAscii(id));
  return it != users_.end() && it->second.ticked;
}

std::vector<std::pair<std::string, bool>> ChatSpy::Users() const {
  std::vector<const User*> sorted;
  sorted.reserve(users_.size());
  for (const auto& entry : users_) sorted.push_back(&entry.second);
  std::sort(sorted.begin(), sorted.end(), [](const User* a, const User* b) { return a->order < b->order; });
  std::vector<std::pair<std::string, bool>> out;
  out.reserve(sorted.size());
  for (const User* u : sorted) out.emplace_back(u->id, u->ticked);
  return out;
}

void ChatSpy::Append(SpyLine line) {
  if (line.text.size() > kMaxLineBytes) line.text.resize(kMaxLineBytes);
  log_.push_back(std::move(line));
  while (log_.size() > kMaxLines) log_.pop_front();
}

std::string ChatSpy::LogText() const {
  std::string out;
  for (const SpyLine& line : log_) out += line.sender + ": " + line.text + "\r\n";
  return out;
}

}  // namespace zorbit
