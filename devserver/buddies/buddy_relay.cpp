/*
 * Keeps each account's buddy list and its pending add requests in memory. It turns YMSG logins,
 * buddy packets and a web form into list changes plus presence and request packets. Attach routes
 * a session's login and buddy packets to OnLogin and OnBuddyPacket, whose returned bytes go back
 * to that session; notices to other users are written at once to their sessions through the room
 * relay. lists_ keeps each owner's entries in the order they were added, and requests_ holds the
 * adders each target has not yet answered. A 131 or 132 that names a pending adder is treated as
 * the answer; any other is the user's own add or remove.
 */
#include "devserver/buddies/buddy_relay.h"

#include <algorithm>

#include "devserver/web_cookies.h"
#include "devserver/ymsg_status.h"
#include "protocol/ymsg_header.h"

namespace zorbit::devserver {
namespace {

// AddTo silently drops any addition beyond this many entries per owner.
constexpr std::size_t kMaxListEntries = 5000;

std::string Build(int service, const std::vector<std::pair<std::string, std::string>>& pairs) {
  // Every packet built here carries the same version and status and no session.
  YmsgWriter w(kV12, static_cast<YmsgService>(service), kStatusOne, kNoSession, 256);
  for (const auto& [k, v] : pairs) w.Pair(k, v);
  return w.Finish();
}

std::string HttpAnswer(std::string_view status, std::string_view text) {
  return "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
         std::to_string(text.size()) + "\r\n\r\n" + std::string(text);
}

// The value of a header (name without regard to case) in a request head.
std::string HeaderValue(std::string_view head, std::string_view name) {
  std::size_t pos = 0;
  while (pos < head.size()) {
    // A head without a final CRLF still yields its last line: find returns npos and min clamps it
    // to the size.
    const std::size_t end = std::min(head.find("\r\n", pos), head.size());
    const std::string_view line = head.substr(pos, end - pos);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && LowerAscii(line.substr(0, colon)) == LowerAscii(name)) {
      std::string_view v = line.substr(colon + 1);
      while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      return std::string(v);
    }
    // Steps over the CRLF; once past the end, the loop stops.
    pos = end + 2;
  }
  return {};
}

bool UsableId(std::string_view id) {
  if (id.empty() || id.size() > Accounts::kMaxFieldBytes) return false;
  return std::none_of(id.begin(), id.end(), [](char c) {
    // Comma and colon are refused because they delimit key 87 list text ("Group:a,b"); control
    // bytes and DEL are refused too.
    return static_cast<unsigned char>(c) < 0x20 || c == ',' || c == ':' || c == '\x7F';
  });
}

}  // namespace

void BuddyRelay::Attach(YmsgSession& session) {
  session.SetLoginHandler([this](const YmsgSession& who) { return OnLogin(who); });
  session.SetBuddyHandler([this](const YmsgSession& from, int service, const YmsgPairs& pairs) {
    return OnBuddyPacket(from, service, pairs);
  });
}

std::string BuddyRelay::PresenceFor(const YmsgSession& to, const std::vector<std::string>& ids, bool list) const {
  // The port of the receiving connection decides the service and the first key: 1 on the DHTML
  // chat port, 0 otherwise.
  const bool chat = to.port() == ChatPort::kDhtml;
  std::vector<std::pair<std::string, std::string>> pairs;
  // The DHTML form is read from its 22nd byte: its first pair is cut.
  if (chat) pairs.push_back({"1", to.id()});
  if (!chat) pairs.push_back({"0", to.id()});
  // Only the list form carries the count (key 8); the single form sent when one buddy comes online
  // has none.
  if (list) pairs.push_back({"8", std::to_string(ids.size())});
  for (const std::string& id : ids) {
    pairs.push_back({"7", id});
    pairs.push_back({"10", "0"});
    pairs.push_back({"13", "1"});
  }
  return Build(chat ? YmsgSession::kChatOnline : YmsgSession::kBuddiesOnline, pairs);
}

std::string BuddyRelay::OnLogin(const YmsgSession& who) {
  const std::string& id = who.id();
  std::string out = Build(YmsgSession::kBuddyList, {{"1", id}, {"87", ListText(id)}});
  std::vector<std::string> online;
  // Indexing lists_ creates an empty list for an owner who had none.
  for (const Entry& e : lists_[id]) {
    if (Online(e.id) && e.id != id) online.push_back(e.id);
  }
  if (!online.empty()) out += PresenceFor(who, online, true);
  // The first connection of this user (it counts itself already): who
  // lists it hears it came online.
  const auto sessions = connections_.SessionsOf(id);
  // The relay already counts `who`, so this holds when `who` is the only session of the id.
  const bool first = std::all_of(sessions.begin(), sessions.end(), [&](const YmsgSession* s) { return s == &who; });
  if (first) {
    for (const auto& [owner, entries] : lists_) {
      if (owner == id || !Lists(owner, id)) continue;
      for (const YmsgSession* s : connections_.SessionsOf(owner)) connections_.Write(s, PresenceFor(*s, {id}, false));
    }
  }
  return out;
}

void BuddyRelay::ConnectionClosed(const YmsgSession& session) {
  const std::string& id = session.id();
  // A session that never logged in has an empty id. If another connection of the same id is still
  // open, its buddies hear nothing.
  if (id.empty() || Online(id)) return;
  for (const auto& [owner, entries] : lists_) {
    if (owner != id && Lists(owner, id)) WriteTo(owner, Build(YmsgSession::kBuddyOffline, {{"7", id}}));
  }
}

std::string BuddyRelay::OnBuddyPacket(const YmsgSession& from, int service, const YmsgPairs& pairs) {
  const std::string& me = from.id();
  if (service == YmsgSession::kBuddyList) return Build(YmsgSession::kBuddyList, {{"1", me}, {"87", ListText(me)}});
  // An unusable id or one's own id is ignored and gets no reply.
  const std::string other = LowerAscii(pairs.Find("7"));
  if (!UsableId(other) || other == me) return {};
  std::set<std::string>& asked_me = requests_[me];
  // The erase both detects an answer and consumes the request, so the request is gone whether this
  // packet accepts or refuses.
  const bool answer = asked_me.erase(other) != 0;
  if (service == YmsgSession::kAddBuddy) {
    if (!answer) {
      // Key 65 names the group; Request falls back to "Chat" when it is empty.
      Request(me, other, pairs.Find("65"));
      return {};
    }
    // Accepted: both lists hold each other; both sides are told, and the
    // asker learns that its new buddy is online.
    AddTo(me, other, "Chat");
    AddTo(other, me, "Chat");
    WriteTo(other, Build(YmsgSession::kAddBuddy, {{"1", other}, {"7", me}, {"66", "0"}}));
    for (const YmsgSession* s : connections_.SessionsOf(other)) connections_.Write(s, PresenceFor(*s, {me}, false));
    // Example: when `other` is logged out, WriteTo and the loop above reach nobody, and `me` gets
    // 66 "3".
    return Build(YmsgSession::kAddBuddy, {{"1", me}, {"7", other}, {"66", Online(other) ? "0" : "3"}});
  }
  if (answer) {
    // Refused: the asker loses this user.
    RemoveFrom(other, me);
    WriteTo(other, Build(YmsgSession::kRemoveBuddy, {{"1", other}, {"65", "Chat"}, {"7", me}}));
    return {};
  }
  // This is not an answer to a request, so it is an ordinary removal from one's own list.
  RemoveFrom(me, other);
  return Build(YmsgSession::kRemoveBuddy, {{"1", me}, {"65", "Chat"}, {"7", other}});
}

void BuddyRelay::Request(const std::string& adder, const std::string& target, std::string_view group) {
  AddTo(adder, target, group.empty() ? std::string_view("Chat") : group);
  // If the target already lists the adder, the two are buddies both ways and no request is sent.
  if (Lists(target, adder)) return;  // already buddies both ways
  requests_[target].insert(adder);
  InjectRequest(target, adder);
}

bool BuddyRelay::Lists(const std::string& owner, const std::string& id) const {
  const auto it = lists_.find(owner);
  if (it == lists_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Entry& e) { return e.id == id; });
}

void BuddyRelay::AddTo(const std::string& owner, const std::string& id, std::string_view group) {
  // A duplicate is ignored, so an id keeps the group it was first added under.
  if (Lists(owner, id) || !UsableId(id)) return;
  std::vector<Entry>& entries = lists_[owner];
  if (entries.size() >= kMaxListEntries) return;
  std::string g(group);
  if (!UsableId(g)) g = "Chat";
  entries.push_back({g, id});
}

void BuddyRelay::RemoveFrom(const std::string& owner, const std::string& id) {
  const auto it = lists_.find(owner);
  if (it == lists_.end()) return;
  std::erase_if(it->second, [&](const Entry& e) { return e.id == id; });
}

std::optional<std::string> BuddyRelay::AnswerWeb(std::string_view head, std::string_view body) {
  // The request line is "METHOD target VERSION", split at its first and last space.
  const std::string_view line = head.substr(0, head.find("\r\n"));
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  // last <= first means the line has at most one space.
  if (first == std::string_view::npos || last <= first) return std::nullopt;
  const std::string_view method = line.substr(0, first);
  const std::string_view target = line.substr(first + 1, last - first - 1);
  // The query is cut only for the path comparison; GET still parses it from the full target.
  const std::string_view path = target.substr(0, target.find('?'));
  if (path != "/config/set_buddygrp") return std::nullopt;
  // An empty owner means the Cookie header is missing or does not verify.
  const std::string owner = VerifyCookie(accounts_, HeaderValue(head, "Cookie"));
  if (owner.empty()) return HttpAnswer("403 Forbidden", "<html>Please log in</html>");
  std::map<std::string, std::string> params;
  if (method == "POST") {
    std::string_view form = body;
    while (!form.empty() && (form.back() == '\n' || form.back() == '\r')) form.remove_suffix(1);
    // Trailing CR and LF are trimmed, and the body is prefixed with "?" so it has the shape of a
    // target's query.
    params = ParseQuery("?" + std::string(form));
  } else if (method == "GET") {
    params = ParseQuery(target);
  } else {
    return HttpAnswer("405 Method Not Allowed", "");
  }
  // A missing .bdl is read as empty and then rejected with 400.
  const std::string id = LowerAscii(params[".bdl"]);
  if (!UsableId(id) || id == owner) return HttpAnswer("400 Bad Request", "<html>No such id</html>");
  // Any .cmd other than "d", including none, adds the user.
  if (params[".cmd"] == "d") {
    RemoveFrom(owner, id);
  } else {
    Request(owner, id, params[".bg"]);
  }
  return HttpAnswer("200 OK", "<html>Done</html>");
}

void BuddyRelay::SetBuddies(std::string_view id, std::string_view list_text) {
  const std::string owner = LowerAscii(id);
  // Cleared before parsing, so empty text leaves the owner with an empty list.
  lists_[owner].clear();
  std::string_view rest = list_text;
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    const std::size_t colon = line.find(':');
    // Lines without a colon are skipped; an unusable group name becomes "Chat" in AddTo.
    if (colon == std::string_view::npos) continue;
    const std::string_view group = line.substr(0, colon);
    std::string_view ids = line.substr(colon + 1);
    while (!ids.empty()) {
      const std::size_t comma = ids.find(',');
      // Each piece is lower-cased; empty pieces, as from "a,,b", fail UsableId and are skipped.
      AddTo(owner, LowerAscii(ids.substr(0, comma)), group);
      ids = comma == std::string_view::npos ? std::string_view() : ids.substr(comma + 1);
    }
  }
}

std::vector<std::string> BuddyRelay::BuddiesOf(std::string_view id) const {
  std::vector<std::string> out;
  const auto it = lists_.find(LowerAscii(id));
  if (it != lists_.end()) {
    for (const Entry& e : it->second) out.push_back(e.id);
  }
  return out;
}

std::string BuddyRelay::ListText(std::string_view id) const {
  const auto it = lists_.find(LowerAscii(id));
  if (it == lists_.end()) return {};
  // Groups in the order they first appear.
  std::vector<std::string> groups;
  for (const Entry& e : it->second) {
    if (std::find(groups.begin(), groups.end(), e.group) == groups.end()) groups.push_back(e.group);
  }
  // Example: entries (Chat,a), (Work,b), (Chat,c) give "Chat:a,c\nWork:b\n".
  std::string text;
  for (const std::string& g : groups) {
    text += g + ":";
    bool first = true;
    for (const Entry& e : it->second) {
      if (e.group != g) continue;
      if (!first) text += ",";
      first = false;
      text += e.id;
    }
    text += "\n";
  }
  return text;
}

int BuddyRelay::WriteTo(std::string_view target, const std::string& bytes) {
  int reached = 0;
  for (const YmsgSession* s : connections_.SessionsOf(target)) {
    // Empty bytes write nothing and count zero; only writes that report success are counted.
    if (!bytes.empty() && connections_.Write(s, bytes)) ++reached;
  }
  return reached;
}

int BuddyRelay::InjectRaw(std::string_view target, const std::string& packet) { return WriteTo(target, packet); }

int BuddyRelay::InjectRequest(std::string_view target, std::string_view from) {
  int reached = 0;
  for (const YmsgSession* s : connections_.SessionsOf(target)) {
    // Key 1 carries each receiving connection's own id, so a user with several connections gets
    // one request on each.
    if (connections_.Write(s, Build(YmsgSession::kBuddyRequest, {{"1", s->id()}, {"3", std::string(from)}, {"14", ""}})))
      ++reached;
  }
  return reached;
}

int BuddyRelay::InjectPresenceList(std::string_view target, const std::vector<std::string>& ids) {
  int reached = 0;
  for (const YmsgSession* s : connections_.SessionsOf(target)) {
    if (connections_.Write(s, PresenceFor(*s, ids, true))) ++reached;
  }
  return reached;
}

int BuddyRelay::InjectOffline(std::string_view target, std::string_view id) {
  return WriteTo(target, Build(YmsgSession::kBuddyOffline, {{"7", std::string(id)}}));
}

}  // namespace zorbit::devserver
