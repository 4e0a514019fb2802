/*
 * Builds YMSG packets from key/value pairs in the given order, and provides a session whose
 * outbound calls are recorded rather than acted on. BuddyRig is both the ports object and the
 * owner of the friends list, and it hands itself and that list to its BuddySession. Tests call the
 * session's handlers, then read sent, status, lines, the change counters and friends. Set mode,
 * auto_reject, file_exists and file_lines before the handler call that reads them.
 */
#pragma once
// A BuddySession with recording ports, and builders of the packets a
// server sends.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "presence/buddies/buddy_session.h"
#include "protocol/crvn_codec.h"
#include "protocol/ymsg_header.h"

namespace zorbit::testing {

using Pairs = std::initializer_list<std::pair<std::string, std::string>>;

inline std::string YmsgPacket(int service, const std::vector<std::pair<std::string, std::string>>& pairs) {
  YmsgWriter w(kV12, static_cast<YmsgService>(service), kStatusZero, std::string(4, '\0'), 1024);
  for (const auto& [k, v] : pairs) w.Pair(k, v);
  return w.Finish();
}
inline std::string YmsgPacket(int service, Pairs pairs) {
  return YmsgPacket(service, std::vector<std::pair<std::string, std::string>>(pairs));
}

struct BuddyRig : BuddyPorts {
  // The session takes *this and friends while the rig is being built; friends is declared before
  // session, so it is already constructed when the session receives it.
  BuddyRig() : session(*this, friends) {}

  PacketContext Context() override {
    PacketContext ctx;
    ctx.mode = mode;
    ctx.own_id = "me";
    return ctx;
  }
  void SendPacket(const std::string& packet) override { sent.push_back(packet); }
  void ShowAlertStatus(const std::string& text) override { status.push_back(text); }
  void ChatLine(const std::string& text) override { lines.push_back(text); }
  void OnlineChanged() override { ++online_changes; }
  void FriendsChanged() override { ++friends_changes; }
  void RequestsChanged() override { ++request_changes; }
  bool AutoRejectAddBuddy() override { return auto_reject; }
  bool LocalFriendsFileExists() override { return file_exists; }
  void LoadLocalFriendsFile(SortedList& into) override { into = SortedList(file_lines); }
  // Saving records the lines and marks the file as existing, so a later LocalFriendsFileExists
  // call sees it as a real file would.
  void SaveLocalFriendsFile(const SortedList& list) override {
    saved = list.lines();
    file_exists = true;
  }

  ConnectionMode mode = ConnectionMode::kYmsg;
  bool auto_reject = false;
  bool file_exists = false;
  std::vector<std::string> file_lines;
  std::vector<std::string> saved;
  std::vector<std::string> sent;
  std::vector<std::string> status;
  std::vector<std::string> lines;
  int online_changes = 0;
  int friends_changes = 0;
  int request_changes = 0;
  SortedList friends;
  BuddySession session;
};

}  // namespace zorbit::testing
