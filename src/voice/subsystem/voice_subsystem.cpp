/*
 * Builds the voice subsystem from the room port and the connection manager. The conference gets
 * queries for the own id, the current room, the seconds spent in it, the ignore test and where to
 * store a user's voice source id. The webcam launcher gets the connection's context and packet
 * sending, plus the room and the conference's "Cam" detail. Install hooks this object into the
 * room session and the dispatcher, RegisterCommands binds the text commands, and Close cancels a
 * pending restart and leaves the conference.
 */
#include "voice/subsystem/voice_subsystem.h"

#include "platform/app_dir.h"
#include "platform/profile_file.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/dispatch/dispatcher.h"
#include "state/command_registry.h"

namespace zorbit {
namespace {

// The pause between leaving and joining again after a room change.
constexpr int kRestartPauseMs = 300;

std::string VoiceServer() {
  std::string host = "127.0.0.1";
  std::uint16_t port = kDefaultVoicePort;
  LoadConfigServer("VoiceHost", "VoicePort", host, port);
  return host + ":" + std::to_string(port);
}

}  // namespace

// Members are built in declaration order, so room_, control_ and adapter_ exist before conference_
// takes them, and webcam_ comes last, after conference_, which its camKey query reads.
VoiceSubsystem::VoiceSubsystem(RoomPort& room, ConnectionManager& connections, QObject* parent)
    : QObject(parent),
      room_(room),
      conference_(adapter_, *this,
                  VoiceRoomQueries{
                      .ownId = [this] { return room_.session().OwnId(); },
                      .currentRoom = [this] { return room_.session().state().CurrentRoom; },
                      .roomSeconds = [this] { return static_cast<long long>(room_.session().state().RoomSeconds); },
                      .isIgnored = [this](const std::string& n) { return ignored_ && ignored_(n); },
                      .storeSourceId =
                          [this](const std::string& n, std::int32_t id) {
                            // The conference's source id is stored on the room session's user
                            // record under that name.
                            room_.session().users().Record(n).voiceSourceId = id;
                          },
                  },
                  VoiceServer()),
      webcam_(*this,
              WebcamQueries{
                  .context = [&connections] { return connections.Context(); },
                  .send = [&connections](const std::string& packet) { connections.SendPacket(packet); },
                  .currentRoom = [this] { return room_.session().state().CurrentRoom; },
                  .camKey = [this] { return conference_.ExpDetail("Cam"); },
              },
              AppDir()) {
  ConnectVoiceEvents(control_, conference_, this);
  restart_timer_.setSingleShot(true);
  restart_timer_.setInterval(kRestartPauseMs);
  // After the pause, voice is switched on only if it is still off, so a toggle made in the
  // meantime is not undone.
  connect(&restart_timer_, &QTimer::timeout, this, [this] {
    if (!conference_.VoiceActive()) conference_.ToggleVoice();
  });
}

// Taking this object out of the room port keeps the session from calling hooks of a destroyed
// subsystem.
VoiceSubsystem::~VoiceSubsystem() { room_.SetVoice(nullptr); }

void VoiceSubsystem::Install(Dispatcher& dispatcher) {
  dispatcher.SetSlot(HandlerSlot::kWebcamToken, [this](std::string_view p) { webcam_.OnWebcamReply(p); });
  room_.SetVoice(this);
  room_.SetExpDetailSink([this](const std::string& box, const std::string& value) {
    conference_.SetExpDetail(box, value);
  });
}

// The room name is not used. Any room change restarts the conference in whatever room the session
// reports when it rejoins.
void VoiceSubsystem::RestartVoice(const std::string&) {
  // Off now, on again after the pause; events keep flowing meanwhile.
  if (conference_.VoiceActive()) conference_.ToggleVoice();
  // Starting a running single-shot timer restarts it, so quick room changes end in a single rejoin
  // 300 ms after the last one.
  restart_timer_.start();
}

void VoiceSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"toggle voice", [this](const CommandCall&) { conference_.ToggleVoice(); }});
  commands.Add({"exp details", [this](const CommandCall&) { emit expDetailsWanted(); }});
  commands.Add({"voice ignore", [this](const CommandCall& c) { conference_.VoiceIgnore(c.args); }});
  commands.Add({"launch voice", [this](const CommandCall&) {
                  const VoiceConference& v = conference_;
                  // The helper gets the own id, the current room, and the RMSPACE and VCAUTH
                  // details, and is started through start_.
                  LaunchVoiceHelper(AppDir(),
                                    {room_.session().OwnId(), room_.session().state().CurrentRoom,
                                     v.ExpDetail("RMSPACE"), v.ExpDetail("VCAUTH")},
                                    start_);
                }});
  commands.Add({"start my webcam", [this](const CommandCall&) { webcam_.StartMyWebcam(); }});
  commands.Add({"view webcam", [this](const CommandCall& c) { webcam_.ViewWebcam(c.args); }});
  commands.Add({"invite webcam", [this](const CommandCall& c) { webcam_.Invite(c.args); }});
}

void VoiceSubsystem::Close() {
  // The timer is stopped before Leave, so a pending restart cannot rejoin afterwards.
  restart_timer_.stop();
  conference_.Leave();
}

}  // namespace zorbit

#include "moc_voice_subsystem.cpp"
