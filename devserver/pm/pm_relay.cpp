/*
 * Builds the YMSG packets for private messages and typing notices and writes them to every
 * connection of a target id through the room relay. Attach routes a client's own PMs and typing
 * notices here with its logged-in id as sender. The Inject* calls take the same path with a sender
 * the caller chooses. Each returns how many connections were written to.
 */
#include "devserver/pm/pm_relay.h"

#include "devserver/ymsg_status.h"
#include "protocol/ymsg_header.h"

namespace zorbit::devserver {

std::string BuildDeliveredPm(ChatPort port, std::string_view sender, std::string_view target,
                             std::string_view text) {
  // The form depends on the receiving connection's port, not on the service the sender used.
  const int service = port == ChatPort::kDhtml ? YmsgSession::kMessageAlt : YmsgSession::kMessage;
  YmsgWriter w(kV12, static_cast<YmsgService>(service), kStatusOne, kNoSession,
               sender.size() + target.size() + text.size() + 16);
  w.Pair("4", sender).Pair("5", target).Pair("14", text);
  return w.Finish();
}

std::string BuildTypingNotice(std::string_view sender, std::string_view target, std::string_view state) {
  YmsgWriter w(kV12, static_cast<YmsgService>(YmsgSession::kNotify), kStatusOne, kNoSession);
  w.Pair("4", sender).Pair("5", target).Pair("13", state).Pair("49", "TYPING").Pair("14", " ");
  return w.Finish();
}

void PmRelay::Attach(YmsgSession& session) {
  session.SetPrivateMessageHandler([this](const YmsgSession& from, std::string_view to, std::string_view text) {
    // `from.id()` is the logged-in id, so a client cannot set key 4. With no claimed target, key 5
    // becomes each recipient's own id.
    DeliverPm(to, from.id(), std::nullopt, text);
  });
  session.SetTypingHandler([this](const YmsgSession& from, std::string_view to, std::string_view state) {
    InjectTyping(to, from.id(), state);
  });
}

int PmRelay::InjectPm(std::string_view target_id, std::string_view sender, std::string_view text) {
  return DeliverPm(target_id, sender, std::nullopt, text);
}

int PmRelay::InjectPmWithTarget(std::string_view target_id, std::string_view sender,
                                std::string_view claimed_target, std::string_view text) {
  return DeliverPm(target_id, sender, claimed_target, text);
}

int PmRelay::InjectTyping(std::string_view target_id, std::string_view sender, std::string_view state) {
  int reached = 0;
  for (const YmsgSession* session : connections_.SessionsOf(target_id)) {
    // Built once per session, so key 5 is that session's stored id, matched against the lowercased
    // target rather than the sender's spelling.
    const std::string notice = BuildTypingNotice(sender, session->id(), state);
    // An empty notice is skipped, and Write returns false for a session no longer attached.
    // Neither case counts as reached.
    if (!notice.empty() && connections_.Write(session, notice)) ++reached;
  }
  return reached;
}

int PmRelay::DeliverPm(std::string_view target_id, std::string_view sender,
                       std::optional<std::string_view> claimed_target, std::string_view text) {
  int reached = 0;
  for (const YmsgSession* session : connections_.SessionsOf(target_id)) {
    // One id may be logged in on both ports. Its messenger and DHTML connections then get
    // different services for the same PM.
    const std::string pm = BuildDeliveredPm(session->port(), sender, claimed_target.value_or(session->id()), text);
    // A text that fills the sender's packet may not fit with a longer
    // sender id: such a PM is dropped rather than cut.
    if (!pm.empty() && connections_.Write(session, pm)) ++reached;
  }
  return reached;
}

}  // namespace zorbit::devserver
