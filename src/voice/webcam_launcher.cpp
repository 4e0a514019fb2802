/*
 * Runs the webcam window's actions. Each action sends its packet through the send query, updates
 * the held WebcamValues and asks the view to show, open or close the window. The values persist
 * between actions. The token stored by OnWebcamReply and the viewed user set by ViewWebcam or
 * StartMyWebcam are what GetToken, LaunchViewer and StartNow use later.
 */
#include "voice/webcam_launcher.h"

#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {

WebcamLauncher::WebcamLauncher(WebcamView& view, WebcamQueries queries, std::string app_dir)
    : view_(view), q_(std::move(queries)), app_dir_(std::move(app_dir)) {
  // The viewer path is filled in once here, and EditValues may replace it afterwards.
  values_.viewerPath = WebcamViewerPath(app_dir_);
}

void WebcamLauncher::Send(const std::string& packet) {
  // An empty packet and a missing send callback are both skipped, so an action whose builder
  // produced nothing sends nothing.
  if (!packet.empty() && q_.send) q_.send(packet);
}

void WebcamLauncher::OwnCaption() {
  values_.viewAsCaption = q_.context().own_id;
}

void WebcamLauncher::ViewWebcam(const std::string& user) {
  Send(BuildWebcamViewRequest(q_.context(), user));
  OwnCaption();
  values_.viewedUser = user;
  // The values are pushed before the modal window opens, because the window shows them as they
  // stand.
  view_.ShowWebcamValues(values_);
  view_.OpenWebcamWindow();
}

void WebcamLauncher::GetToken() { Send(BuildWebcamViewRequest(q_.context(), values_.viewedUser)); }

void WebcamLauncher::LaunchViewer() {
  // The view-as value sent is the literal "Anonymous" or the caption, which OwnCaption set to the
  // own id.
  const std::string view_as = values_.anonymous ? std::string("Anonymous") : values_.viewAsCaption;
  Launch(values_.viewerPath, WebcamViewerArguments(q_.context().own_id, view_as, values_.viewedUser, q_.camKey(),
                                                   values_.token));
  view_.CloseWebcamWindow();
}

void WebcamLauncher::StartMyWebcam() {
  const PacketContext ctx = q_.context();
  // The viewed user becomes the own id before the values are shown, so the window names the user's
  // own camera.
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
  // The broadcaster path is looked up again on each start, not taken from the window's viewer box.
  Launch(WebcamBroadcasterPath(app_dir_), WebcamBroadcasterArguments(own, values_.token, q_.camKey(),
                                                                    q_.currentRoom()));
  view_.CloseWebcamWindow();
}

void WebcamLauncher::Invite(const std::string& user) { Send(BuildWebcamInvite(q_.context(), user)); }

void WebcamLauncher::OnWebcamReply(std::string_view packet) {
  // Read as every reply handler reads its keys: the header dropped, one
  // separator put in front, then the key's first match. Every reply writes
  // the box, so a reply without a token empties it.
  if (packet.size() < kYmsgHeaderSize) return;
  // With the separator in front, the payload's first key is preceded by a separator just like
  // every other key when FindField searches.
  std::string payload(kFieldSep);
  payload.append(packet.substr(kYmsgHeaderSize));
  values_.token = FindField(payload, "61");
  view_.ShowWebcamValues(values_);
}

void WebcamLauncher::Launch(const std::string& program, const QStringList& arguments) {
  // On a missing program, the status names the exact path that was tried.
  if (!LaunchIfPresent(program, arguments, start_)) view_.WebcamStatus("WebCam program not found: " + program);
}

}  // namespace zorbit
