// Two clients in one room of the bundled server: a bold line in a fade of
// two colours and a chosen font, typed in the first client, reaches the
// second client's display with the first client's ID, the same words and
// the same colours, and both clients' logs.
#include <gtest/gtest.h>

#include <QDir>
#include <QTcpSocket>
#include <memory>

#include "../recording_display.h"
#include "../recording_speaker.h"
#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "chat_text/chat_log.h"
#include "chat_text/composer/message_composer.h"
#include "chat_text/composer/own_line_echo.h"
#include "chat_text/text_helpers.h"
#include "devserver/listeners.h"
#include "devserver/relay/room_relay.h"
#include "protocol/cryptlib/thornfield.h"
#include "protocol/packet_builders.h"
#include "protocol/packet_frame.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using devserver::ChatPort;

constexpr const char* kRoom = "Zorbit Lounge:1";

// One client: its socket and login, the composer's sender port, and the
// display and log the main window would give it.
class Client : public ChatPacketSender {
 public:
  Client(std::string id, std::string password, const std::string& logs)
      : id_(std::move(id)), password_(std::move(password)),
        log_({[logs] { return logs; }, [] { return std::string("02/01/2024"); }, nullptr}),
        display_(port_, ChatDisplayOptions{}, ChatDisplayHooks{}),
        echo_(display_, port_, log_, DisplayEcho::Hooks{}),
        sender_(*this, echo_, settings_),
        composer_(sender_, settings_, hackers_) {
    log_.SetEnabled(true);
    settings_.autoLogging = true;
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Read(); });
  }

  bool LoginAndJoin(quint16 port) {
    const std::string error = TryLoginAndJoin(port);
    if (error.empty()) return true;
    ADD_FAILURE() << id_ << ": " << error;
    return false;
  }

  std::string TryLoginAndJoin(quint16 port) {
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!WaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; }))
      return "no connection";
    Write(BuildLoginRequest(id_));
    if (!WaitFor([&] { return Has(87); })) return "no challenge";
    const std::string challengePacket = Take(87);
    SessionId challengeSession;
    challengeSession.TakeFromYmsg(challengePacket);
    const auto r = cryptlib::ComputeThornfield(
        id_, password_, FindField(YmsgPrefixedPayload(challengePacket), "94"));
    Write(BuildLoginResponse(id_, r.result1, r.result2, false, challengeSession));
    if (!WaitFor([&] { return Has(1) || Has(84); })) return "no login answer";
    if (!Has(1)) return "login refused";
    session_.TakeFromYmsg(Take(1));
    Write(BuildJoinRoom(Context(), kRoom));
    if (!WaitFor([&] { return Has(152); })) return "no room";
    Take(152);
    return {};
  }

  // What the incoming pipeline does with a room line it lets through:
  // decode, show, log the sender and the plain text.
  int ShowReceivedLines() {
    int shown = 0;
    while (Has(168)) {
      const std::string payload = YmsgPrefixedPayload(Take(168));
      const std::string sender = FindField(payload, "109");
      const std::string text = FindField(payload, "117");
      log_.LogChatLine(sender, PlainText(text));
      testing::RecordingSpeaker record;
      const DecodedLine line = DecodeChatLine(text, DecodeOptions{}, record);
      ChatSpeaker speaker;
      speaker.id = sender;
      speaker.chatClient = record.chatClient.value_or("");
      shown += display_.ShowRoomLine(speaker, line, FindField(payload, "124") == "2") ? 1 : 0;
      display_.FinishLine(false);
    }
    return shown;
  }

  PacketContext Context() const override {
    PacketContext c;
    c.mode = ConnectionMode::kYmsg;
    c.own_id = id_;
    c.session = session_;
    return c;
  }
  std::string CurrentRoom() const override { return kRoom; }
  void SendPacket(const std::string& packet) override { Write(packet); }

  ComposerSettings& settings() { return settings_; }
  MessageComposer& composer() { return composer_; }
  testing::RecordingDisplay& display() { return port_; }
  std::string LogText() const { return testing::ReadFile(log_.TodayPath()); }
  bool Has(int service) const {
    for (const auto& p : packets_)
      if (ParseYmsgHeader(p)->service == service) return true;
    return false;
  }

 private:
  void Write(const std::string& bytes) {
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  void Read() {
    const QByteArray bytes = socket_.readAll();
    in_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (Frame f = NextFrame(WireProtocol::kYmsg, in_); f.status == FrameStatus::kWhole;
         f = NextFrame(WireProtocol::kYmsg, in_)) {
      packets_.push_back(in_.substr(0, f.length));
      in_.erase(0, f.length);
    }
  }
  std::string Take(int service) {
    for (auto it = packets_.begin(); it != packets_.end(); ++it) {
      if (ParseYmsgHeader(*it)->service == service) {
        std::string p = *it;
        packets_.erase(it);
        return p;
      }
    }
    return {};
  }

  std::string id_, password_;
  SessionId session_;
  QTcpSocket socket_;
  std::string in_;
  std::vector<std::string> packets_;
  ComposerSettings settings_;
  HackersDictionary hackers_;
  testing::RecordingDisplay port_;
  ChatLog log_;
  ChatDisplay display_;
  DisplayEcho echo_;
  ChatSender sender_;
  MessageComposer composer_;
};

// The colour table of the last RTF inserted into a display.
std::string LastColourTable(const testing::RecordingDisplay& d) {
  for (auto it = d.inserts.rbegin(); it != d.inserts.rend(); ++it) {
    if (!it->rtf) continue;
    const std::size_t at = it->text.find("{\\colortbl");
    if (at == std::string::npos) continue;
    return it->text.substr(at, it->text.find('}', at) - at);
  }
  return {};
}

TEST(TwoClientsInOneRoom, FadedBoldLineReachesTheOtherDisplayAndBothLogs) {
  testing::TempDir dir;
  devserver::Accounts accounts;
  accounts.Add("alice", "pw-a");
  accounts.Add("bob", "pw-b");
  devserver::RoomModel rooms;
  devserver::RoomRelay relay(rooms);
  devserver::YmsgListener server(ChatPort::kMessenger, accounts, rooms, relay);
  ASSERT_TRUE(server.Listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));

  auto alice = std::make_unique<Client>("alice", "pw-a", dir.path() + "alice/");
  auto bob = std::make_unique<Client>("bob", "pw-b", dir.path() + "bob/");
  QDir().mkpath(QString::fromStdString(dir.path() + "alice"));
  QDir().mkpath(QString::fromStdString(dir.path() + "bob"));
  ASSERT_TRUE(alice->LoginAndJoin(server.port()));
  ASSERT_TRUE(bob->LoginAndJoin(server.port()));

  ComposerSettings& s = alice->settings();
  s.bold = true;
  s.fontName = "Comic Sans MS";
  s.fontSize = "12";
  s.effectsOn = true;
  s.effectKind = EffectKind::kFade;
  s.fadeColours = {"FF0000", "0000FF"};
  s.avatarName = "star";

  const SubmitResult sent = alice->composer().Submit("hello there bob", SubmitKey::kEnter);
  ASSERT_TRUE(sent.sent);
  ASSERT_TRUE(WaitFor([&] { return bob->Has(168); }));
  ASSERT_EQ(bob->ShowReceivedLines(), 1);

  // The other display: the sender's ID (marked as a Zorbit user), the words.
  const std::string shown = bob->display().PlainText();
  EXPECT_EQ(shown.rfind("alice*: ", 0), 0u) << shown;
  const auto& lastRtf = bob->display().inserts.back();
  ASSERT_TRUE(lastRtf.rtf);
  EXPECT_NE(lastRtf.text.find("\\b\\f0\\fs"), std::string::npos);  // bold
  EXPECT_NE(lastRtf.text.find("Comic Sans MS"), std::string::npos);

  // The same colours: the receiver's fade table equals the sender's echo.
  const std::string theirs = LastColourTable(bob->display());
  const std::string mine = LastColourTable(alice->display());
  EXPECT_FALSE(theirs.empty());
  EXPECT_EQ(theirs, mine);
  EXPECT_NE(theirs.find(";\\red255\\green0\\blue0"), std::string::npos);
  EXPECT_EQ(alice->display().PlainText().rfind("alice: ", 0), 0u);

  // Both logs.
  EXPECT_EQ(alice->LogText(), "alice: hello there bob\r\n");
  EXPECT_EQ(bob->LogText(), "alice: hello there bob\r\n");

  // The sender gets no copy of its own line: the first room line to reach
  // it is the one the other client sends after it.
  ASSERT_TRUE(bob->composer().Submit("hi alice", SubmitKey::kEnter).sent);
  ASSERT_TRUE(WaitFor([&] { return alice->Has(168); }));
  ASSERT_EQ(alice->ShowReceivedLines(), 1);
  EXPECT_EQ(alice->LogText(), "alice: hello there bob\r\nbob: hi alice\r\n");
}

}  // namespace
}  // namespace zorbit
