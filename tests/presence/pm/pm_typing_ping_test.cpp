// Typing notices and the ping.
#include <gtest/gtest.h>

#include "pm_rig.h"

namespace zorbit {
namespace {

using pm_test::PmRig;

// One typing notice: state and kind are its fields, buddy puts bob on the buddy list, and warn
// turns on the warning to strangers. status and replies are the expected status lines and
// auto-replies.
struct TypingCase {
  std::string state, kind;
  bool buddy, warn;
  std::vector<std::string> status;
  std::vector<std::string> replies;
};

TEST(PmTyping, StatusLinesAndReplies) {
  const std::string started = "bob: is now typing out a message to you as a PM/IM Window...";
  const std::string stopped = "bob: has now stopped typing to you in a PM/IM Window...";
  const std::string reply1 = "Your Pm Will Only Be Ignored, So Stop Trying...";
  const std::string reply0 = "Thank You, now please don't try to pm me again!";
  // Only TYPING shows status lines. "1" draws reply1 and "0" draws reply0, but a buddy or warn off
  // gets no reply. WEBCAM replies without a line, while GAME and an unknown state do nothing.
  const std::vector<TypingCase> cases = {
      {"1", "TYPING", false, true, {started}, {reply1}},
      {"0", "TYPING", false, true, {stopped}, {reply0}},
      {"1", "TYPING", true, true, {started}, {}},
      {"1", "TYPING", false, false, {started}, {}},
      {"1", "WEBCAM", false, true, {}, {reply1}},
      {"1", "GAME", false, true, {}, {}},
      {"2", "TYPING", false, true, {}, {}},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.state + " " + c.kind);
    PmRig rig;
    if (c.buddy) rig.buddies = {"bob"};
    rig.typing.SetWarnStrangers(c.warn);
    rig.typing.Handle({"bob", c.state, c.kind});
    EXPECT_EQ(rig.status_lines, c.status);
    std::vector<std::string> replies;
    for (const auto& [to, text] : rig.plain_sent) {
      EXPECT_EQ(to, "bob");
      replies.push_back(text);
    }
    EXPECT_EQ(replies, c.replies);
  }
}

// Twenty notices 500 ms apart each show a line, yet inside one cooldown only one reply goes to
// bob. Once a full cooldown has passed, another notice is answered.
TEST(PmTyping, OneReplyPerCooldownWhileTypingOnAndOff) {
  PmRig rig;
  for (int i = 0; i < 20; ++i) {
    rig.typing.Handle({"bob", i % 2 ? "0" : "1", "TYPING"});
    rig.time.Advance(500);
  }
  EXPECT_EQ(rig.status_lines.size(), 20u);
  EXPECT_EQ(rig.plain_sent.size(), 1u);
  rig.time.Advance(PmAnswerGate::kCooldownMs);
  rig.typing.Handle({"bob", "0", "TYPING"});
  EXPECT_EQ(rig.plain_sent.size(), 2u);
}

TEST(PmPing, SecondsAreWrittenAsDecimals) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0"}, {12, "0.012"}, {250, "0.25"}, {1500, "1.5"}, {2000, "2"}, {61007, "61.007"},
      {-5, "0"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(FormatPingSeconds(ms), text) << ms;
}

TEST(PmPing, TextAndEcho) {
  std::uint32_t random = 0;
  std::int64_t now = 5000;
  // The random source and the clock are lambdas that capture by reference, so the test can change
  // them between calls.
  PmPing ping([&] { return random; }, [&] { return now; });
  EXPECT_EQ(ping.text(), "[zorbit ping]0");
  random = 65534;
  EXPECT_EQ(ping.StartPing(), "[zorbit ping]65534");
  // 65534 is kept as it is, while 65535 comes out as 0.
  random = 65535;
  EXPECT_EQ(ping.StartPing(), "[zorbit ping]0");
  EXPECT_EQ(ping.start(), 5000);
  now += 12;
  // An echo has two names that agree ignoring case, and its text is the current ping text.
  EXPECT_TRUE(ping.IsEcho("Me", "mE", "[zorbit ping]0"));
  EXPECT_FALSE(ping.IsEcho("bob", "me", "[zorbit ping]0"));
  EXPECT_FALSE(ping.IsEcho("me", "me", "[zorbit ping]1"));
  // 12 ms after the start at 5000 prints as 0.012 seconds.
  EXPECT_EQ(ping.EchoLine(), "Ping Time is: 0.012 Seconds");
}

// A default PmPing draws real random numbers, so 50 samples check that the number after the prefix
// never goes above 65534.
TEST(PmPing, DefaultTextIsInRange) {
  for (int i = 0; i < 50; ++i) {
    PmPing ping;
    const std::string n = ping.text().substr(std::string(kPingPrefix).size());
    ASSERT_FALSE(n.empty());
    EXPECT_LE(std::stoul(n), 65534u);
  }
}

}  // namespace
}  // namespace zorbit
