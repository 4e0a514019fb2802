/*
 * Checks that IncomingLineChain runs its links at set points while a line is decoded. Links within
 * a stage are ordered by the priority given to Add. A link can change the text the decoder works
 * on. A stop ends the run and makes Run return false.
 */
#include "chat_text/incoming_line_chain.h"

#include <gtest/gtest.h>

namespace zorbit {
namespace {

// Links run stage by stage, in their order within a stage; a link may
// rewrite the line between decoding steps, and a stop ends the line.
TEST(IncomingLineChain, LinksRunBetweenTheDecodingStepsInOrder) {
  IncomingLineChain chain;
  std::vector<std::string> ran;
  auto note = [&ran](const char* name, LinkResult result = LinkResult::kContinue) {
    return [&ran, name, result](LineContext&) {
      ran.push_back(name);
      return result;
    };
  };
  chain.Add(LineStage::kShow, "show", [&](LineContext& c) {
    ran.push_back("show");
    c.shown = true;
    return LinkResult::kContinue;
  });
  // Added first with priority 10, "late" still runs after "early" at -10, as LinkNames shows.
  chain.Add(LineStage::kReceived, "late", note("late"), 10);
  chain.Add(LineStage::kReceived, "early", note("early"), -10);
  chain.Add(LineStage::kSpacesTidied, "swear", [&](LineContext& c) {
    ran.push_back("swear");
    // Rewriting the text at kSpacesTidied is why the kDecoded check finds no "bad".
    c.decoder->Text() = "clean words";
    return LinkResult::kContinue;
  });
  chain.Add(LineStage::kDecoded, "check", [&](LineContext& c) {
    ran.push_back("check");
    EXPECT_EQ(c.decoded->Text.find("bad"), std::string::npos);
    return LinkResult::kContinue;
  });
  chain.Add(LineStage::kShown, "after", note("after"));
  EXPECT_EQ(chain.LinkNames(LineStage::kReceived), (std::vector<std::string>{"early", "late"}));

  EXPECT_TRUE(chain.Run(IncomingLine{"bob", "Room:1", "bad words"}));
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "late", "swear", "check", "show", "after"}));

  ran.clear();
  // kBegun links run after the kReceived ones, and this stop skips every link after it.
  chain.Add(LineStage::kBegun, "flood", note("flood", LinkResult::kStop));
  EXPECT_FALSE(chain.Run(IncomingLine{"bob", "Room:1", "again"}));
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "late", "flood"}));
}

}  // namespace
}  // namespace zorbit
