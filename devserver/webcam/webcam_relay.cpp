/*
 * Answers the webcam packets a YmsgSession hands over once attached. A view or start request gets
 * a reply holding a fresh random token, which is returned to the asker. An invitation is written
 * to the invitee's connections through the RoomRelay and gets no reply. Both kinds are recorded in
 * bounded deques, newest last.
 */
#include "devserver/webcam/webcam_relay.h"

#include <QRandomGenerator>

#include "devserver/ymsg_status.h"
#include "protocol/ymsg_header.h"

namespace zorbit::devserver {
namespace {

// Ids are kept no longer than an account's field.
constexpr std::size_t kMaxId = 64;

// Each token is 24 hex digits, each digit drawn from the process-wide generator.
std::string NewToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 24; ++i) out.push_back(kHex[QRandomGenerator::global()->bounded(16)]);
  return out;
}

template <typename T>
void Keep(std::deque<T>& list, T item) {
  list.push_back(std::move(item));
  if (list.size() > WebcamRelay::kKept) list.pop_front();
}

}  // namespace

void WebcamRelay::Attach(YmsgSession& session) {
  // The handler captures this, so the relay must stay alive for as long as the session can still
  // call it.
  session.SetWebcamHandler([this](const YmsgSession& from, int service, const YmsgPairs& pairs) {
    return OnPacket(from, service, pairs);
  });
}

std::string WebcamRelay::OnPacket(const YmsgSession& from, int service, const YmsgPairs& pairs) {
  if (service == YmsgSession::kWebcamInvite) {
    const std::string invitee(pairs.Find("4").substr(0, kMaxId));
    YmsgWriter w(kV12, static_cast<YmsgService>(YmsgSession::kWebcamInvite), kStatusOne, kNoSession);
    w.Pair("4", from.id()).Pair("5", invitee);
    const std::string packet = w.Finish();
    int reached = 0;
    // A reached count of zero still records the invitation, and the inviter is not told either
    // way.
    for (const YmsgSession* session : connections_.SessionsOf(invitee)) {
      if (connections_.Write(session, packet)) ++reached;
    }
    Keep(invitations_, Invitation{from.id(), invitee, reached});
    return {};
  }
  // A view request names the camera in key 5; a start packet opens the
  // sender's own.
  const std::string camera = pairs.Has("5") ? std::string(pairs.Find("5").substr(0, kMaxId)) : from.id();
  Token t{from.id(), camera, NewToken()};
  YmsgWriter w(kV12, static_cast<YmsgService>(YmsgSession::kWebcam), kStatusOne, kNoSession);
  w.Pair("5", t.camera).Pair("61", t.token);
  Keep(tokens_, std::move(t));
  return w.Finish();
}

}  // namespace zorbit::devserver
