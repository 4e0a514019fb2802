#pragma once
// The webcam side of the voice and camera subsystem, without widgets: the
// values of the "WebCam Settings & Launcher" window, the webcam packets
// (view request, start, invitation; built only in YMSG mode, so nothing is
// sent in the other modes), the token of the server's webcam reply, and the
// viewer and broadcaster programs. The window shows the values through a
// WebcamView and reports what the user types with EditValues.
#include <functional>
#include <string>
#include <string_view>

#include "protocol/packet_builders.h"
#include "voice/voice_launchers.h"

namespace zorbit {

// What the window shows.
struct WebcamValues {
  std::string viewerPath;      // the viewer program box
  bool anonymous = false;      // "Anonymous" chosen (else the second choice)
  std::string viewAsCaption;   // the second "View As...." choice
  std::string viewedUser;      // "View WebCam: "
  std::string token = "user token";
};

class WebcamView {
 public:
  virtual ~WebcamView() = default;
  virtual void ShowWebcamValues(const WebcamValues& values) = 0;
  // Opens the window modally (it shows the values as they stand).
  virtual void OpenWebcamWindow() = 0;
  virtual void CloseWebcamWindow() = 0;
  virtual void WebcamStatus(const std::string& text) = 0;
};

struct WebcamQueries {
  std::function<PacketContext()> context;
  std::function<void(const std::string&)> send;
  std::function<std::string()> currentRoom;
  // The "Exp Details" "Cam" box.
  std::function<std::string()> camKey;
};

class WebcamLauncher {
 public:
  WebcamLauncher(WebcamView& view, WebcamQueries queries, std::string app_dir);

  const WebcamValues& values() const { return values_; }
  // The user's edits of the window.
  void EditValues(const WebcamValues& values) { values_ = values; }
  void SetProgramStarter(ProgramStarter start) { start_ = std::move(start); }

  // "View WebCam" for `user`: the view request, then the window.
  void ViewWebcam(const std::string& user);
  // "Get Token": the view request for the viewed user.
  void GetToken();
  // "Launch External Viewer": the viewer program, then the window closes.
  void LaunchViewer();
  // "Start My WebCam": the start packet, then the window for the own id.
  void StartMyWebcam();
  // "Start My WebCam Now!": the broadcaster, then the window closes.
  void StartNow();
  // "Invite To View WebCam": the invitation only.
  void Invite(const std::string& user);
  // The server's webcam reply (a whole YMSG packet): its key 61 is the token.
  void OnWebcamReply(std::string_view packet);

 private:
  void Send(const std::string& packet);
  void Launch(const std::string& program, const QStringList& arguments);
  // The second choice's caption becomes the own id.
  void OwnCaption();

  WebcamView& view_;
  WebcamQueries q_;
  WebcamValues values_;
  ProgramStarter start_ = DetachedStarter();
  std::string app_dir_;
};

}  // namespace zorbit
