// The rules of an incoming private message, through a rig joined as the
// running client joins them.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "chat_text/text_helpers.h"
#include "pm_rig.h"

namespace zorbit {
namespace {

using pm_test::PmRig;

// Gives one "to <- text" entry per packet the queue sent, in send order.
std::vector<std::string> SentTexts(const PmRig& rig) {
  std::vector<std::string> out;
  for (const auto& s : rig.sent) out.push_back(s.to + " <- " + s.text);
  return out;
}

// Friends only with strangers rejected, the options under which a stranger gets an automatic
// answer.
PmOptions StrangerRejection() {
  PmOptions o;
  o.friendsOnly = true;
  o.rejectStrangers = true;
  return o;
}

// --- Plain text ------------------------------------------------------------

TEST(PmPlainText, RemovesTagsThenEscapeCodes) {
  const std::string esc = "\x1b";
  // Tags are removed first, then escape codes from ESC to the next "m". For example, "<<<>>>"
  // loses "<<<>", from the first "<" to the first ">", and leaves ">>".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<font face=\"Arial\">hi</font>", "hi"},
      {esc + "[1m" + esc + "[#ff0000mred", "red"},
      {"a<b", "a<b"},                     // no ">": no tag
      {"a>b<c", "a>b"},                   // an unclosed "<" runs to the end
      {"x" + esc + "<m>[1m y", "x y"},    // the "m" inside the tag does not close the code
      {esc + "[1 no code here", esc + "[1 no code here"},  // no "m" anywhere
      {"m " + esc + "[1 unclosed", "m "},  // kept text holds an "m": to the end
      {"<<<>>>", ">>"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(PmPlainText(in), want);
  }
}

// The one-pass form gives what the two repeated rewrites of the text
// helpers give, on texts dense in the characters that matter.
TEST(PmPlainText, SameAsStripTagsThenStripEscCodes) {
  std::mt19937 rng(11);
  // Only the characters the two passes look at, plus "a", "1" and a space as filler.
  const std::string alphabet = "<>\x1bmM[1a ";
  for (int round = 0; round < 20000; ++round) {
    std::string text(rng() % 24, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    // The result must be byte for byte the same as StripTags followed by StripEscCodes for every
    // text.
    ASSERT_EQ(PmPlainText(text), StripEscCodes(StripTags(text, "<", '>'))) << text;
  }
}

TEST(PmPlainText, HostileSizes) {
  // 65536 bytes of nothing but tags must reduce to empty text in one call.
  const std::string markup = [] {
    std::string s;
    while (s.size() < 65536) s += "<font face=\"x\"><b>";
    return s;
  }();
  EXPECT_EQ(PmPlainText(markup), "");
  const std::string open_tags(65536, '<');
  // The first "<" opens a tag that runs to the one ">", so the whole string goes.
  EXPECT_EQ(PmPlainText(open_tags + ">"), "");
  std::string codes;
  while (codes.size() < 65536) codes += "\x1b[38m";
  // Each code ends at its own "m", so only the trailing "x" remains.
  EXPECT_EQ(PmPlainText(codes + "x"), "x");
}

// --- Automatic answers -----------------------------------------------------

TEST(PmAutomaticAnswers, RecognisesAnswerTexts) {
  PmOptions o;
  o.rejectText = "go away";
  o.disabledText = "  closed  ";
  // The set texts count after trimming spaces and ignoring case: " GO AWAY " matches "go away" and
  // "closed" matches "  closed  ", but "go away now" does not. "Rejected" alone lacks the ": " and
  // text that follow it in "Rejected: hello".
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Rejected: hello", true},
      {"rejected: hello", true},
      {"I don't accept PM's from Strangers sorry :|", true},
      {"My PM's are Disabled right now, please don't pm me.", true},
      {"Your Pm Will Only Be Ignored, So Stop Trying...", true},
      {"Thank You, now please don't try to pm me again!", true},
      {pm_text::kPmIgnoreNotice, true},
      {" GO AWAY ", true},
      {"closed", true},
      {"go away now", false},
      {"Rejected", false},
      {"hello", false},
      {"", false},
  };
  for (const auto& [text, automatic] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(IsAutomaticAnswerText(text, o), automatic);
  }
  // With rejectText empty, an empty text still does not count as an answer.
  o.rejectText.clear();
  EXPECT_FALSE(IsAutomaticAnswerText("", o));
}

TEST(PmRules, FriendsOnlyWithoutRejectionDropsAStrangerSilently) {
  for (const PmVariant variant : {PmVariant::kYmsg, PmVariant::kCommon}) {
    PmRig rig;
    PmOptions o;
    o.friendsOnly = true;
    rig.session.SetOptions(o);
    // friendsOnly alone drops a stranger with no report, no answer and no window, though the
    // display still scrolls once.
    EXPECT_EQ(rig.Receive(variant, "stranger", "hi"), PmOutcome::kNotDelivered);
    EXPECT_TRUE(rig.reports.empty());
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_TRUE(rig.shown_windows.empty());
    EXPECT_EQ(rig.scrolls, 1);
  }
}

TEST(PmRules, DisabledAnswerGoesToStrangersAndBuddies) {
  for (const PmVariant variant : {PmVariant::kYmsg, PmVariant::kCommon}) {
    PmRig rig;
    rig.buddies = {"pal"};
    PmOptions o;
    o.pmsEnabled = false;
    o.replyWhenDisabled = true;
    rig.session.SetOptions(o);
    // The report carries the plain text, so "<b>hi</b>" becomes "hi", and the disabled answer goes
    // to the buddy as well.
    rig.Receive(variant, "stranger", "<b>hi</b>");
    rig.Receive(variant, "pal", "yo");
    EXPECT_EQ(SentTexts(rig),
              (std::vector<std::string>{"stranger <- " + std::string(pm_text::kDefaultDisabled),
                                        "pal <- " + std::string(pm_text::kDefaultDisabled)}));
    EXPECT_EQ(rig.reports,
              (std::vector<std::string>{"PM Blocked: stranger: hi", "PM Blocked: pal: yo"}));
    EXPECT_TRUE(rig.delivered.empty());
  }
}

TEST(PmRules, StrangerRejectionReportsPerVariant) {
  // The report wording depends on the variant. With deflect on, the answer is "Rejected: " and the
  // plain text instead of the reject text.
  const std::vector<std::tuple<PmVariant, bool, std::string, std::string>> cases = {
      {PmVariant::kYmsg, false, "PM Blocked: Bob: hi there", pm_text::kDefaultReject},
      {PmVariant::kCommon, false, "PM From Bob hi there Blocked", pm_text::kDefaultReject},
      {PmVariant::kCommon, true, "PM From Bob hi there Blocked", "Rejected: hi there"},
  };
  for (const auto& [variant, deflect, report, answer] : cases) {
    PmRig rig;
    PmOptions o = StrangerRejection();
    o.deflect = deflect;
    rig.session.SetOptions(o);
    rig.Receive(variant, "Bob", "<font face=\"a\">hi there");
    EXPECT_EQ(rig.reports, std::vector<std::string>{report});
    EXPECT_EQ(SentTexts(rig), std::vector<std::string>{"Bob <- " + answer});
    EXPECT_TRUE(rig.delivered.empty());
  }
}

TEST(PmRules, NoAutomaticAnswerToTheOwnIdOrPmIgnoredIds) {
  PmRig rig;
  PmOptions o = StrangerRejection();
  o.pmsEnabled = false;
  o.replyWhenDisabled = true;
  rig.session.SetOptions(o);
  rig.pm_ignore.Add("Pest");
  // The own id and a PM-ignored id ("pest" matching "Pest") get neither an answer nor a report,
  // though both the disabled and the stranger rules apply.
  rig.Receive(PmVariant::kCommon, "me", "note to self");
  rig.Receive(PmVariant::kCommon, "pest", "hello?");
  EXPECT_TRUE(rig.sent.empty());
  EXPECT_TRUE(rig.reports.empty());
}

// In YMSG mode the answers come before the hand-offs, so a stranger's file
// share request is rejected and still reaches the permission prompt; in
// the other modes the request is handed off before any answer.
TEST(PmRules, StrangersFileShareRequestPerVariant) {
  for (const PmVariant variant : {PmVariant::kYmsg, PmVariant::kCommon}) {
    PmRig rig;
    rig.file_share_on = true;
    rig.session.SetOptions(StrangerRejection());
    EXPECT_EQ(rig.Receive(variant, "stranger", "<FTR stranger>"), PmOutcome::kHandedOff);
    EXPECT_EQ(rig.hand_offs.size(), 1u);
    EXPECT_EQ(rig.hand_offs[0].first, PmHandOff::kFtrRequest);
    if (variant == PmVariant::kYmsg) {
      EXPECT_EQ(SentTexts(rig),
                std::vector<std::string>{"stranger <- " + std::string(pm_text::kDefaultReject)});
    } else {
      EXPECT_TRUE(rig.sent.empty());
      EXPECT_TRUE(rig.reports.empty());
    }
    EXPECT_TRUE(rig.delivered.empty());
    // A handed-off message does not scroll the main display.
    EXPECT_EQ(rig.scrolls, 0);
  }
}

struct HandOffCase {
  std::string text;
  bool share_on, pict_on;
  // nullopt means no hand-off, so the message is delivered as ordinary text.
  std::optional<PmHandOff> kind;
};

TEST(PmRules, HandOffs) {
  // OK and FAIL replies are handed off whatever the options, and a request only when its own
  // feature is on. The tag is matched with its case and must start at the first character.
  const std::vector<HandOffCase> cases = {
      {"<FTR OK: 1.2.3.4>", false, false, PmHandOff::kFtrOk},
      {"<FTR FAIL>", false, false, PmHandOff::kFtrFail},
      {"<PICT OK: 1.2.3.4>", false, false, PmHandOff::kPictOk},
      {"<PICT FAIL>", false, false, PmHandOff::kPictFail},
      {"<PICT bob>", false, true, PmHandOff::kPictRequest},
      {"<PICT bob>", true, false, std::nullopt},
      {"<FTR bob>", true, false, PmHandOff::kFtrRequest},
      {"<FTR bob>", false, true, std::nullopt},
      {"<ftr ok: 1.2.3.4>", true, true, std::nullopt},
      {" <FTR OK", true, true, std::nullopt},
  };
  for (const PmVariant variant : {PmVariant::kYmsg, PmVariant::kCommon}) {
    for (const HandOffCase& c : cases) {
      SCOPED_TRACE(c.text);
      PmRig rig;
      rig.file_share_on = c.share_on;
      rig.pictionary_on = c.pict_on;
      const PmOutcome outcome = rig.Receive(variant, "bob", c.text);
      if (c.kind) {
        EXPECT_EQ(outcome, PmOutcome::kHandedOff);
        ASSERT_EQ(rig.hand_offs.size(), 1u);
        EXPECT_EQ(rig.hand_offs[0].first, *c.kind);
        EXPECT_TRUE(rig.delivered.empty());
      } else {
        EXPECT_EQ(outcome, PmOutcome::kDelivered);
        EXPECT_TRUE(rig.hand_offs.empty());
      }
    }
  }
}

struct DeliveryCase {
  const char* name;
  // Changes the rig and the options before they are set, and each case begins from a fresh rig.
  std::function<void(PmRig&, PmOptions&)> setup;
  bool delivered;
};

TEST(PmRules, DeliveryConditions) {
  const std::vector<DeliveryCase> cases = {
      {"everything allows", [](PmRig&, PmOptions&) {}, true},
      {"the content filter refuses", [](PmRig& r, PmOptions&) { r.content_filter_passes = false; },
       false},
      {"in the room's ignored list", [](PmRig& r, PmOptions&) { r.room_ignored = {"Bob"}; }, false},
      {"PMs disabled", [](PmRig&, PmOptions& o) { o.pmsEnabled = false; }, false},
      {"ignored", [](PmRig& r, PmOptions&) { r.ignored = {"Bob"}; }, false},
      {"PM-ignored in another case", [](PmRig& r, PmOptions&) { r.pm_ignore.Add("BOB"); }, false},
      {"friends only, a stranger", [](PmRig&, PmOptions& o) { o.friendsOnly = true; }, false},
      {"friends only, a buddy",
       [](PmRig& r, PmOptions& o) {
         o.friendsOnly = true;
         r.buddies = {"Bob"};
       },
       true},
  };
  for (const DeliveryCase& c : cases) {
    SCOPED_TRACE(c.name);
    PmRig rig;
    PmOptions o;
    c.setup(rig, o);
    rig.session.SetOptions(o);
    rig.Receive(PmVariant::kCommon, "Bob", "<b>Hi</b>");
    // The delivered line keeps the markup and has the sender lower-cased.
    EXPECT_EQ(rig.delivered, c.delivered ? std::vector<std::string>{"bob: <b>Hi</b>"}
                                         : std::vector<std::string>{});
    // In every case, refused or not, the content filter sees the plain "Hi" once and the display
    // scrolls once.
    EXPECT_EQ(rig.content_checked, std::vector<std::string>{"Hi"});
    EXPECT_EQ(rig.scrolls, 1);
  }
}

TEST(PmRules, PingEchoPostsTheTimeAndOpensNothing) {
  PmRig rig;
  // The expected ping text shows 65535 + 17 turning into the tag 17.
  rig.next_random = 65535 + 17;
  rig.session.StartPing();
  ASSERT_EQ(rig.sent.size(), 1u);
  EXPECT_EQ(rig.sent[0].to, "me");
  EXPECT_EQ(rig.sent[0].from, "me");
  EXPECT_EQ(rig.sent[0].text, "[zorbit ping]17");

  // 250 ms of fake time reads back as 0.25 seconds.
  rig.time.Advance(250);
  // The echo is recognised from the own id in another case and inside markup, and is posted to the
  // room rather than delivered.
  EXPECT_EQ(rig.Receive(PmVariant::kYmsg, "ME", "<font>[zorbit ping]17</font>"),
            PmOutcome::kPingEcho);
  EXPECT_EQ(rig.room_lines, std::vector<std::string>{"Ping Time is: 0.25 Seconds"});
  EXPECT_TRUE(rig.delivered.empty());
  EXPECT_TRUE(rig.shown_windows.empty());

  // The same text from anyone else is an ordinary PM.
  EXPECT_EQ(rig.Receive(PmVariant::kYmsg, "bob", "[zorbit ping]17"), PmOutcome::kDelivered);
}

// A PM addressed to another id is not a PM to this user, whatever it holds.
TEST(PmRules, ForgedTargetIsDropped) {
  for (const PmVariant variant : {PmVariant::kYmsg, PmVariant::kCommon}) {
    PmRig rig;
    rig.file_share_on = true;
    PmOptions o = StrangerRejection();
    rig.session.SetOptions(o);
    for (const char* text : {"hi", "<FTR OK: 6.6.6.6>", "<FTR eve>"}) {
      // Every text, hand-off tags included, is refused before any rule runs: no answer, report,
      // hand-off or scroll.
      EXPECT_EQ(rig.Receive(variant, "eve", text, "victim"), PmOutcome::kNotForUs);
    }
    EXPECT_TRUE(rig.sent.empty());
    EXPECT_TRUE(rig.reports.empty());
    EXPECT_TRUE(rig.hand_offs.empty());
    EXPECT_EQ(rig.scrolls, 0);
    // The own id in another letter case is the own id.
    rig.buddies = {"pal"};
    EXPECT_EQ(rig.Receive(variant, "pal", "hi", "ME"), PmOutcome::kDelivered);
  }
}

// Two clients that both answer strangers: each answers once, then the
// exchange stops, whatever texts they set.
TEST(PmRules, TwoRejectingClientsStopAfterOneAnswerEach) {
  struct Setup {
    const char* name;
    std::string a_text, b_text;
    bool a_deflect, b_deflect;
  };
  const std::vector<Setup> setups = {
      {"default texts", pm_text::kDefaultReject, pm_text::kDefaultReject, false, false},
      {"texts of their own", "go away, says a", "b is busy", false, false},
      {"both deflect", "", "", true, true},
      {"one deflects", "go away, says a", "", false, true},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.name);
    PmRig a("alice");
    PmRig b("bob");
    for (auto [rig, text, deflect] : {std::tuple{&a, s.a_text, s.a_deflect},
                                      std::tuple{&b, s.b_text, s.b_deflect}}) {
      // Both clients reject strangers, each with the text and deflect setting of the setup.
      PmOptions o = StrangerRejection();
      o.rejectText = text;
      o.deflect = deflect;
      rig->session.SetOptions(o);
    }
    // Each side's packets are read back and handed to the other side.
    std::size_t a_seen = 0;
    std::size_t b_seen = 0;
    // Starts the exchange with a person's message to alice. From then on each client only sees the
    // other's automatic answers.
    a.session.HandlePrivateMessage(PmVariant::kCommon, {"bob", "alice", "hello alice"});
    // Fifty turns pass each side's new packets to the other; an answer loop would push either
    // count past one.
    for (int turn = 0; turn < 50; ++turn) {
      for (; a_seen < a.sent.size(); ++a_seen)
        b.Receive(PmVariant::kCommon, "alice", a.sent[a_seen].text);
      for (; b_seen < b.sent.size(); ++b_seen)
        a.Receive(PmVariant::kCommon, "bob", b.sent[b_seen].text);
    }
    EXPECT_LE(a.sent.size(), 1u);
    EXPECT_LE(b.sent.size(), 1u);
    EXPECT_EQ(a.sent.size(), 1u);  // the first PM was a person's and is answered
  }
}

TEST(PmRules, OneAutomaticAnswerPerSenderPerCooldown) {
  PmRig rig;
  PmOptions o = StrangerRejection();
  o.pmsEnabled = false;
  o.replyWhenDisabled = true;
  rig.session.SetOptions(o);
  // Five messages one second apart get only the first answer, so the cooldown outlasts those five
  // seconds.
  for (int i = 0; i < 5; ++i) {
    rig.Receive(PmVariant::kCommon, "bob", "msg " + std::to_string(i));
    rig.time.Advance(1000);
  }
  // "BOB" is the same sender as "bob" for the cooldown, while carol has her own.
  rig.Receive(PmVariant::kCommon, "BOB", "again");
  rig.Receive(PmVariant::kCommon, "carol", "hi");
  EXPECT_EQ(SentTexts(rig),
            (std::vector<std::string>{"bob <- " + std::string(pm_text::kDefaultReject),
                                      "carol <- " + std::string(pm_text::kDefaultReject)}));
  // Every PM is still reported: the filters count them.
  EXPECT_EQ(rig.reports.size(), 14u);

  // After a full cooldown bob may be answered again, which makes the third packet.
  rig.time.Advance(PmAnswerGate::kCooldownMs);
  rig.Receive(PmVariant::kCommon, "bob", "later");
  EXPECT_EQ(rig.sent.size(), 3u);
}

// Another client's automatic answer is reported but never answered, even
// by a sender who got no answer yet.
TEST(PmRules, NoAnswerToAnAutomaticAnswer) {
  // Well-known answer texts, one wrapped in markup, and the client's own reject text, each from a
  // sender who has had no answer.
  for (const char* text : {"Rejected: hello", "<b>I don't accept PM's from Strangers sorry :|</b>",
                           "Thank You, now please don't try to pm me again!", "my own text"}) {
    SCOPED_TRACE(text);
    PmRig rig;
    PmOptions o = StrangerRejection();
    o.rejectText = "my own text";
    o.deflect = true;
    rig.session.SetOptions(o);
    rig.Receive(PmVariant::kYmsg, "robot", text);
    EXPECT_EQ(rig.reports.size(), 1u);
    EXPECT_TRUE(rig.sent.empty());
  }
}

TEST(PmRules, TypingRepliesAndRejectionsShareTheCooldown) {
  PmRig rig;
  rig.session.SetOptions(StrangerRejection());
  // The typing reply to bob goes out through SendPlain and uses up bob's cooldown, so the
  // rejection right after it is not sent.
  rig.typing.Handle({"bob", "1", "TYPING"});
  rig.Receive(PmVariant::kYmsg, "bob", "hi");
  EXPECT_EQ(rig.plain_sent.size(), 1u);
  EXPECT_TRUE(rig.sent.empty());
}

TEST(PmRules, LongDeflectAnswersOneCappedPiece) {
  PmRig rig;
  PmOptions o = StrangerRejection();
  o.deflect = true;
  rig.session.SetOptions(o);
  // 65536 characters with deflect on give one packet, its echoed text cut to kMaxDeflectChars,
  // with no timer or job left for further pieces.
  const std::string text(65536, 'z');
  rig.Receive(PmVariant::kYmsg, "flooder", text);
  ASSERT_EQ(rig.sent.size(), 1u);
  EXPECT_EQ(rig.sent[0].text, "Rejected: " + std::string(kMaxDeflectChars, 'z'));
  EXPECT_FALSE(rig.time.pending());
  EXPECT_EQ(rig.queue.pendingJobs(), 0u);
}

TEST(PmRules, MarkupOnlyPmStillPassesTheRules) {
  PmRig rig;
  std::string markup;
  while (markup.size() < 65536) markup += "<font face=\"x\">\x1b[1m";
  // All-markup text gives the content filter an empty string and is still delivered; a refusing
  // filter stops even such empty text.
  EXPECT_EQ(rig.Receive(PmVariant::kCommon, "bob", markup), PmOutcome::kDelivered);
  EXPECT_EQ(rig.content_checked, std::vector<std::string>{""});
  rig.content_filter_passes = false;
  EXPECT_EQ(rig.Receive(PmVariant::kCommon, "bob", "<b></b>"), PmOutcome::kNotDelivered);
}

// The person's own "PM Ignore" always tells the partner, even right after
// an automatic answer; the partner's later PMs are dropped unanswered.
TEST(PmRules, PmIgnoreAlwaysSendsTheNoticeAndDropsLaterPms) {
  PmRig rig;
  PmOptions o;
  o.pmsEnabled = false;
  o.replyWhenDisabled = true;
  rig.session.SetOptions(o);
  rig.Receive(PmVariant::kCommon, "pest", "hello?");
  ASSERT_EQ(rig.sent.size(), 1u);  // the automatic "PMs are off" answer
  // PmIgnore gives the same line on a repeat call, and each call sends the notice, though an
  // automatic answer has just gone to the same id.
  EXPECT_EQ(rig.session.PmIgnore("Pest"), "Pest Ignored from IM/PMing you.");
  EXPECT_EQ(rig.session.PmIgnore("Pest"), "Pest Ignored from IM/PMing you.");
  const std::vector<std::string> sent = SentTexts(rig);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1], "Pest <- " + std::string(pm_text::kPmIgnoreNotice));
  EXPECT_EQ(sent[2], "Pest <- " + std::string(pm_text::kPmIgnoreNotice));
  rig.reports.clear();
  rig.delivered.clear();
  // After a full cooldown, pest's message gets no answer, no report and no delivery.
  rig.time.Advance(PmAnswerGate::kCooldownMs);
  rig.Receive(PmVariant::kCommon, "pest", "let me in");
  EXPECT_EQ(rig.sent.size(), 3u);
  EXPECT_TRUE(rig.reports.empty());
  EXPECT_TRUE(rig.delivered.empty());
}

TEST(PmRules, RedirectAndSwitchLines) {
  // The redirect line strips the tags and names the sender in brackets.
  EXPECT_EQ(RedirectLine("bob", "<font face=\"a\">hi <b>there</b>"), "PM From [bob]: hi there");
  EXPECT_STREQ(PmsEnabledLine(true), "PM's now Enabled!");
  EXPECT_STREQ(PmsEnabledLine(false), "PM's now Disabled!");
}

}  // namespace
}  // namespace zorbit
