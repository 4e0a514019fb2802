// The access negotiation by private message, with the clock injected.
#include <gtest/gtest.h>

#include "peer/peer_access.h"

namespace zorbit {
namespace {

struct FakePorts : PeerAccessPorts {
  // Each sent message is recorded as "to: text". Only the sender "friend" is allowed
  // automatically, and every service offers the same fixed address.
  void SendPm(const std::string& to, const std::string& text) override { sent.push_back(to + ": " + text); }
  bool AutoAllowed(const std::string& s) override { return s == "friend"; }
  std::string OfferedAddress(PeerService) override { return "127.0.0.1:18990"; }
  void AskPermission(PeerService, const std::string& s) override { asked.push_back(s); }
  void Granted(PeerService, const std::string& owner, const PeerEndpoint& where) override {
    granted.push_back(owner + "@" + where.host + ":" + std::to_string(where.port));
  }
  void Refused(PeerService, const std::string& owner) override { refused.push_back(owner); }
  std::vector<std::string> sent, asked, granted, refused;
};

class PeerAccessTest : public ::testing::Test {
 protected:
  FakePorts ports_;
  std::int64_t now_ = 1000;
  // Every service has default port 8990, and the clock reads now_, so tests move time by changing
  // now_.
  PeerAccess access_{ports_, [](PeerService) { return std::uint16_t{8990}; }, [this] { return now_; }};
};

TEST_F(PeerAccessTest, OneQuestionPerSenderAndFriendsAreGrantedAtOnce) {
  // Senders are compared without regard to case, so the second request from "BOB" asks nothing
  // new.
  access_.RequestArrived(PeerService::kFileShare, "bob");
  access_.RequestArrived(PeerService::kFileShare, "BOB");
  EXPECT_EQ(ports_.asked, std::vector<std::string>{"bob"});
  access_.Answer(PeerService::kFileShare, "bob", true);
  access_.Answer(PeerService::kFileShare, "bob", true);  // answered already: nothing more
  access_.RequestArrived(PeerService::kDrawing, "friend");
  access_.RequestArrived(PeerService::kDrawing, "friend");  // granted a moment ago: not again yet
  access_.RequestArrived(PeerService::kFileShare, "eve");
  access_.Answer(PeerService::kFileShare, "eve", false);
  // FTR is the file-share tag and PICT the drawing tag. The offered address is sent as given, and
  // a refusal sends FAIL.
  EXPECT_EQ(ports_.sent, (std::vector<std::string>{"bob: <FTR OK: 127.0.0.1:18990>",
                                                   "friend: <PICT OK: 127.0.0.1:18990>", "eve: <FTR FAIL>"}));
}

TEST_F(PeerAccessTest, AnswersCountOnlyFromTheAskedUserInTime) {
  // An answer counts only if it comes from the user asked, for the same service, and before any
  // earlier answer was used. Here the grant takes the last address of the comma list, with its
  // port.
  access_.AnswerArrived(PeerService::kFileShare, "mallory", "<FTR OK: 10.0.0.66>", true);  // never asked
  access_.Request(PeerService::kFileShare, "Owner", "me");
  EXPECT_EQ(ports_.sent, std::vector<std::string>{"Owner: <FTR me>"});
  access_.AnswerArrived(PeerService::kDrawing, "owner", "<PICT OK: 10.0.0.66>", true);  // other service
  access_.AnswerArrived(PeerService::kFileShare, "owner", "<FTR OK: 10.0.0.1, 192.168.1.5:2000>", true);
  access_.AnswerArrived(PeerService::kFileShare, "owner", "<FTR OK: 10.0.0.66>", true);  // used up
  EXPECT_EQ(ports_.granted, std::vector<std::string>{"owner@192.168.1.5:2000"});

  access_.Request(PeerService::kDrawing, "late", "me");
  // Once kAnswerWindowMs has passed, the answer is dropped with neither a grant nor a refusal. An
  // answer whose address cannot be parsed counts as a refusal.
  now_ += PeerAccess::kAnswerWindowMs + 1;
  access_.AnswerArrived(PeerService::kDrawing, "late", "<PICT OK: 10.0.0.2>", true);
  access_.Request(PeerService::kFileShare, "blank", "me");
  access_.AnswerArrived(PeerService::kFileShare, "blank", "<FTR OK: >", true);
  EXPECT_EQ(ports_.granted.size(), 1u);
  EXPECT_EQ(ports_.refused, std::vector<std::string>{"blank"});
}

TEST(PeerAddress, GrantAddressesAreParsedDefensively) {
  // The given default port is used when the address has none. An address with no text, no closing
  // bracket, a space inside, or port 0 or above 65535 is rejected.
  EXPECT_EQ(ParseGrantAddress("<FTR OK: 10.1.2.3>", 8990), (PeerEndpoint{"10.1.2.3", 8990}));
  EXPECT_EQ(ParseGrantAddress("<PICT OK: 10.1.2.3>", 9999), (PeerEndpoint{"10.1.2.3", 9999}));
  EXPECT_EQ(ParseGrantAddress("<FTR OK: 1.1.1.1, 2.2.2.2>", 8990), (PeerEndpoint{"2.2.2.2", 8990}));
  EXPECT_EQ(ParseGrantAddress("<FTR OK: host:123>", 8990), (PeerEndpoint{"host", 123}));
  for (const char* bad : {"<FTR OK: >", "<FTR OK:", "<FTR OK: a b>", "<FTR OK: h:0>", "<FTR OK: h:99999>"})
    EXPECT_FALSE(ParseGrantAddress(bad, 8990)) << bad;
  // The port is left off the offered text when it equals the default.
  EXPECT_EQ(OfferedAddressText("10.0.0.1", 8990, 8990), "10.0.0.1");
  EXPECT_EQ(OfferedAddressText("127.0.0.1", 4000, 8990), "127.0.0.1:4000");
}

}  // namespace
}  // namespace zorbit
