#include "voice/webcam_launcher.h"

#include <algorithm>

#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {

WebcamLauncher::WebcamLauncher(WebcamView& view, WebcamQueries queries, std::string app_dir)
    : view_(view), q_(std::move(queries)), app_dir_(std::move(app_dir)) {
  values_.viewerPath = WebcamViewerPath(app_dir_);
}

void WebcamLauncher::Send(const std::string& packet) {
  if (!packet.empty() && q_.send) q_.send(packet);
}

void WebcamLauncher::OwnCaption() {
  values_.viewAsCaption = q_.context().own_id;
}

void WebcamLauncher::ViewWebcam(const std::string& user) {
  Send(BuildWebcamViewRequest(q_.context(), user));
  OwnCaption();
  values_.viewedUser = user;
  view_.ShowWebcamValues(values_);
  view_.OpenWebcamWindow();
}

void WebcamLauncher::GetToken() { Send(BuildWebcamViewRequest(q_.context(), values_.viewedUser)); }

void WebcamLauncher::LaunchViewer() {
  const std::string view_as = values_.anonymous ? std::string("Anonymous") : values_.viewAsCaption;
  Launch(values_.viewerPath, WebcamViewerArguments(q_.context().own_id, view_as, values_.viewedUser, q_.camKey(),
                                                   values_.token));
  view_.CloseWebcamWindow();
}

void WebcamLauncher::StartMyWebcam() {
  const PacketContext ctx = q_.context();
  values_.viewedUser = ctx.own_id;
  Send(BuildWebcamStart(ctx));
  OwnCaption();
  view_.ShowWebcamValues(values_);
  view_.OpenWebcamWindow();
}

void WebcamLauncher::StartNow() {
  const std::string own = q_.context().own_id;
  values_.viewedUser = own;
  view_.ShowWebcamValues(values_);
  Launch(WebcamBroadcasterPath(app_dir_), WebcamBroadcasterArguments(own, values_.token, q_.camKey(),
                                                                    q_.currentRoom()));
  view_.CloseWebcamWindow();
}

void WebcamLauncher::Invite(const std::string& user) { Send(BuildWebcamInvite(q_.context(), user)); }

void WebcamLauncher::OnWebcamReply(std::string_view packet) {
  // Walked pair by pair, so a value "61" or a longer key is never taken
  // for the token; a reply without one leaves the box as it is.
  if (packet.size() <= kYmsgHeaderSize) return;
  std::string_view rest = packet.substr(kYmsgHeaderSize);
  while (!rest.empty()) {
    const std::size_t key_end = rest.find(kFieldSep);
    if (key_end == std::string_view::npos) return;
    const std::string_view key = rest.substr(0, key_end);
    rest.remove_prefix(key_end + kFieldSep.size());
    const std::size_t value_end = std::min(rest.find(kFieldSep), rest.size());
    const std::string_view value = rest.substr(0, value_end);
    rest.remove_prefix(std::min(rest.size(), value_end + kFieldSep.size()));
    if (key == "61") {
      values_.token.assign(value);
      view_.ShowWebcamValues(values_);
      return;
    }
  }
}

void WebcamLauncher::Launch(const std::string& program, const QStringList& arguments) {
  if (!LaunchIfPresent(program, arguments, start_)) view_.WebcamStatus("WebCam program not found: " + program);
}

}  // namespace zorbit
