/*
 * Records what a room session sends to its view, sender and hooks so tests can check it
 * afterwards, and builds received YMSG, YCHT and CRVN packets for the session's handlers. Each
 * recorder override stores its argument in a public field, or returns a field the test set
 * beforehand, such as answer_yes, voice or command_result. The free builders write key/value pairs
 * or fields in the order given, so a test controls repeated keys and field positions exactly.
 * RoomTest constructs the session over the view, sender and lists in SetUp and then attaches the
 * hooks, so each test starts with a fresh session and empty recorders.
 */
#pragma once
// Recording stand-ins for the room session's view, sender and hooks, and
// builders of received packets in the three protocols.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "presence/room/room_hooks.h"
#include "presence/room/room_sender.h"
#include "presence/room/room_session.h"
#include "presence/room/room_view.h"
#include "protocol/crvn_codec.h"
#include "protocol/ycht_codec.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit::testing {

class RecordingView : public RoomView {
 public:
  // Each write is kept as one entry like "write:text|red,bold". Any colour other than red or blue
  // is recorded as "black", and bold and italic are appended in that order.
  void ChatWrite(const std::string& text, ChatStyle style) override {
    std::string s = "write:" + text + "|";
    s += style.colour == ChatColour::kRed ? "red" : style.colour == ChatColour::kBlue ? "blue" : "black";
    if (style.bold) s += ",bold";
    if (style.italic) s += ",italic";
    chat.push_back(s);
  }
  void ChatNewLine() override { chat.push_back("newline"); }
  void ChatLine(const std::string& text) override { chat.push_back("line:" + text); }
  void ChatScrollToEnd() override { ++scrolls; }
  // The text is stored, and the flag is true only for the alert tone, so a later normal status
  // clears it.
  void SetStatusText(const std::string& text, StatusTone colour) override {
    status = text;
    status_alert = colour == StatusTone::kAlert;
  }
  void SetCaption(const std::string& c) override { caption = c; }
  // Records every question and returns answer_yes. A test sets that field before the call to
  // accept an offer such as the knock prompt.
  bool AskYesNo(const std::string& q) override {
    questions.push_back(q);
    return answer_yes;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void SetExpDetail(const std::string& box, const std::string& value) override {
    exp[box] = value;
  }
  void SetLoginRoomBox(const std::string& room) override { login_room_box = room; }
  // Empties both lists and counts the clear, so a test can see that a room change starts from
  // empty lists.
  void UserListClear() override {
    lists[0].clear();
    lists[1].clear();
    ++clears;
  }
  void UserListAdd(UserListId list, const std::string& name) override {
    // A list never holds one name twice.
    EXPECT_TRUE(lists[Index(list)].insert(name).second) << name;
  }
  // Removing a name that is not in the list fails the running test, because exactly one erased
  // entry is expected.
  void UserListRemove(UserListId list, const std::string& name) override {
    EXPECT_EQ(lists[Index(list)].erase(name), 1u) << name;
  }
  void UserListSetHeader(const std::string& text) override { header = text; }
  void UserListUpdateItem(const std::string& name) override { updated.push_back(name); }
  void UserStatsClear() override { ++stats_clears; }
  void UserStatsRemove(const std::string& name) override { stats_removed.push_back(name); }

  // kMain maps to lists[0], and every other list id maps to lists[1], the ignored list.
  static int Index(UserListId l) { return l == UserListId::kMain ? 0 : 1; }
  const std::set<std::string>& main() const { return lists[0]; }
  const std::set<std::string>& ignored() const { return lists[1]; }
  // Chat entries that are whole lines or written text.
  bool ChatHas(const std::string& entry) const {
    for (const auto& c : chat)
      if (c == entry) return true;
    return false;
  }

  std::vector<std::string> chat;
  int scrolls = 0;
  std::string status;
  bool status_alert = false;
  std::string caption;
  bool answer_yes = false;
  std::vector<std::string> questions;
  std::vector<std::string> messages;
  std::map<std::string, std::string> exp;
  std::string login_room_box;
  std::set<std::string> lists[2];
  int clears = 0;
  std::string header;
  std::vector<std::string> updated;
  int stats_clears = 0;
  std::vector<std::string> stats_removed;
};

class RecordingSender : public RoomSender {
 public:
  PacketContext Context() const override { return ctx; }
  // Empty packets are not recorded, so a check that nothing was sent also passes when the session
  // sends an empty string.
  void SendPacket(const std::string& packet) override {
    if (!packet.empty()) sent.push_back(packet);
  }
  // By default the session runs in YMSG mode with own id "me". Tests switch modes by changing
  // ctx.mode before calling a handler.
  PacketContext ctx{ConnectionMode::kYmsg, "me", {}};
  std::vector<std::string> sent;
};

class RecordingHooks : public RoomHooks {
 public:
  // A name is blocked only when it equals the preset field exactly. The leave filter below works
  // the same way.
  bool SmartEnterFilterBlocks(const std::string& n) override { return n == block_enter; }
  bool SmartLeaveFilterBlocks(const std::string& n) override { return n == block_leave; }
  // Returns the preset similarity whatever the two names are, so a test sets it to force a clone
  // match.
  int NameSimilarity(const std::string&, const std::string&) override { return similarity; }
  void CloneScan(const std::string& n) override { clone_scans.push_back(n); }
  void LogFiltered(const std::string& t) override { filter_log.push_back(t); }
  void ClearRoomFilterBuffers() override { ++filter_clears; }
  void OnFriendEnters(const std::string& n) override { greeted.push_back(n); }
  void SpyEyeAdd(const std::string& n) override { spy.insert(n); }
  void SpyEyeRemove(const std::string& n) override { spy.erase(n); }
  std::string RunCommand(const std::string& line) override {
    commands.push_back(line);
    return command_result;
  }
  // Appends transform_tail, so an expected post shows whether the text went through the outgoing
  // transforms.
  std::string ApplyOutgoingTransforms(const std::string& t) override { return t + transform_tail; }
  void PostToRoom(const std::string& t, RoomPostStyle s) override { posts.push_back({t, s}); }
  bool VoiceActive() override { return voice; }
  void RestartVoice(const std::string& room) override { voice_restarts.push_back(room); }
  void AutoRetrieveProfile(const std::string& n) override { profiles.push_back(n); }
  void UseOutgoingEffectTag(const std::string& tag) override { cloned.push_back(tag); }

  std::string block_enter, block_leave;
  int similarity = 0;
  std::vector<std::string> clone_scans, filter_log, greeted, commands, voice_restarts, profiles, cloned;
  int filter_clears = 0;
  std::set<std::string> spy;
  std::string command_result;
  std::string transform_tail;
  std::vector<std::pair<std::string, RoomPostStyle>> posts;
  bool voice = false;
};

// --- received packets ---------------------------------------------------

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Pairs are written in the given order, and repeated keys such as several "109" names are kept,
// which is how multi-user replies are built.
inline std::string Ymsg(YmsgService service, const Pairs& pairs) {
  YmsgWriter w(kV8, service, kStatusZero, std::string(4, '\0'));
  for (const auto& [k, v] : pairs) w.Pair(k, v);
  return w.Finish();
}

// The payload fields joined with FieldSep.
inline std::string Ycht(YchtCommand command, const std::vector<std::string>& fields) {
  // Empty fields still get their separators, so an empty topic keeps later fields in their
  // positions.
  std::string payload;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) payload += kFieldSep;
    payload += fields[i];
  }
  return BuildYchtPacket(kYchtV17D, command, payload);
}

// The occupant text of a YCHT room-entered packet (field 5): per user the
// name, 0x02, "0", data holding one " \x01", 0x02 and a space.
inline std::string YchtOccupants(const std::vector<std::string>& names) {
  std::string out;
  // The three string literals join into one per-user block that follows the name.
  for (const auto& n : names) out += n + "\x02" "0" "a \x01" "b" "\x02 ";
  return out;
}

inline std::string Crvn(CrvnCommand command, const Pairs& pairs) {
  // Fields are written in the given order, in the same way as Ymsg above.
  CrvnWriter w(command, std::string(4, '\0'));
  for (const auto& [k, v] : pairs) w.Field(k, v);
  return w.Finish();
}

// A session wired to the recorders, in YMSG mode with own id "me".
class RoomTest : public ::testing::Test {
 protected:
  // The hooks are attached after construction. Nothing the constructor might do reaches the hook
  // recorder.
  void SetUp() override {
    session = std::make_unique<RoomSession>(view, sender, lists);
    session->SetHooks(&hooks);
  }
  // Returns the session's own state by reference, so tests can preset fields such as CurrentRoom
  // or KnockTarget and inspect them afterwards.
  RoomState& state() { return session->state(); }

  // A YMSG room-entered reply: one record per name (109, 141, 142, 110,
  // 113 with the given attributes), then 104, 105, 108, 126, 129.
  static std::string YmsgEntered(const std::string& room, const std::vector<std::string>& names,
                                 const std::string& attributes = "33792",
                                 const std::string& population = "50") {
    // Each name adds a 109, 141 and 113 pair. The 104, 105, 108, 126 and 129 pairs are then
    // inserted before all of them, so the header pairs come first in the packet.
    Pairs pairs;
    for (const auto& n : names) {
      pairs.push_back({"109", n});
      pairs.push_back({"141", "nick-" + n});
      pairs.push_back({"113", attributes});
    }
    pairs.insert(pairs.begin(), {{"104", room}, {"105", "Welcome to " + room},
                                 {"108", population}, {"126", "328704"}, {"129", "1600326591"}});
    return Ymsg(YmsgService::kJoinRoom, pairs);
  }
  // Builds a single-user join for the given room, with nick, location, age and attribute fields
  // that the enter-line checks read back.
  static std::string YmsgJoin(const std::string& room, const std::string& name) {
    return Ymsg(YmsgService::kJoinRoom, {{"104", room}, {"109", name}, {"141", "Nick"},
                                         {"142", "Leeds"}, {"110", "3345"}, {"113", "1104"}});
  }
  static std::string YmsgLeave(const std::string& name) {
    return Ymsg(YmsgService::kLeaveRoom, {{"104", "x"}, {"109", name}});
  }

  // These members are declared before session, so session is destroyed first while the objects it
  // was built on still exist.
  RecordingView view;
  RecordingSender sender;
  RecordingHooks hooks;
  ListsModel lists;
  std::unique_ptr<RoomSession> session;
};

}  // namespace zorbit::testing
