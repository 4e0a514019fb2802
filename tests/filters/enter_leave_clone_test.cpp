/*
 * Table-driven tests of the enter/leave memory, clone scanning, clone filter reports and
 * decisions, and id-list matching. EnterLeaveMemory is exercised through sequences of enters and
 * leaves with a memory size, checking which ones are blocked and what report each produces.
 * FindClone and CloneFilterBlocks are checked against thresholds, letter case and the same-id
 * case. The report builders are checked for their exact texts and for cutting long ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/clone_scan.h"
#include "filters/enter_leave_filter.h"

namespace zorbit {
namespace {

enum class Move { kEnter, kLeave };

// One step of a memory case: the move, the id, whether that user is ignored, and the expected
// block and report.
struct Event {
  Move move;
  std::string id;
  bool ignored;
  bool blocked;
  std::string report;
};

struct MemoryCase {
  const char* what;
  int memorySize;
  std::vector<Event> events;
};

TEST(EnterLeaveMemory, RepeatedEntriesAndExitsAreBlocked) {
  const auto E = Move::kEnter;
  const auto L = Move::kLeave;
  // With memory size 2, after a, b and c only b and c are kept, so a enters freely and leaves c
  // and a. Then c's entry is blocked. Ids compare without regard to case, the own id is never
  // blocked, and an ignored user is blocked silently and not remembered.
  const MemoryCase cases[] = {
      {"enters, leaves and enters again", 10,
       {{E, "cat7", false, false, ""},
        {L, "cat7", false, false, ""},
        {E, "Cat7", false, true, "Cat7: Room Enter Message Blocked (possible spammer)..."},
        {L, "CAT7", false, true, "CAT7: Blocked Room Leave Message \"possible spammer...\""}}},
      {"the own id", 10, {{E, "Me", false, false, ""}, {E, "me", false, false, ""}}},
      {"an ignored user: blocked silently and not remembered", 10,
       {{E, "troll", true, true, ""}, {E, "troll", false, false, ""}}},
      {"only the last ids are remembered", 2,
       {{E, "a", false, false, ""},
        {E, "b", false, false, ""},
        {E, "c", false, false, ""},
        {E, "a", false, false, ""},
        {E, "c", false, true, "c: Room Enter Message Blocked (possible spammer)..."}}},
  };
  for (const MemoryCase& c : cases) {
    EnterLeaveMemory memory;
    for (const Event& e : c.events) {
      std::string report;
      // "me" is passed as the own id in every case.
      const bool blocked = e.move == E ? memory.Enter(e.id, "me", e.ignored, c.memorySize, &report)
                                       : memory.Leave(e.id, "me", e.ignored, c.memorySize, &report);
      EXPECT_EQ(blocked, e.blocked) << c.what << ": " << e.id;
      EXPECT_EQ(report, e.report) << c.what << ": " << e.id;
    }
  }
}

TEST(EnterLeaveMemory, InBothAndClear) {
  EnterLeaveMemory memory;
  memory.Enter("bot1", "me", false, 10, nullptr);
  EXPECT_FALSE(memory.InBoth("bot1"));
  memory.Leave("bot1", "me", false, 10, nullptr);
  // InBoth is true only after both an enter and a leave, and it compares without regard to case.
  EXPECT_TRUE(memory.InBoth("BOT1"));
  EXPECT_EQ(memory.enters().size(), 1u);  // the check changes nothing
  memory.Clear();
  EXPECT_FALSE(memory.InBoth("bot1"));
  // After Clear the same id enters without being blocked.
  EXPECT_FALSE(memory.Enter("bot1", "me", false, 10, nullptr));
}

struct CloneCase {
  const char* what;
  std::string newcomer;
  std::vector<std::string> users;
  int clonePercent;
  std::string user;  // empty: none
  int percent;
};

// A match must be strictly above clonePercent. In "not above the threshold" the score of 85 at a
// threshold of 85 finds nothing, and in "nearest the top" the first qualifying user in list order
// is returned.
TEST(CloneScan, FirstUserAboveTheThresholdFromTheTop) {
  const CloneCase cases[] = {
      {"one alike", "bob1234", {"alice", "bob123", "carol"}, 80, "bob123", 85},
      {"not above the threshold", "bob1234", {"alice", "bob123"}, 85, "", 0},
      {"letter case ignored", "bob1234", {"BOB123"}, 80, "BOB123", 85},
      {"the newcomer itself is skipped", "Bob1234", {"bob1234", "bob123x"}, 80, "bob123x", 85},
      {"nearest the top", "spammer9", {"zed", "spammer1", "spammer9x", "spammer8"}, 80,
       "spammer1", 87},
      {"an empty room", "bob", {}, 1, "", 0},
  };
  for (const CloneCase& c : cases) {
    const auto m = FindClone(c.newcomer, c.users, c.clonePercent);
    ASSERT_EQ(m.has_value(), !c.user.empty()) << c.what;
    if (m) {
      EXPECT_EQ(m->user, c.user) << c.what;
      EXPECT_EQ(m->percent, c.percent) << c.what;
    }
  }
}

TEST(CloneScan, MessageTexts) {
  // The report shows the whole-number percent (85), not the raw 85.7.
  const CloneMatch m{"bob123", 85, 85.7};
  EXPECT_EQ(CloneScanReport("bob1234", m), "Possible Clone: bob1234 has an 85% match against bob123");
  EXPECT_EQ(CloneWarningText("bob1234", m), "Clone Warning: bob1234 has an 85% match against bob123");
  const std::string long_id(80, 'q');
  const CloneMatch l{long_id + "r", 98, 98.7};
  // Both ids are cut to 50 characters: the 80-character id and the 81-character match both show 50
  // q's.
  EXPECT_EQ(CloneScanReport(long_id, l), "Possible Clone: " + std::string(50, 'q') +
                                             " has an 98% match against " + std::string(50, 'q'));
}

TEST(CloneFilter, ReportsAndDecisions) {
  EXPECT_EQ(CloneFilterReport("spammer01", "spammer02", 79, true),
            " Clone Filter Enabled \"spammer01\" Matched Against \"spammer02 79% Blocked Room "
            "Enter Message");
  // The fourth argument picks the wording: true gives "Enter", false gives "Leave".
  EXPECT_EQ(CloneFilterReport("a", "b", 70, false),
            " Clone Filter Enabled \"a\" Matched Against \"b 70% Blocked Room Leave Message");
  struct Case {
    std::string previous;
    std::string id;
    int threshold;
    bool blocked;
  };
  const Case cases[] = {
      {"spammer01", "spammer02", 62, true},   // 79
      {"spammer01", "spammer02", 79, false},  // not above
      {"alice", "bob", 0, false},             // nothing shared: 0
      {"", "spammer02", 0, false},            // nobody entered before
      {"Spammer01", "spammer01", 62, false},  // the same id is no clone of itself
  };
  // Only the entrant just before is compared. A score of 79 blocks at 62 but not at 79, and an
  // empty previous id or the same id in another case never blocks.
  for (const Case& c : cases) {
    std::string report;
    EXPECT_EQ(CloneFilterBlocks(c.previous, c.id, c.threshold, true, &report), c.blocked)
        << c.previous << " / " << c.id;
    // A report is written exactly when the entry is blocked.
    EXPECT_EQ(report.empty(), !c.blocked);
  }
}

TEST(IdMatches, EntriesFoundInTheId) {
  // Entries are split on commas and blank ones are skipped. Matching ignores case, and entries
  // come back as written, in list order.
  EXPECT_EQ(IdMatches("SpamBot99", "bot, ,spam,,xyz"), (std::vector<std::string>{"bot", "spam"}));
  EXPECT_EQ(IdMatches("alice", ", ,"), std::vector<std::string>{});
  EXPECT_EQ(IdMatches("alice", ""), std::vector<std::string>{});
}

}  // namespace
}  // namespace zorbit
