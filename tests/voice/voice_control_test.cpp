// Two real voice controls with a tone source and a recording sink, against
// the bundled server's voice service on loopback: the tone arrives, mute
// and unmute, refusals, a service that stops, a missing sound card, and
// hostile peers on both sides.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include "devserver/dev_server.h"
#include "support/event_wait.h"
#include "voice/tone_voice_audio.h"
#include "voice/voice_control.h"

namespace zorbit {
namespace {

// Tests run two real VoiceControl members against a DevServer started on free ports, each with a
// ToneVoiceAudio that plays a set tone and records what it hears. Member wires each control signal
// to a field, so the tests can poll with WaitFor until an event has arrived. Join sets host,
// conference and key and then creates and joins the conference. SetUp adds a room and derives the
// conference name "ch/" + name + "::" + space and its voice key, the same form VoiceConference
// builds. Raw sockets and throwaway servers stand in for a misbehaving peer or service.
constexpr const char* kRoom = "Zorbit Lounge:1";
// The threshold for a heard tone; tests set the tone's amplitude to 16000, well above it.
constexpr int kLoud = 8000;

// One member: its control, its sound card and what it heard.
struct Member {
  // audio keeps a plain pointer to the tone source handed to the control, so tests can set its
  // tone and read what it played.
  explicit Member(const std::string& name) {
    auto tone = std::make_unique<ToneVoiceAudio>();
    audio = tone.get();
    control.SetAudio(std::move(tone));
    control.setUserName(name);
    QObject::connect(&control, &VoiceControl::onConferenceReady, [this] { ready = true; });
    QObject::connect(&control, &VoiceControl::onConferenceNotReady, [this] { not_ready = true; });
    QObject::connect(&control, &VoiceControl::onSystemDisconnect, [this] { disconnected = true; });
    QObject::connect(&control, &VoiceControl::onSystemConnectFailure,
                     [this](std::int32_t, const std::string& m) { failure = m.empty() ? "?" : m; });
    QObject::connect(&control, &VoiceControl::onAudioError,
                     [this](std::int32_t, const std::string& m) { audio_error = m; });
    QObject::connect(&control, &VoiceControl::onSourceEntry,
                     [this](std::int32_t id, const std::string& n) { entered[n] = id; });
    QObject::connect(&control, &VoiceControl::onSourceExit,
                     [this](std::int32_t, const std::string& n) { exited.push_back(n); });
    QObject::connect(&control, &VoiceControl::onRemoteSourceOnAir,
                     [this](std::int32_t, const std::string& n) { on_air = n; });
    QObject::connect(&control, &VoiceControl::onRemoteSourceOffAir,
                     [this](std::int32_t, const std::string& n) { off_air = n; });
    QObject::connect(&control, &VoiceControl::onSourceUnmuted,
                     [this](std::int32_t, const std::string& n) { unmuted_by = n; });
    QObject::connect(&control, &VoiceControl::onTransmitReport, [this](int r, int t) { report = {r, t}; });
  }
  void Join(quint16 port, const std::string& conference, const std::string& key) {
    control.setHostName("127.0.0.1:" + std::to_string(port));
    control.setConfName(conference);
    control.setConfKey(key);
    control.createAndJoinConference();
  }
  // True when the recording holds a sample at the kLoud level played after t, so an earlier tone
  // does not count.
  bool HeardToneSince(ToneVoiceAudio::Clock::time_point t) const { return audio->FirstLoud(t, kLoud) != nullptr; }

  VoiceControl control;
  ToneVoiceAudio* audio = nullptr;
  bool ready = false, not_ready = false, disconnected = false;
  std::string failure, audio_error, on_air, off_air, unmuted_by;
  std::map<std::string, std::int32_t> entered;
  std::vector<std::string> exited;
  // Starts at -1, -1 so that no real report can match it before one arrives.
  std::pair<int, int> report{-1, -1};
};

class VoiceControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<devserver::DevServer>();
    // An ASSERT in SetUp stops the test before any member joins a server that is not running.
    ASSERT_TRUE(server_->Start(devserver::AnyFreePorts()));
    const devserver::Room& room = server_->rooms().AddRoom(kRoom);
    conference_ = "ch/" + room.name + "::" + room.space;
    key_ = room.voice_auth;
  }
  void JoinBoth() {
    a_.Join(server_->voice_port(), conference_, key_);
    b_.Join(server_->voice_port(), conference_, key_);
    // Waits until both are ready and each has seen the other enter, since events arrive
    // asynchronously.
    ASSERT_TRUE(WaitFor([&] { return a_.ready && b_.ready && a_.entered.count("bob") && b_.entered.count("alice"); }));
  }
  std::unique_ptr<devserver::DevServer> server_;
  std::string conference_, key_;
  // Members are built before SetUp runs, but they only connect when Join is called.
  Member a_{"alice"}, b_{"bob"};
};

TEST_F(VoiceControlTest, ToneArrivesAndMuteUnmuteWork) {
  JoinBoth();
  EXPECT_EQ(a_.entered.count("alice"), 1u);  // the own source enters too
  a_.audio->SetTone(440, 16000);
  const auto start = ToneVoiceAudio::Clock::now();
  a_.control.startTransmit();
  ASSERT_TRUE(WaitFor([&] { return b_.HeardToneSince(start); }));
  EXPECT_EQ(b_.on_air, "alice");
  // The transmit report reads (1, 1) while bob receives; after bob mutes, alice's report drops to
  // (0, 1).
  ASSERT_TRUE(WaitFor([&] { return a_.report == std::pair(1, 1); }));

  // Muted: bob hears nothing more, alice reaches nobody.
  b_.control.muteSource(b_.entered["alice"], "alice");
  ASSERT_TRUE(WaitFor([&] { return a_.report == std::pair(0, 1); }));
  // While the service takes ten more of alice's frames, bob plays none.
  const auto muted = ToneVoiceAudio::Clock::now();
  const std::uint64_t received = server_->voice()->received();
  ASSERT_TRUE(WaitFor([&] { return server_->voice()->received() >= received + 10; }));
  EXPECT_FALSE(b_.HeardToneSince(muted));

  b_.control.unmuteSource(b_.entered["alice"], "alice");
  // Unmuting raises onSourceUnmuted on alice's side, naming bob.
  ASSERT_TRUE(WaitFor([&] { return a_.unmuted_by == "bob"; }));
  const auto unmuted = ToneVoiceAudio::Clock::now();
  ASSERT_TRUE(WaitFor([&] { return b_.HeardToneSince(unmuted); }));

  a_.control.stopTransmit();
  ASSERT_TRUE(WaitFor([&] { return b_.off_air == "alice"; }));
  a_.control.leaveConference();
  ASSERT_TRUE(WaitFor([&] { return !b_.exited.empty(); }));
  EXPECT_EQ(b_.exited.front(), "alice");
}

TEST_F(VoiceControlTest, RefusalsAndFailuresRaiseTheirEvents) {
  // A wrong key, an unknown room space, and a name already in, any case.
  a_.Join(server_->voice_port(), conference_, key_);
  ASSERT_TRUE(WaitFor([&] { return a_.ready; }));
  const struct {
    std::string user, conference, key;
  } refused[] = {{"bob", conference_, key_ + "x"}, {"bob", conference_ + "9", key_}, {"ALICE", conference_, key_}};
  for (const auto& r : refused) {
    // Reset each round so every refusal has to raise its own event.
    b_.not_ready = false;
    b_.control.setUserName(r.user);
    b_.Join(server_->voice_port(), r.conference, r.key);
    EXPECT_TRUE(WaitFor([&] { return b_.not_ready; })) << r.user << " " << r.conference;
  }

  // Nobody listening.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  b_.Join(port, conference_, key_);
  EXPECT_TRUE(WaitFor([&] { return !b_.failure.empty(); }));

  // The service stops while alice talks.
  a_.audio->SetTone(440, 16000);
  a_.control.startTransmit();
  ASSERT_TRUE(a_.control.transmitting());
  // Stopping the service mid-transmit must raise onSystemDisconnect and stop the tone capture.
  server_->voice()->Stop();
  EXPECT_TRUE(WaitFor([&] { return a_.disconnected; }));
  EXPECT_FALSE(a_.audio->capturing());
}

TEST_F(VoiceControlTest, NoInputDeviceIsAnAudioError) {
  JoinBoth();
  // With no input device, startTransmit raises the audio error and does not begin transmitting.
  a_.audio->SetNoInputDevice(true);
  a_.control.startTransmit();
  EXPECT_EQ(a_.audio_error, "No microphone (audio input device) was found");
  EXPECT_FALSE(a_.control.transmitting());
  // The real sound card: either it captures or it says why not.
  a_.audio_error.clear();
  // The system audio may lack a device, so either outcome passes as long as a failure explains
  // itself.
  a_.control.SetAudio(MakeSystemVoiceAudio());
  a_.control.startTransmit();
  EXPECT_TRUE(a_.control.transmitting() || a_.audio_error.find("microphone") != std::string::npos ||
              a_.audio_error.find("sound") != std::string::npos)
      << a_.audio_error;
  a_.control.stopTransmit();
}

TEST_F(VoiceControlTest, OversizedFramesEndTheConnectionOnBothSides) {
  JoinBoth();
  // A member that sends a 1 MB frame is dropped; the others see it leave.
  QTcpSocket rogue;
  rogue.connectToHost(QHostAddress::LocalHost, server_->voice_port());
  ASSERT_TRUE(WaitFor([&] { return rogue.state() == QAbstractSocket::ConnectedState; }));
  const std::string join =
      VoiceFrameWriter(VoiceMsg::kJoin).Text("mallory").Text(conference_).Text(key_).Text("").Finish();
  rogue.write(join.data(), static_cast<qint64>(join.size()));
  ASSERT_TRUE(WaitFor([&] { return a_.entered.count("mallory") == 1; }));
  // The first four bytes give the body length 0x00100000, that is 1 MiB, well above the 64 KiB the
  // wire test accepts, followed by the audio type byte.
  std::string huge = {0, 0x10, 0, 0, static_cast<char>(VoiceMsg::kAudio)};
  huge.resize(1 << 20, 'x');
  rogue.write(huge.data(), static_cast<qint64>(huge.size()));
  EXPECT_TRUE(WaitFor([&] { return std::count(a_.exited.begin(), a_.exited.end(), "mallory") == 1; }));

  // A service that sends a 1 MB frame loses the control.
  QTcpServer fake;
  ASSERT_TRUE(fake.listen(QHostAddress::LocalHost));
  // The fake service first reports ready and then sends the oversized frame, so the client has to
  // accept one and drop the connection on the other.
  QObject::connect(&fake, &QTcpServer::newConnection, [&] {
    QTcpSocket* s = fake.nextPendingConnection();
    const std::string ready = VoiceFrameWriter(VoiceMsg::kReady).Number(1).Finish();
    s->write(ready.data(), static_cast<qint64>(ready.size()));
    s->write(huge.data(), static_cast<qint64>(huge.size()));
  });
  // A third member joins only the fake service, not the dev server.
  Member c("carol");
  c.Join(fake.serverPort(), conference_, key_);
  EXPECT_TRUE(WaitFor([&] { return c.ready && c.disconnected; }));
}

}  // namespace
}  // namespace zorbit
