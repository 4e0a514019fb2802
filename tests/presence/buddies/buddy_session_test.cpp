// BuddySession: what each packet does to the lists, the status bar and the
// wire, and the request queue that replaced a modal dialog per request.
#include "presence/buddies/buddy_session.h"

#include <gtest/gtest.h>

#include "buddy_rig.h"
#include "presence/buddies/away_state.h"
#include "presence/buddies/custom_names.h"
#include "presence/buddies/group_message.h"
#include "protocol/ymsg_fields.h"

namespace zorbit::testing {
namespace {

using Ids = std::vector<std::string>;

// A list-form presence packet: the own id under keys 0 and 1, the id count under key 8, then one
// key 7 and key 13 pair per id.
std::string PresenceList(const Ids& ids) {
  std::vector<std::pair<std::string, std::string>> pairs{{"0", "me"}, {"1", "me"}, {"8", std::to_string(ids.size())}};
  for (const auto& id : ids) {
    pairs.push_back({"7", id});
    pairs.push_back({"13", "1"});
  }
  return YmsgPacket(1, pairs);
}

// The services of the packets in one sent string, in order.
std::vector<int> Services(const std::string& bytes) {
  std::vector<int> out;
  std::size_t pos = 0;
  // Walks packets laid end to end. Each header gives the payload length, so the next header starts
  // kYmsgHeaderSize + payload_length further on; payloads of 10 and 0 bytes put headers at 0 and
  // kYmsgHeaderSize + 10. A tail shorter than a header, or one that fails to parse, ends the walk.
  while (pos + kYmsgHeaderSize <= bytes.size()) {
    const auto h = ParseYmsgHeader(std::string_view(bytes).substr(pos));
    if (!h) break;
    out.push_back(h->service);
    pos += kYmsgHeaderSize + h->payload_length;
  }
  return out;
}

TEST(BuddyPresence, AListIsSilentAndASingleBuddyIsToldOnce) {
  BuddyRig rig;
  rig.session.HandlePresence(PresenceList({"amy", "bob", "carl"}), false);
  EXPECT_EQ(rig.session.online().ids(), (Ids{"amy", "bob", "carl"}));
  EXPECT_TRUE(rig.status.empty());
  EXPECT_EQ(rig.online_changes, 1);  // one change per packet, not per id
  rig.session.HandlePresence(YmsgPacket(1, {{"7", "dora"}, {"13", "1"}}), false);
  // Only a single-form report names the buddy in the status bar.
  EXPECT_EQ(rig.status, (Ids{"Messenger buddy: dora Has just come on Messenger"}));
  // Already online: nothing shown.
  rig.session.HandlePresence(YmsgPacket(1, {{"7", "DORA"}, {"13", "1"}}), false);
  EXPECT_EQ(rig.status.size(), 1u);
  // Not a buddy: still online (the server decides whom to report).
  EXPECT_FALSE(rig.session.IsBuddy("dora"));
}

TEST(BuddyPresence, OfflineIsToldEvenForAnIdNeverOnline) {
  BuddyRig rig;
  rig.session.HandlePresence(PresenceList({"amy"}), false);
  rig.session.HandleOffline(YmsgPacket(2, {{"7", "amy"}}));
  rig.session.HandleOffline(YmsgPacket(2, {{"7", "zed"}}));
  EXPECT_TRUE(rig.session.online().ids().empty());
  EXPECT_EQ(rig.status, (Ids{"Messenger buddy: amy Has just gone offline in Messenger",
                             "Messenger buddy: zed Has just gone offline in Messenger"}));
  // The list packet and amy's removal each count as a change; zed was never online, so his report
  // shows text but changes no list.
  EXPECT_EQ(rig.online_changes, 2);
}

TEST(BuddyPresence, TheOnlineListIsCapped) {
  BuddyRig rig;
  Ids many;
  for (int i = 0; i < 6000; ++i) many.push_back("u" + std::to_string(i));
  // Several packets (one cannot hold 6,000 groups).
  for (std::size_t i = 0; i < many.size(); i += 1000) {
    // Six packets of 1,000 ids each arrive, and the online list stops growing at
    // kMaxOnlineBuddies.
    rig.session.HandlePresence(PresenceList(Ids(many.begin() + i, many.begin() + i + 1000)), false);
  }
  EXPECT_EQ(rig.session.online().size(), kMaxOnlineBuddies);
  // A new login empties the online list.
  rig.session.StartLogin();
  EXPECT_EQ(rig.session.online().size(), 0u);
}

TEST(BuddyList, IsTakenOnlyWhileTheOwnListIsEmpty) {
  struct Case {
    const char* name;
    ConnectionMode mode;
    Ids before;
    bool file;
    std::vector<std::pair<std::string, std::string>> pairs;
    Ids after;
    Ids saved;
  };
  // Packet text replaces the list only while the own list is empty. In kYmsg mode the local file
  // is ignored. In kDhtml mode an existing file supplies the list instead; without one, the
  // packet's ids are taken and saved as the new file.
  const Case cases[] = {
      {"ymsg", ConnectionMode::kYmsg, {}, false, {{"87", "Friends:Amy,bob\nWork:carl\n"}}, {"Amy", "bob", "carl"}, {}},
      {"ymsg, file or not", ConnectionMode::kYmsg, {}, true, {{"87", "G:amy\n"}}, {"amy"}, {}},
      {"own list kept", ConnectionMode::kYmsg, {"zed"}, false, {{"87", "G:amy\n"}}, {"zed"}, {}},
      {"no key 87", ConnectionMode::kYmsg, {}, false, {{"1", "me"}}, {}, {}},
      {"key 87 without colon", ConnectionMode::kYmsg, {}, false, {{"87", "amy,bob"}}, {"amy", "bob"}, {}},
      {"dhtml with the file", ConnectionMode::kDhtml, {}, true, {{"87", "G:amy\n"}}, {"fromfile"}, {}},
      {"dhtml without the file", ConnectionMode::kDhtml, {}, false, {{"87", "G:amy\n"}}, {"amy"}, {"amy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuddyRig rig;
    rig.mode = c.mode;
    rig.file_exists = c.file;
    // This is set in every case, but only the dhtml-with-file case reads it.
    rig.file_lines = {"fromfile"};
    rig.friends = SortedList(c.before);
    rig.session.HandleBuddyList(YmsgPacket(85, c.pairs));
    EXPECT_EQ(rig.friends.lines(), c.after);
    EXPECT_EQ(rig.saved, c.saved);
  }
}

TEST(BuddyRequests, AreQueuedOncePerRequesterAndCapped) {
  BuddyRig rig;
  for (int round = 0; round < 3; ++round) {
    // Three rounds repeat the same 100 requesters, and the repeats are not queued again.
    for (int i = 0; i < 100; ++i) rig.session.HandleRequest(YmsgPacket(15, {{"3", "asker" + std::to_string(i)}}));
  }
  rig.session.HandleRequest(YmsgPacket(15, {{"3", "ASKER0"}}));
  rig.session.HandleRequest(YmsgPacket(15, {{"1", "me"}}));  // no requester
  // The queue keeps the earliest distinct requesters in arrival order, up to kMaxPendingRequests.
  // ASKER0 matches asker0 ignoring case, and a packet without key 3 adds nothing.
  ASSERT_EQ(rig.session.pendingRequests().size(), kMaxPendingRequests);
  EXPECT_EQ(rig.session.pendingRequests().front(), "asker0");
  EXPECT_EQ(rig.session.pendingRequests().back(), "asker19");
  EXPECT_TRUE(rig.sent.empty());
  // An answer frees a place for a new requester.
  EXPECT_TRUE(rig.session.AnswerRequest("asker0", false));
  // Answering removes the entry, so a second answer for the same id fails.
  EXPECT_FALSE(rig.session.AnswerRequest("asker0", true));  // answered already
  rig.session.HandleRequest(YmsgPacket(15, {{"3", "late_one"}}));
  EXPECT_EQ(rig.session.pendingRequests().back(), "late_one");
}

TEST(BuddyRequests, AnswersSendTheirPacketsAndAutoRejectSendsNothing) {
  struct Case {
    bool accept;
    std::vector<int> services;
    std::string group;
  };
  // Accepting sends one string holding two packets, services 131 then 18, with group "chat";
  // refusing sends 132 then 85 with group "Chat".
  for (const Case& c : {Case{true, {131, 18}, "chat"}, Case{false, {132, 85}, "Chat"}}) {
    BuddyRig rig;
    rig.session.HandleRequest(YmsgPacket(15, {{"3", "asker"}}));
    ASSERT_TRUE(rig.session.AnswerRequest("asker", c.accept));
    ASSERT_EQ(rig.sent.size(), 1u);
    EXPECT_EQ(Services(rig.sent[0]), c.services);
    // The first packet must name the requester under key 7 and the group under key 65.
    const std::string first = YmsgPrefixedPayload(rig.sent[0]);
    EXPECT_EQ(FindField(first, "7"), "asker");
    EXPECT_EQ(FindField(first, "65"), c.group);
    EXPECT_TRUE(rig.session.pendingRequests().empty());
  }
  BuddyRig rejecting;
  rejecting.auto_reject = true;
  rejecting.session.HandleRequest(YmsgPacket(15, {{"3", "asker"}}));
  EXPECT_TRUE(rejecting.session.pendingRequests().empty());
  // With auto-reject on, the request is not queued and no change is signalled.
  EXPECT_EQ(rejecting.request_changes, 0);
}

TEST(BuddyReplies, AddedAndRemovedChangeTheLists) {
  struct Case {
    const char* name;
    int service;
    std::vector<std::pair<std::string, std::string>> pairs;
    Ids friends;
    Ids online;
  };
  // Each rig starts with bob as a friend and online. Added with state 3 makes a friend only; state
  // 0 also puts the id online after bob; any other state, or a name holding a line break, changes
  // nothing. Removal matches ignoring case and clears bob from both lists.
  const Case cases[] = {
      {"added, state 3", 131, {{"1", "me"}, {"7", "amy"}, {"66", "3"}}, {"amy", "bob"}, {"bob"}},
      {"added, state 0", 131, {{"1", "me"}, {"7", "amy"}, {"66", "0"}}, {"amy", "bob"}, {"bob", "amy"}},
      {"added, other state", 131, {{"1", "me"}, {"7", "amy"}, {"66", "2"}}, {"bob"}, {"bob"}},
      {"added, forged line break", 131, {{"1", "me"}, {"7", "a\r\nb"}, {"66", "3"}}, {"bob"}, {"bob"}},
      {"removed", 132, {{"1", "me"}, {"65", "Chat"}, {"7", "BOB"}}, {}, {}},
      {"removed, not a buddy", 132, {{"1", "me"}, {"65", "Chat"}, {"7", "zed"}}, {"bob"}, {"bob"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuddyRig rig;
    rig.friends.Add("bob");
    rig.session.HandlePresence(PresenceList({"bob"}), false);
    // Both handlers run in every case, and the one given an empty string must leave the lists
    // untouched.
    rig.session.HandleAdded(c.service == 131 ? YmsgPacket(131, c.pairs) : "");
    rig.session.HandleRemoved(c.service == 132 ? YmsgPacket(132, c.pairs) : "");
    EXPECT_EQ(rig.friends.lines(), c.friends);
    EXPECT_EQ(rig.session.online().ids(), c.online);
  }
}

std::string Crvn39(const std::vector<std::pair<std::string, std::string>>& fields) {
  // A kBuddyMessage command with each field written in the given order.
  CrvnWriter w(CrvnCommand::kBuddyMessage, std::string(4, '\0'));
  for (const auto& [k, v] : fields) w.Field(k, v);
  return w.Finish();
}

TEST(BuddyCrvn, ActionsTrimNamesAndRefuseControlBytes) {
  BuddyRig rig;
  // Field 120 picks the action and field 121 lists comma-separated names. Action 1 adds friends:
  // spaces and CR LF around a name are trimmed, and the piece with a bare line break inside is
  // refused.
  rig.session.HandleCrvn(Crvn39({{"120", "1"}, {"121", " amy\r\n,bad\nname, bob"}}));
  EXPECT_EQ(rig.friends.lines(), (Ids{"amy", "bob"}));
  // Action 2 replaces the online list, and with an empty field 121 it empties the list.
  rig.session.HandleCrvn(Crvn39({{"120", "2"}, {"121", "amy,carl\r\n"}}));
  EXPECT_EQ(rig.session.online().ids(), (Ids{"amy", "carl"}));
  rig.session.HandleCrvn(Crvn39({{"120", "3"}, {"121", " dora "}}));
  // Action 3 adds one id online, and action 4 removes one.
  rig.session.HandleCrvn(Crvn39({{"120", "4"}, {"121", "amy"}}));
  EXPECT_EQ(rig.session.online().ids(), (Ids{"carl", "dora"}));
  rig.session.HandleCrvn(Crvn39({{"120", "2"}, {"121", ""}}));
  EXPECT_TRUE(rig.session.online().ids().empty());
  // Fields 100 and 200 become success and error chat lines even though field 120 names no action.
  rig.session.HandleCrvn(Crvn39({{"120", " "}, {"100", "all good"}, {"200", "oops"}}));
  EXPECT_EQ(rig.lines, (Ids{"Buddy Server Message, Success: all good", "Buddy Server Message, Error: oops"}));
}

TEST(CustomNames, TheSecondNameReplacesTheFirst) {
  std::vector<std::string> lines{"zed,z"};
  // The pair is stored lower-cased as an "id,name" line. The id matches ignoring case, so the
  // second name replaces amy's line instead of adding another.
  EXPECT_EQ(AssignCustomName(lines, "Amy", "Sweetie"), std::optional<std::string>("sweetie"));
  EXPECT_EQ(AssignCustomName(lines, "amy", "Honey"), std::optional<std::string>("honey"));
  EXPECT_EQ(lines, (Ids{"zed,z", "amy,honey"}));
  // An empty id, an empty name or a line break refuses the assignment and leaves the lines as they
  // were.
  EXPECT_EQ(AssignCustomName(lines, "", "x"), std::nullopt);
  EXPECT_EQ(AssignCustomName(lines, "bob", ""), std::nullopt);
  EXPECT_EQ(AssignCustomName(lines, "b\r\nob", "x"), std::nullopt);
  EXPECT_EQ(lines.size(), 2u);
}

TEST(Away, ChoicesPostTheirEmotesAndEnterComesBackOnce) {
  struct Step {
    const char* choice;  // nullptr: Enter in the input box
    std::optional<std::string> emote;
    bool away;
  };
  const Step steps[] = {
      {nullptr, std::nullopt, false},
      {"Be Right Back", "is away (Be Right Back)", true},
      {nullptr, "is back", false},
      {nullptr, std::nullopt, false},
      {"Custom Away", "is away (gone fishing)", true},
      {"I'm Available", "is back (I'm Available)", false},
      {nullptr, std::nullopt, false},
  };
  AwayState away;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.choice ? s.choice : "Enter");
    // Choose returns a string, while ReturnFromAway may return none.
    const auto emote = s.choice ? std::optional<std::string>(away.Choose(s.choice, "gone fishing")) : away.ReturnFromAway();
    EXPECT_EQ(emote, s.emote);
    EXPECT_EQ(away.away(), s.away);
  }
}

TEST(GroupMessages, WalkACopyFromTheLastToTheFirst) {
  Ids live{"amy", "bob", "carl"};
  // GroupMessage copies the ids when it is built, so clearing live below leaves the run unchanged.
  GroupMessage run(live, "hi all");
  live.clear();  // the window's list changes during the pauses
  Ids order;
  while (auto id = run.Next()) order.push_back(*id);
  // Next hands out ids from the last to the first and returns none once they are used up, which
  // ends the loop and marks the run done.
  EXPECT_EQ(order, (Ids{"carl", "bob", "amy"}));
  EXPECT_TRUE(run.done());
}

}  // namespace
}  // namespace zorbit::testing
