#pragma once
// The room's voice conference as a subsystem of the running client: owns
// the voice control and the client's voice logic, answers the room
// session's voice questions (restart on a room change, the voice picture,
// the mute on ignoring), keeps the "Exp Details" boxes the room-entered
// handlers and the login fill, and starts the helper programs. The webcam
// launcher sends the webcam packets, takes the server's webcam token and
// starts the webcam viewer and broadcaster. The voice bar, the status bar,
// the "Exp Details" and "WebCam Settings & Launcher" windows bind to its
// signals (shell/ui/voice_binding.cpp). The voice server comes from
// config.ini [Servers] VoiceHost/VoicePort.
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "presence/room/room_hooks.h"
#include "voice/voice_conference.h"
#include "voice/voice_control.h"
#include "voice/voice_launchers.h"
#include "voice/webcam_launcher.h"

namespace zorbit {

class CommandRegistry;
class ConnectionManager;
class Dispatcher;
class RoomPort;

class VoiceSubsystem : public QObject, private VoiceView, private RoomHooks, private WebcamView {
  Q_OBJECT
 public:
  VoiceSubsystem(RoomPort& room, ConnectionManager& connections, QObject* parent = nullptr);
  ~VoiceSubsystem() override;

  VoiceConference& conference() { return conference_; }
  VoiceControl& control() { return control_; }
  WebcamLauncher& webcam() { return webcam_; }
  // Answers the room session's voice hooks and takes its "Exp Details";
  // fills the webcam reply's slot.
  void Install(Dispatcher& dispatcher);
  // "toggle voice", "exp details", "launch voice", "voice ignore",
  // "start my webcam", "view webcam", "invite webcam".
  void RegisterCommands(CommandRegistry& commands);
  // The ignore list's test (automatic mute of an entering source).
  void SetIgnoreQuery(std::function<bool(const std::string&)> ignored) { ignored_ = std::move(ignored); }
  void SetProgramStarter(ProgramStarter start) {
    start_ = start;
    webcam_.SetProgramStarter(std::move(start));
  }
  // Leaves the conference (the program is ending).
  void Close();

 signals:
  void statusText(const std::string& text);
  void userListRepaint();
  void userRepaint(const std::string& name);
  void talkButtonsEnabled(bool on);
  void lockCaption(const std::string& caption);
  void inputGauge(int value);
  void outputGauge(int value);
  void talker(const std::string& name);
  void listeners(const std::string& text);
  void chatLine(const std::string& text);
  void message(const std::string& text);
  // The "Exp Details" window is asked for.
  void expDetailsWanted();
  // The "WebCam Settings & Launcher" window: its values, opened, closed.
  void webcamValues(const WebcamValues& values);
  void webcamWindowWanted();
  void webcamWindowClosed();

 private:
  // VoiceView.
  void SetStatusText(const std::string& t) override { emit statusText(t); }
  void RepaintUserList() override { emit userListRepaint(); }
  void RepaintUser(const std::string& n) override { emit userRepaint(n); }
  void SetTalkButtonsEnabled(bool on) override { emit talkButtonsEnabled(on); }
  void SetLockCaption(const std::string& c) override { emit lockCaption(c); }
  void SetInputGauge(int v) override { emit inputGauge(v); }
  void SetOutputGauge(int v) override { emit outputGauge(v); }
  void SetTalker(const std::string& n) override { emit talker(n); }
  void SetListeners(const std::string& t) override { emit listeners(t); }
  void ChatLine(const std::string& t) override { emit chatLine(t); }
  void ShowMessage(const std::string& t) override { emit message(t); }

  // WebcamView.
  void ShowWebcamValues(const WebcamValues& v) override { emit webcamValues(v); }
  void OpenWebcamWindow() override { emit webcamWindowWanted(); }
  void CloseWebcamWindow() override { emit webcamWindowClosed(); }
  void WebcamStatus(const std::string& t) override { emit statusText(t); }

  // RoomHooks (voice only).
  bool VoiceActive() override { return conference_.VoiceActive(); }
  void RestartVoice(const std::string& room) override;
  bool InVoice(const std::string& name) override { return conference_.InVoice(name); }
  void VoiceMute(const std::string& name) override { conference_.MuteIfActive(name); }

  RoomPort& room_;
  VoiceControl control_;
  VoiceControlAdapter adapter_{control_};
  VoiceConference conference_;
  QTimer restart_timer_;
  std::function<bool(const std::string&)> ignored_;
  ProgramStarter start_ = DetachedStarter();
  WebcamLauncher webcam_;
};

}  // namespace zorbit
