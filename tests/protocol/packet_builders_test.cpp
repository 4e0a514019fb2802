// Exact bytes of every builder in every mode form: header words, a length
// field equal to the payload length, and the pairs in order.
#include "protocol/packet_builders.h"

#include <gtest/gtest.h>

#include <functional>

#include "packet_bytes.h"
#include "protocol/crvn_codec.h"
#include "protocol/ymsg_fields.h"

namespace zorbit {
namespace {

using testing::Bytes;
using testing::Cf;
using testing::CrvnBytes;
using testing::Hex;
using testing::Kv;
using testing::kSep;
using testing::YchtBytes;
using testing::YmsgBytes;

const std::string V8 = Bytes({8, 0, 0, 0});
const std::string V9 = Bytes({9, 0, 0, 0});
const std::string V10 = Bytes({0x0A, 0, 0, 0});
const std::string V11 = Bytes({0, 0x0B, 0, 0});
const std::string V12 = Bytes({0, 0x0C, 0, 0});
const std::string VD = Bytes({0, 0, 0, 0x0A});
const std::string St0 = Bytes({0, 0, 0, 0});
const std::string St55 = Bytes({0x5A, 0x55, 0xAA, 0x55});
const std::string St56 = Bytes({0x5A, 0x55, 0xAA, 0x56});
const std::string St37 = Bytes({0x5A, 0x37, 0xAA, 0x37});
const std::string StInv = Bytes({0, 0, 0, 0x0C});
const std::string Z = Bytes({0, 0, 0, 0});
const std::string S4 = Bytes({0x11, 0x22, 0x33, 0x44});
const std::string S3 = Bytes({0x5C, 0x22, 0x33, 0x44});
const std::string SC = Bytes({0xA1, 0xB2, 0xC3, 0xD4});
const std::string Y17D = Bytes({0, 0, 1, 0x7D});
const std::string Y100 = Bytes({0, 0, 1, 0});
const std::string Y166 = Bytes({0, 0, 1, 0x66});

std::string LoginReply() {
  return "YMSG" + std::string(12, '\0') + S4;
}

PacketContext Ctx(ConnectionMode mode) {
  PacketContext c;
  c.mode = mode;
  c.own_id = "me";
  switch (mode) {
    case ConnectionMode::kYmsg: c.session.TakeFromYmsg(LoginReply()); break;
    case ConnectionMode::kDhtml:
      c.session.TakeFromDhtmlLogin(LoginReply());
      break;
    case ConnectionMode::kYcht: break;
    case ConnectionMode::kCrvn:
      c.session.TakeFromCrvn("CRVN" + std::string(4, '\0') + SC + "xyz");
      break;
  }
  return c;
}

const PacketContext kYmsg = Ctx(ConnectionMode::kYmsg);
const PacketContext kDhtml = Ctx(ConnectionMode::kDhtml);
const PacketContext kYcht = Ctx(ConnectionMode::kYcht);
const PacketContext kCrvn = Ctx(ConnectionMode::kCrvn);

struct BuildCase {
  const char* name;
  std::function<std::string()> build;
  std::string expected;
  friend void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolBuilders : public ::testing::TestWithParam<BuildCase> {};

TEST_P(ProtocolBuilders, ExactBytes) {
  const BuildCase& c = GetParam();
  EXPECT_EQ(Hex(c.build()), Hex(c.expected));
}

// Every packet in the result (two for the buddy operations) has a length
// field equal to its payload, and nothing is left over.
TEST_P(ProtocolBuilders, LengthFieldsMatchPayloads) {
  const std::string bytes = GetParam().build();
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = std::string_view(bytes).substr(at);
    std::size_t header = 0;
    std::size_t length_at = 0;
    if (rest.starts_with("YMSG")) {
      header = 20, length_at = 8;
    } else if (rest.starts_with("YCHT")) {
      header = 16, length_at = 14;
    } else if (rest.starts_with("CRVN")) {
      header = 15, length_at = 12;
    } else {
      FAIL() << "no magic at " << at << " in " << Hex(bytes);
    }
    ASSERT_GE(rest.size(), header);
    const std::size_t length =
        (static_cast<unsigned char>(rest[length_at]) << 8) |
        static_cast<unsigned char>(rest[length_at + 1]);
    ASSERT_LE(header + length, rest.size());
    at += header + length;
  }
  EXPECT_EQ(at, bytes.size());
}

const std::string kLine = "<font face=\"Arial\" size=\"10\">hi";

INSTANTIATE_TEST_SUITE_P(
    Ymsg, ProtocolBuilders,
    ::testing::Values(
        BuildCase{"LoginRequest", [] { return BuildLoginRequest("me"); },
                  YmsgBytes(V11, 87, St0, Z, Kv("1", "me"))},
        BuildCase{"LoginResponseVisible",
                  [] {
                    return BuildLoginResponse("me", "r1", "r2", false,
                                              kYmsg.session);
                  },
                  YmsgBytes(V12, 84, St55, S4,
                            Kv("6", "r1") + Kv("96", "r2") + Kv("0", "me") +
                                Kv("2", "me") + Kv("1", "me") +
                                Kv("135", "6, 0, 0, 1643"))},
        BuildCase{"LoginResponseInvisible",
                  [] {
                    return BuildLoginResponse("me", "", "", true,
                                              kYmsg.session);
                  },
                  YmsgBytes(V12, 84, StInv, S4,
                            Kv("6", "") + Kv("96", "") + Kv("0", "me") +
                                Kv("2", "me") + Kv("1", "me") +
                                Kv("135", "6, 0, 0, 1643"))},
        BuildCase{"ChatOnlineEndsWithBareSix",
                  [] { return BuildChatOnline(kYmsg); },
                  YmsgBytes(V8, 150, St0, S4,
                            Kv("109", "me") + Kv("1", "me") + "6")},
        BuildCase{"JoinRoom", [] { return BuildJoinRoom(kYmsg, "Lobby:1"); },
                  YmsgBytes(V8, 152, St0, S4,
                            Kv("1", "me") + Kv("104", "Lobby:1"))},
        BuildCase{"GotoUser", [] { return BuildGotoUser(kYmsg, "bob"); },
                  YmsgBytes(V8, 151, St0, S4,
                            Kv("109", "bob") + Kv("1", "me") + Kv("62", "2"))},
        BuildCase{"RoomMessage",
                  [] { return BuildRoomMessage(kYmsg, "R:1", kLine, "1"); },
                  YmsgBytes(V8, 168, St0, S4,
                            Kv("1", "me") + Kv("104", "R:1") +
                                Kv("117", kLine) + Kv("124", "1"))},
        BuildCase{"PrivateMessage",
                  [] { return BuildPrivateMessage(kYmsg, "bob", "yo"); },
                  YmsgBytes(V9, 6, St56, S4,
                            Kv("1", "me") + Kv("5", "bob") + Kv("14", "yo") +
                                Kv("97", "1") + Kv("63", ";0") +
                                Kv("64", "0"))},
        BuildCase{"PlainPrivateMessage",
                  [] { return BuildPlainPrivateMessage(kYmsg, "bob", "yo"); },
                  YmsgBytes(V9, 6, St55, S4,
                            Kv("1", "me") + Kv("5", "bob") + Kv("14", "yo"))},
        BuildCase{"RoomInvite",
                  [] { return BuildRoomInvite(kYmsg, "bob", "R:1"); },
                  YmsgBytes(V8, 157, St0, S4,
                            Kv("1", "me") + Kv("118", "bob") +
                                Kv("104", "R:1") + Kv("117", "") +
                                Kv("129", "0"))},
        BuildCase{"CreateRoomAlwaysPublic",
                  [] {
                    return BuildCreateRoom(kYmsg, " 12 ", "Mine", "hello",
                                           true);
                  },
                  YmsgBytes(V9, 169, St0, S4,
                            Kv("1", "me") + Kv("128", " 12 ") +
                                Kv("104", "Mine") + Kv("129", " 12 ") +
                                Kv("105", "hello") + Kv("126", "0") +
                                Kv("62", "2"))},
        BuildCase{"ChatKeepAlive", [] { return BuildChatKeepAlive(kYmsg); },
                  YmsgBytes(V8, 161, St0, S4, Kv("109", "me"))},
        BuildCase{"MessengerKeepAlive",
                  [] { return BuildMessengerKeepAlive(kYmsg); },
                  YmsgBytes(V8, 18, St0, S4, Kv("109", "me"))},
        BuildCase{"ChatLogoff", [] { return BuildChatLogoff(kYmsg); },
                  YmsgBytes(V8, 160, St0, S4, Kv("1", "me"))},
        BuildCase{"AddBuddyIsTwoPackets",
                  [] { return BuildAddBuddy(kYmsg, "bob", "chat"); },
                  YmsgBytes(V9, 131, St0, S4,
                            Kv("1", "me") + Kv("7", "bob") + Kv("14", "") +
                                Kv("65", "chat")) +
                      YmsgBytes(V9, 18, St0, S4, Kv("1", "me"))},
        BuildCase{"RemoveBuddyIsTwoPackets",
                  [] { return BuildRemoveBuddy(kYmsg, "bob", "Chat"); },
                  YmsgBytes(V10, 132, St0, S4,
                            Kv("1", "me") + Kv("7", "bob") +
                                Kv("65", "Chat")) +
                      YmsgBytes(V10, 85, St0, S4, Kv("1", "me"))},
        BuildCase{"WebcamViewRequest",
                  [] { return BuildWebcamViewRequest(kYmsg, "bob"); },
                  YmsgBytes(V9, 80, St0, S4, Kv("1", "me") + "5" + kSep + "bob")},
        BuildCase{"WebcamStart", [] { return BuildWebcamStart(kYmsg); },
                  YmsgBytes(V9, 80, St0, S4, Kv("11", "me"))},
        BuildCase{"WebcamInvite",
                  [] { return BuildWebcamInvite(kYmsg, "bob"); },
                  YmsgBytes(V9, 79, St0, S4,
                            Kv("15", "me") + Kv("4", "bob") +
                                Kv("11", "-7220251119") + kSep)},
        BuildCase{"RoomMessageYmsgForm",
                  [] {
                    return BuildRoomMessageYmsgForm(kYmsg, "R:1", "txt",
                                                    "1 remark");
                  },
                  YmsgBytes(V8, 168, St0, S4,
                            Kv("1", "me") + Kv("104", "R:1") +
                                Kv("117", "txt") + Kv("124", "1 remark"))}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Dhtml, ProtocolBuilders,
    ::testing::Values(
        BuildCase{"WebLoginEndsWithoutSeparator",
                  [] { return BuildWebLogin("me", "Y=v; T=z;"); },
                  YmsgBytes(VD, 30, St55, Z,
                            Kv("0", "me") + Kv("1", "me") +
                                Kv("6", "Y=v; T=z;") + "2" + kSep + "me")},
        BuildCase{"ChatOnline", [] { return BuildChatOnline(kDhtml); },
                  YmsgBytes(V8, 150, St55, S3,
                            Kv("109", "me") + Kv("1", "me") +
                                Kv("6", "abcde"))},
        BuildCase{"JoinRoom", [] { return BuildJoinRoom(kDhtml, "Lobby:1"); },
                  YmsgBytes(VD, 152, St55, S3,
                            Kv("1", "me") + Kv("62", "2") +
                                Kv("104", "Lobby:1") + Kv("129", "0"))},
        BuildCase{"GotoUser", [] { return BuildGotoUser(kDhtml, "bob"); },
                  YmsgBytes(VD, 151, St55, S3,
                            Kv("109", "bob") + Kv("1", "me") + Kv("62", "2"))},
        BuildCase{"RoomMessage",
                  [] { return BuildRoomMessage(kDhtml, "R:1", kLine, "2"); },
                  YmsgBytes(VD, 168, St37, S3,
                            Kv("1", "me") + Kv("104", "R:1") +
                                Kv("117", kLine) + Kv("124", "2"))},
        BuildCase{"PrivateMessage",
                  [] { return BuildPrivateMessage(kDhtml, "bob", "yo"); },
                  YmsgBytes(VD, 32, St55, S3,
                            Kv("0", "me") + Kv("1", "me") + Kv("5", "bob") +
                                Kv("14", "yo"))},
        BuildCase{"PlainPrivateMessage",
                  [] { return BuildPlainPrivateMessage(kDhtml, "bob", "yo"); },
                  YmsgBytes(V9, 6, St55, S3,
                            Kv("1", "me") + Kv("5", "bob") + Kv("14", "yo"))},
        BuildCase{"RoomInvite",
                  [] { return BuildRoomInvite(kDhtml, "bob", "R:1"); },
                  YmsgBytes(VD, 157, St55, S3,
                            Kv("1", "me") + Kv("118", "bob") +
                                Kv("104", "R:1") + Kv("117", "") +
                                Kv("129", "0"))},
        BuildCase{"CreateRoomPrivateTrimsCategory",
                  [] {
                    return BuildCreateRoom(kDhtml, " 12 ", "Mine", "hello",
                                           true);
                  },
                  YmsgBytes(VD, 169, St55, S3,
                            Kv("1", "me") + Kv("128", "12") +
                                Kv("104", "Mine") + Kv("129", " 12 ") +
                                Kv("105", "hello") + Kv("126", "4") +
                                Kv("62", "2"))},
        BuildCase{"CreateRoomPublic",
                  [] {
                    return BuildCreateRoom(kDhtml, "12", "Mine", "", false);
                  },
                  YmsgBytes(VD, 169, St55, S3,
                            Kv("1", "me") + Kv("128", "12") +
                                Kv("104", "Mine") + Kv("129", "12") +
                                Kv("105", "") + Kv("126", "0") +
                                Kv("62", "2"))},
        BuildCase{"ChatKeepAlive", [] { return BuildChatKeepAlive(kDhtml); },
                  YmsgBytes(VD, 161, St55, S3, Kv("109", "me"))},
        BuildCase{"ChatLogoff", [] { return BuildChatLogoff(kDhtml); },
                  YmsgBytes(VD, 160, St55, S3, Kv("1", "me"))},
        BuildCase{"AddBuddyUsesSessionField",
                  [] { return BuildAddBuddy(kDhtml, "bob", "chat"); },
                  YmsgBytes(V9, 131, St0, S3,
                            Kv("1", "me") + Kv("7", "bob") + Kv("14", "") +
                                Kv("65", "chat")) +
                      YmsgBytes(V9, 18, St0, S3, Kv("1", "me"))},
        BuildCase{"RoomMessageYmsgForm",
                  [] {
                    return BuildRoomMessageYmsgForm(kDhtml, "R:1", "txt", "1");
                  },
                  YmsgBytes(V8, 168, St0, S3,
                            Kv("1", "me") + Kv("104", "R:1") +
                                Kv("117", "txt") + Kv("124", "1"))}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Ycht, ProtocolBuilders,
    ::testing::Values(
        BuildCase{"Login",
                  [] {
                    return BuildConnectLogin(ConnectionMode::kYcht, "ab", "pw",
                                             "c", "room");
                  },
                  "YCHT" + Y17D + Bytes({0, 0, 0, 1, 0, 0, 0, 4}) + "ab\x01" +
                      "c"},
        BuildCase{"JoinRoom", [] { return BuildJoinRoom(kYcht, "Lobby:1"); },
                  YchtBytes(Y17D, 17, "Lobby:1")},
        BuildCase{"GotoUser", [] { return BuildGotoUser(kYcht, "bob"); },
                  YchtBytes(Y17D, 37, "bob")},
        BuildCase{"RoomInvite",
                  [] { return BuildRoomInvite(kYcht, "bob", "R:1"); },
                  YchtBytes(Y100, 23, "bob")},
        BuildCase{"RoomMessage",
                  [] { return BuildRoomMessage(kYcht, "R:1", kLine, "1"); },
                  YchtBytes(Y17D, 65, "R:1\x01" + kLine)},
        BuildCase{"RoomEmote",
                  [] { return BuildRoomMessage(kYcht, "R:1", "waves", "2"); },
                  YchtBytes(Y17D, 67, "R:1\x01waves")},
        BuildCase{"AwayEmote",
                  [] { return BuildAwayEmote(kYcht, "R:1", "is back"); },
                  YchtBytes(Y166, 33, "R:1" + kSep + "10" + kSep + "is back")},
        BuildCase{"PrivateMessage",
                  [] { return BuildPrivateMessage(kYcht, "bob", "yo"); },
                  YchtBytes(Y17D, 69, "me\x01" "bob\x01" "yo")},
        BuildCase{"KeepAliveIsHeaderOnly",
                  [] { return BuildChatKeepAlive(kYcht); },
                  "YCHT" + Y17D + Bytes({0, 0, 0, 98, 0, 0, 0, 0})},
        BuildCase{"AddBuddyWithZeroSession",
                  [] { return BuildAddBuddy(kYcht, "bob", "chat"); },
                  YmsgBytes(V9, 131, St0, Z,
                            Kv("1", "me") + Kv("7", "bob") + Kv("14", "") +
                                Kv("65", "chat")) +
                      YmsgBytes(V9, 18, St0, Z, Kv("1", "me"))}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Crvn, ProtocolBuilders,
    ::testing::Values(
        BuildCase{"Login",
                  [] {
                    return BuildConnectLogin(ConnectionMode::kCrvn, "me", "pw",
                                             "cookie", "Lobby");
                  },
                  CrvnBytes(Z, 1,
                            Cf("1", "me") + Cf("81", "pw") +
                                Cf("104", "Lobby"))},
        BuildCase{"JoinRoom", [] { return BuildJoinRoom(kCrvn, "Lobby"); },
                  CrvnBytes(SC, 36, Cf("104", "Lobby"))},
        BuildCase{"GotoUser", [] { return BuildGotoUser(kCrvn, "bob"); },
                  CrvnBytes(SC, 35, Cf("32", "bob"))},
        BuildCase{"RoomMessage",
                  [] { return BuildRoomMessage(kCrvn, "R", kLine, "1"); },
                  CrvnBytes(SC, 33,
                            Cf("31", "me") + Cf("41", kLine) + Cf("124", "1"))},
        BuildCase{"RoomMessageWithEcho",
                  [] { return BuildRoomMessage(kCrvn, "R", "x", "2", true); },
                  CrvnBytes(SC, 33,
                            Cf("31", "me") + Cf("41", "x") + Cf("124", "2") +
                                Cf("70", "1"))},
        BuildCase{"PrivateMessage",
                  [] { return BuildPrivateMessage(kCrvn, "bob", "yo"); },
                  CrvnBytes(SC, 48,
                            Cf("32", "bob") + Cf("31", "me") + Cf("41", "yo"))},
        BuildCase{"RoomInvite",
                  [] { return BuildRoomInvite(kCrvn, "bob", "R"); },
                  CrvnBytes(SC, 37,
                            Cf("41", "Please Join Me") + Cf("32", "bob"))},
        BuildCase{"KeepAliveIsHeaderOnly",
                  [] { return BuildChatKeepAlive(kCrvn); },
                  "CRVN" + Bytes({0, 0, 0, 0}) + SC + Bytes({0, 0, 54})},
        BuildCase{"RoomListRequest",
                  [] { return BuildRoomListRequest(kCrvn); },
                  CrvnBytes(SC, 67, "")},
        BuildCase{"UserLocationRequest",
                  [] { return BuildUserLocationRequest(kCrvn, "bob"); },
                  CrvnBytes(SC, 64, Cf("32", "bob"))},
        BuildCase{"ServerStatsRequest",
                  [] { return BuildServerStatsRequest(kCrvn); },
                  CrvnBytes(SC, 172, "")},
        BuildCase{"AdminMessage",
                  [] { return BuildAdminMessage(kCrvn, "hello all"); },
                  CrvnBytes(SC, 160, Cf("32", "hello all"))},
        BuildCase{"BanAddress",
                  [] { return BuildBanAddress(kCrvn, "10.0.0.1"); },
                  CrvnBytes(SC, 160, Cf("260", "7") + Cf("270", "10.0.0.1"))},
        BuildCase{"Kick",
                  [] {
                    return BuildAdminAction(kCrvn, AdminAction::kKick, "bob");
                  },
                  CrvnBytes(SC, 160, Cf("32", "bob") + Cf("260", "1"))},
        BuildCase{"BanUser",
                  [] {
                    return BuildAdminAction(kCrvn, AdminAction::kBanUser,
                                            "bob");
                  },
                  CrvnBytes(SC, 160, Cf("32", "bob") + Cf("260", "2"))},
        BuildCase{"Unban",
                  [] {
                    return BuildAdminAction(kCrvn, AdminAction::kUnban, "bob");
                  },
                  CrvnBytes(SC, 160, Cf("32", "bob") + Cf("260", "4"))},
        BuildCase{"MakeAdmin",
                  [] {
                    return BuildAdminAction(kCrvn, AdminAction::kMakeAdmin,
                                            "bob");
                  },
                  CrvnBytes(SC, 160, Cf("32", "bob") + Cf("260", "5"))},
        BuildCase{"MakeModerator",
                  [] {
                    return BuildAdminAction(kCrvn, AdminAction::kMakeModerator,
                                            "bob");
                  },
                  CrvnBytes(SC, 160, Cf("32", "bob") + Cf("260", "6"))},
        BuildCase{"CreateAccount",
                  [] {
                    return BuildCrvnCreateAccount(
                        {"me", "pw", "U", "Not Specified", "0",
                         "Not Specified", "Not Secified"});
                  },
                  CrvnBytes(Z, 255,
                            Cf("1", "me") + Cf("81", "pw") + Cf("42", "U") +
                                Cf("48", "Not Specified") + Cf("45", "0") +
                                Cf("50", "Not Specified") +
                                Cf("51", "Not Secified"))},
        BuildCase{"ChangePassword",
                  [] { return BuildCrvnChangePassword("me", "old", "new"); },
                  CrvnBytes(Z, 254,
                            Cf("1", "me") + Cf("81", "old") +
                                Cf("82", "new"))},
        BuildCase{"RemoveBuddyIsYmsg",
                  [] { return BuildRemoveBuddy(kCrvn, "bob", "Chat"); },
                  YmsgBytes(V10, 132, St0, SC,
                            Kv("1", "me") + Kv("7", "bob") +
                                Kv("65", "Chat")) +
                      YmsgBytes(V10, 85, St0, SC, Kv("1", "me"))}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ConnectLogin, ProtocolBuilders,
    ::testing::Values(
        BuildCase{"YmsgSendsLoginRequest",
                  [] {
                    return BuildConnectLogin(ConnectionMode::kYmsg, "me", "pw",
                                             "ck", "R");
                  },
                  YmsgBytes(V11, 87, St0, Z, Kv("1", "me"))},
        BuildCase{"DhtmlSendsWebLogin",
                  [] {
                    return BuildConnectLogin(ConnectionMode::kDhtml, "me", "pw",
                                             "ck", "R");
                  },
                  YmsgBytes(VD, 30, St55, Z,
                            Kv("0", "me") + Kv("1", "me") + Kv("6", "ck") +
                                "2" + kSep + "me")}),
    [](const auto& info) { return std::string(info.param.name); });

// Packets that do not exist in a mode build nothing.
struct NothingCase {
  const char* name;
  std::function<std::string()> build;
  friend void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }
};

class ProtocolBuildersNothing : public ::testing::TestWithParam<NothingCase> {};

TEST_P(ProtocolBuildersNothing, BuildsAnEmptyString) {
  EXPECT_EQ(Hex(GetParam().build()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolBuildersNothing,
    ::testing::Values(
        NothingCase{"YchtChatLogoff", [] { return BuildChatLogoff(kYcht); }},
        NothingCase{"CrvnChatLogoff", [] { return BuildChatLogoff(kCrvn); }},
        NothingCase{"YchtChatOnline", [] { return BuildChatOnline(kYcht); }},
        NothingCase{"CrvnChatOnline", [] { return BuildChatOnline(kCrvn); }},
        NothingCase{"YchtCreateRoom",
                    [] { return BuildCreateRoom(kYcht, "1", "r", "", false); }},
        NothingCase{"CrvnCreateRoom",
                    [] { return BuildCreateRoom(kCrvn, "1", "r", "", false); }},
        NothingCase{"DhtmlMessengerKeepAlive",
                    [] { return BuildMessengerKeepAlive(kDhtml); }},
        NothingCase{"YchtMessengerKeepAlive",
                    [] { return BuildMessengerKeepAlive(kYcht); }},
        NothingCase{"CrvnMessengerKeepAlive",
                    [] { return BuildMessengerKeepAlive(kCrvn); }},
        NothingCase{"YchtPlainPrivateMessage",
                    [] { return BuildPlainPrivateMessage(kYcht, "b", "t"); }},
        NothingCase{"CrvnPlainPrivateMessage",
                    [] { return BuildPlainPrivateMessage(kCrvn, "b", "t"); }},
        NothingCase{"DhtmlWebcamView",
                    [] { return BuildWebcamViewRequest(kDhtml, "b"); }},
        NothingCase{"CrvnWebcamStart", [] { return BuildWebcamStart(kCrvn); }},
        NothingCase{"YchtWebcamInvite",
                    [] { return BuildWebcamInvite(kYcht, "b"); }},
        NothingCase{"YmsgAwayEmote",
                    [] { return BuildAwayEmote(kYmsg, "r", "t"); }},
        NothingCase{"CrvnAwayEmote",
                    [] { return BuildAwayEmote(kCrvn, "r", "t"); }},
        NothingCase{"DhtmlRoomListRequest",
                    [] { return BuildRoomListRequest(kDhtml); }},
        NothingCase{"YmsgServerStats",
                    [] { return BuildServerStatsRequest(kYmsg); }},
        NothingCase{"YchtUserLocation",
                    [] { return BuildUserLocationRequest(kYcht, "b"); }},
        NothingCase{"YmsgAdminMessage",
                    [] { return BuildAdminMessage(kYmsg, "t"); }},
        NothingCase{"DhtmlBanAddress",
                    [] { return BuildBanAddress(kDhtml, "1.2.3.4"); }},
        NothingCase{"YchtKick",
                    [] {
                      return BuildAdminAction(kYcht, AdminAction::kKick, "b");
                    }},
        NothingCase{"OversizedRoomLine",
                    [] {
                      return BuildRoomMessage(kYmsg, "R", std::string(70000, 'x'),
                                              "1");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProtocolBuilders, PlainPrivateMessageLengthIsFieldsPlusSixteen) {
  const std::string p = BuildPlainPrivateMessage(kYmsg, "bob", "hello");
  const std::size_t length = (static_cast<unsigned char>(p[8]) << 8) |
                             static_cast<unsigned char>(p[9]);
  EXPECT_EQ(length, std::string("bob").size() + 2 + 5 + 16);
}

TEST(ProtocolBuilders, DhtmlSessionFromReplyBytes) {
  // The login reply carries 11 22 33 44; DHTML packets carry 5C 22 33 44.
  const std::string p = BuildJoinRoom(kDhtml, "R");
  EXPECT_EQ(p.substr(16, 4), S3);
}

TEST(ProtocolBuilders, EmptySessionWritesZeros) {
  PacketContext ctx;
  ctx.mode = ConnectionMode::kYmsg;
  ctx.own_id = "me";
  EXPECT_EQ(BuildJoinRoom(ctx, "R").substr(16, 4), Z);
  ctx.mode = ConnectionMode::kCrvn;
  EXPECT_EQ(BuildJoinRoom(ctx, "R").substr(8, 4), Z);
}

// A chat line carrying separator bytes cannot add fields to its packet.
TEST(ProtocolBuilders, YmsgValueCannotForgeFields) {
  const std::string forged = "hi" + kSep + "104" + kSep + "Evil:1" + kSep +
                             "124" + kSep + "2";
  const std::string p = BuildRoomMessage(kYmsg, "R:1", forged, "1");
  const std::string fields = std::string(kSep) + p.substr(20);
  EXPECT_EQ(FindField(fields, "104"), "R:1");
  EXPECT_EQ(FindField(fields, "117"), "hi104Evil:11242");
  EXPECT_EQ(FindField(fields, "124"), "1");
  // Eight separators for the four pairs, no more.
  std::size_t seps = 0;
  for (std::size_t i = p.find(kSep); i != std::string::npos;
       i = p.find(kSep, i + 1))
    ++seps;
  EXPECT_EQ(seps, 8u);
}

TEST(ProtocolBuilders, YmsgIdAndRoomAreCleanedToo) {
  PacketContext ctx = kYmsg;
  ctx.own_id = "me" + kSep + "5";
  const std::string p = BuildJoinRoom(ctx, "R" + kSep + "x");
  EXPECT_EQ(Hex(p), Hex(YmsgBytes(V8, 152, St0, S4,
                                  Kv("1", "me5") + Kv("104", "Rx"))));
}

TEST(ProtocolBuilders, CrvnValueCannotForgeFields) {
  const std::string csep = testing::kCSep;
  const std::string forged = "hi" + csep + "31" + csep + "admin" + kSep;
  const std::string p = BuildRoomMessage(kCrvn, "R", forged, "1");
  const std::string_view payload = CrvnPayload(p);
  EXPECT_EQ(CrvnFindField(payload, "31"), "me");
  EXPECT_EQ(CrvnFindField(payload, "41"), "hi31admin");
  EXPECT_EQ(CrvnFindField(payload, "124"), "1");
}

TEST(ProtocolBuilders, YchtValueCannotForgeReceivedFields) {
  const std::string p =
      BuildAwayEmote(kYcht, "R", "back" + kSep + "10" + kSep + "x");
  EXPECT_EQ(Hex(p), Hex(YchtBytes(Y166, 33,
                                  "R" + kSep + "10" + kSep + "back10x")));
}

}  // namespace
}  // namespace zorbit
