// Invitations: reading both forms, the pending room of F11, and the
// deflection gate that keeps two deflecting clients from inviting each
// other for ever.
#include "presence/room_lists/invitations.h"

#include <gtest/gtest.h>

#include "protocol/crvn_codec.h"
#include "protocol/packet_builders.h"

namespace zorbit {
namespace {

TEST(Invitations, ReadBothFormsCleaned) {
  PacketContext ctx;
  ctx.mode = ConnectionMode::kYmsg;
  ctx.own_id = "amy";
  // What a server passes on: 104 room, 119 inviter, 117 description.
  YmsgWriter w(kV12, YmsgService::kRoomInvite, kStatusZero, std::string(4, '\0'));
  w.Pair("104", "Lounge:1").Pair("119", "bob\r").Pair("117", std::string(300, 'd'));
  const auto ymsg = ReadYmsgInvitation(w.Finish());
  ASSERT_TRUE(ymsg);
  EXPECT_EQ(ymsg->room, "Lounge:1");
  EXPECT_EQ(ymsg->inviter, "bob");
  EXPECT_EQ(ymsg->description, std::string(255, 'd'));
  EXPECT_FALSE(ReadYmsgInvitation("YMSG"));

  ctx.mode = ConnectionMode::kCrvn;
  // The client's own CRVN invitation has 41 and 32; a server's adds 104.
  const auto crvn = ReadCrvnInvitation(BuildRoomInvite(ctx, "carl", "ignored"));
  ASSERT_TRUE(crvn);
  EXPECT_EQ(crvn->inviter, "carl");
  EXPECT_EQ(crvn->description, "Please Join Me");
  EXPECT_FALSE(ReadCrvnInvitation("CRVN"));
}

TEST(Invitations, TheLatestShownInvitationIsJoinedOnce) {
  Invitations inv([] { return std::int64_t{0}; });
  EXPECT_FALSE(inv.TakePending());
  EXPECT_EQ(inv.Receive({"A:1", "", "d"}, false), Invitations::Action::kNone);  // no inviter
  EXPECT_EQ(inv.Receive({"A:1", "bob", "d"}, false), Invitations::Action::kShow);
  EXPECT_EQ(inv.Receive({"B:1", "carl", "d"}, false), Invitations::Action::kShow);
  EXPECT_EQ(inv.TakePending(), "B:1");
  EXPECT_FALSE(inv.TakePending());
  EXPECT_EQ(invite_text::Invited({"B:1", "carl", "come"}),
            "Invited to join B:1 By carl Description: come To Join Press F11");
}

TEST(Invitations, EachInviterIsDeflectedOncePerInterval) {
  std::int64_t now = 0;
  Invitations inv([&now] { return now; }, 60000);
  EXPECT_EQ(inv.Receive({"A:1", "bob", ""}, true), Invitations::Action::kDeflect);
  // Bob answers the deflection with one of his own: this time nothing goes back.
  EXPECT_EQ(inv.Receive({"B:1", "Bob", ""}, true), Invitations::Action::kNone);
  EXPECT_EQ(inv.Receive({"C:1", "carl", ""}, true), Invitations::Action::kDeflect);
  // A deflected invitation is never the pending one.
  EXPECT_FALSE(inv.TakePending());
  now = 59999;
  EXPECT_EQ(inv.Receive({"A:1", "bob", ""}, true), Invitations::Action::kNone);
  now = 60000;
  EXPECT_EQ(inv.Receive({"A:1", "bob", ""}, true), Invitations::Action::kDeflect);
  EXPECT_EQ(invite_text::Deflected("bob", "Mine:1"), "Room Invite Deflected, User bob Invited to: Mine:1 Instead!");
}

}  // namespace
}  // namespace zorbit
