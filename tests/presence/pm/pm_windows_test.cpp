// The PM window registry, the PM ignore list, and the delivery of accepted
// PMs into windows (with the filters' real new-window check).
#include <gtest/gtest.h>

#include "pm_rig.h"

namespace zorbit {
namespace {

using pm_test::PmRig;

TEST(PmWindowList, FindsPartnersExactly) {
  PmWindowList list;
  const auto bob = list.Open("bob");
  ASSERT_TRUE(bob);
  EXPECT_EQ(list.Find("bob")->id, bob->id);
  // Find matches the partner name exactly, with letter case.
  EXPECT_EQ(list.Find("Bob"), nullptr);
  EXPECT_EQ(list.Open("bob")->id, bob->id);  // no second window
  EXPECT_EQ(list.size(), 1u);
}

// Full: the least recently used hidden window is taken over and moves to
// the end of the creation order; with nothing hidden nothing opens.
TEST(PmWindowList, CapReusesTheLeastRecentlyUsedHiddenWindow) {
  // A list capped at three windows.
  PmWindowList list(3);
  const PmWindowId a = list.Open("a")->id;
  const PmWindowId b = list.Open("b")->id;
  const PmWindowId c = list.Open("c")->id;
  EXPECT_FALSE(list.CanOpen());
  // The list is full and no window is hidden, so Open returns nothing.
  EXPECT_FALSE(list.Open("d"));

  list.SetHidden(a, true);
  list.SetHidden(b, true);
  list.Touch(a);  // a was used after b
  const auto d = list.Open("d");
  ASSERT_TRUE(d);
  // Of the two hidden windows, b was used least recently, so d takes over b's id. The result
  // carries the reused flag and b's name, and the window is shown again.
  EXPECT_EQ(d->id, b);
  EXPECT_TRUE(d->reused);
  EXPECT_EQ(d->previousPartner, "b");
  EXPECT_EQ(list.Find("b"), nullptr);
  EXPECT_FALSE(list.Find("d")->hidden);
  std::vector<std::string> order;
  for (const auto& e : list.entries()) order.push_back(e.partner);
  // The reused window has moved to the end of the creation order.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "d"}));

  // Removing c frees a slot, so CanOpen is true again.
  list.Remove(c);
  EXPECT_EQ(list.Find("c"), nullptr);
  EXPECT_EQ(list.Get(a)->partner, "a");
  EXPECT_TRUE(list.CanOpen());
}

TEST(PmIgnoreList, IgnoresLetterCase) {
  PmIgnoreList list;
  EXPECT_TRUE(list.Add("Pest"));
  EXPECT_FALSE(list.Add("PEST"));
  // Adding in another letter case or adding an empty name returns false and changes nothing.
  EXPECT_FALSE(list.Add(""));
  EXPECT_TRUE(list.Contains("pest"));
  EXPECT_TRUE(list.Remove("pEsT"));
  EXPECT_FALSE(list.Contains("pest"));
}

// Receiving from "Bob" opens a window for "bob" that is owned by "me". Holding a reference to the
// recorded window lets later receives be seen in its lines.
TEST(PmDelivery, ExistingWindowShowsAgainCleared) {
  PmRig rig;
  rig.Receive(PmVariant::kCommon, "Bob", "one");
  ASSERT_EQ(rig.shown_windows.size(), 1u);
  auto& [id, window] = *rig.shown_windows.begin();
  EXPECT_EQ(window.partner, "bob");
  EXPECT_EQ(window.from, "me");
  rig.Receive(PmVariant::kCommon, "bob", "two");
  EXPECT_EQ(window.lines, (std::vector<std::string>{"bob: one", "bob: two"}));
  rig.windows.SetHidden(id, true);  // "Close"
  rig.Receive(PmVariant::kCommon, "bob", "three");
  // A hidden window that receives a message is shown again with only the new line, its old lines
  // cleared.
  EXPECT_EQ(window.lines, std::vector<std::string>{"bob: three"});
  EXPECT_FALSE(rig.windows.Get(id)->hidden);
}

TEST(PmDelivery, FirstPostWithAWebAddressIsASpamBot) {
  PmRig rig;
  rig.block_first_post_url = true;
  rig.Receive(PmVariant::kCommon, "friend", "hello");
  // The bot's first post holds a web address, so it is reported and opens no window. Friend has
  // posted before, so the same text passes.
  rig.Receive(PmVariant::kCommon, "bot", "cheap at www.spam.example");
  rig.Receive(PmVariant::kCommon, "friend", "cheap at www.spam.example");
  EXPECT_EQ(rig.reports,
            std::vector<std::string>{"bot: Spam Bot(?) Blocked cheap at www.spam.example"});
  ASSERT_EQ(rig.shown_windows.size(), 1u);
  EXPECT_EQ(rig.shown_windows.begin()->second.lines,
            (std::vector<std::string>{"friend: hello", "friend: cheap at www.spam.example"}));
}

TEST(PmDelivery, NewWindowsAreRateLimited) {
  PmRig rig;
  rig.new_window_seconds = 7;
  // Seven ticks against a 7-second limit let the first new window open. The second new sender
  // right after it is blocked, while first's existing window still gets its line.
  for (int i = 0; i < 7; ++i) rig.limiter.Tick();
  rig.Receive(PmVariant::kCommon, "first", "hi");
  rig.Receive(PmVariant::kCommon, "second", "hi too");
  rig.Receive(PmVariant::kCommon, "first", "still here");
  EXPECT_EQ(rig.filter_log, std::vector<std::string>{"Blocked PM (PMing To Fast) second: hi too"});
  ASSERT_EQ(rig.shown_windows.size(), 1u);
  EXPECT_EQ(rig.shown_windows.begin()->second.lines.size(), 2u);
}

TEST(PmDelivery, SoundOnlyForNewWindowsWhenOn) {
  PmRig rig;
  // Window a opens before sounds are on, and its second message reuses that window. Only b's new
  // window plays, giving one sound.
  rig.Receive(PmVariant::kCommon, "a", "1");
  rig.delivery.SetMessageSounds(true);
  rig.Receive(PmVariant::kCommon, "a", "2");
  rig.Receive(PmVariant::kCommon, "b", "1");
  EXPECT_EQ(rig.sounds, 1);
}

// 10,000 senders through the rules into the windows: at most the cap of
// windows, whether the user closes them or leaves them open.
TEST(PmDelivery, TenThousandSendersStayWithinTheCap) {
  // One pass leaves every window open, and the other hides all windows after each message,
  // iterating over a copy of the entries.
  for (const bool user_closes : {false, true}) {
    SCOPED_TRACE(user_closes);
    PmRig rig;
    for (int i = 0; i < 10000; ++i) {
      rig.Receive(PmVariant::kCommon, "bot" + std::to_string(i), "hi");
      if (user_closes) {
        for (const auto& e : std::vector<PmWindowEntry>(rig.windows.entries()))
          rig.windows.SetHidden(e.id, true);
      }
    }
    // Either way the list fills up to exactly the default cap.
    EXPECT_EQ(rig.windows.size(), PmWindowList::kDefaultMaxWindows);
    EXPECT_LE(rig.shown_windows.size(), PmWindowList::kDefaultMaxWindows);
    // Hidden windows get reused, so the newest sender owns the last entry and nothing is blocked.
    // With every window open, the first senders up to the cap keep their windows and each later
    // sender is logged as blocked.
    if (user_closes) {
      EXPECT_EQ(rig.windows.entries().back().partner, "bot9999");
      EXPECT_TRUE(rig.filter_log.empty());
    } else {
      EXPECT_NE(rig.windows.Find("bot0"), nullptr);
      EXPECT_EQ(rig.windows.Find("bot9999"), nullptr);
      EXPECT_EQ(rig.filter_log.size(), 10000u - PmWindowList::kDefaultMaxWindows);
      EXPECT_EQ(rig.filter_log.back(), "Blocked PM (Too Many PM Windows) bot9999: hi");
    }
  }
}

// The cooldown table stays bounded under a flood of senders too.
TEST(PmAnswerGate, BoundedUnderManySenders) {
  PmRig rig;
  // A gate that tracks at most 100 senders. Only the first 100 of the 10,000 are answered, and the
  // rest are refused while the table is full.
  PmAnswerGate gate(rig.time.Clock(), PmAnswerGate::kCooldownMs, 100);
  int answered = 0;
  for (int i = 0; i < 10000; ++i) answered += gate.TryAnswer("s" + std::to_string(i));
  EXPECT_EQ(answered, 100);
  EXPECT_EQ(gate.tracked(), 100u);
  rig.time.Advance(PmAnswerGate::kCooldownMs);
  // After one cooldown every entry has expired, so s0 is answered again.
  EXPECT_EQ(gate.tracked(), 0u);
  EXPECT_TRUE(gate.TryAnswer("s0"));
}

}  // namespace
}  // namespace zorbit
