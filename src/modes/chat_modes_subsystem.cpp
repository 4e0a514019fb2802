/*
 * Wires the YCHT login, room and line handlers into the dispatcher, each wrapping the slot's
 * earlier handler. Runs background jobs for the corvane address lookup and for account creation or
 * password change. lookup_ and account_ hold job ids, are cleared to 0 when a job ends, and block
 * a second start while nonzero. Close cancels everything and stops new starts.
 */
#include "modes/chat_modes_subsystem.h"

#include <QTcpSocket>

#include <utility>

#include "chat_text/incoming_line_chain.h"
#include "chat_text/text_helpers.h"
#include "modes/ycht_room_line.h"
#include "platform/file_case.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/crvn/crvn_account.h"
#include "protocol/crvn/crvn_address.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/login/login_session.h"
#include "protocol/ycht_codec.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {

ChatModesSubsystem::ChatModesSubsystem(SettingsHub& hub, ConnectionManager& connections,
                                       LoginSession& login, RoomPort& room, QObject* parent)
    : QObject(parent), hub_(hub), connections_(connections), login_(login), room_(room) {
  // The configured host serves until a lookup finds another, and the connection manager is told at
  // once so both agree.
  crvn_server_ = connections_.servers().crvn_host;
  connections_.SetCrvnAddress(crvn_server_);
  // A new YCHT connection starts its login afresh.
  connect(&connections_.YCHT(), &QTcpSocket::connected, this, [this] { ResetYchtConnection(); });
}

ChatModesSubsystem::~ChatModesSubsystem() { Close(); }

void ChatModesSubsystem::Close() {
  if (closed_) return;
  closed_ = true;
  jobs_.CancelAll();
  lookup_ = 0;
  account_ = 0;
}

void ChatModesSubsystem::ResetYchtConnection() {
  ycht_logged_in_ = false;
  ycht_entered_ = false;
}

void ChatModesSubsystem::Install(Dispatcher& dispatcher, IncomingLineChain& chain) {
  using S = HandlerSlot;
  // Command 1: the room of the login is the room joined; a repeated 1 on
  // the same connection does not join again.
  dispatcher.SetSlot(S::kYchtLoggedIn, [this, join = dispatcher.Slot(S::kYchtLoggedIn)](std::string_view p) {
    // Set before the room is checked, so even a login without a room blocks repeats on this
    // connection.
    if (ycht_logged_in_) return;
    ycht_logged_in_ = true;
    const std::string& room = login_.current_room();
    // A blank login room keeps the room already set. The join runs only if some room is then
    // known.
    if (!IsBlank(room)) room_.session().state().CurrentRoom = TrimText(room);
    if (IsBlank(room_.session().state().CurrentRoom)) return;
    join(p);
  });
  // Command 17: a reply without a room name is no room.
  dispatcher.SetSlot(S::kYchtRoomEvent, [this, entered = dispatcher.Slot(S::kYchtRoomEvent)](std::string_view p) {
    const std::vector<std::string> fields = SplitYchtPayload(YchtPayload(p));
    // Such a reply neither marks the room entered nor reaches the earlier handler.
    if (fields.empty() || IsBlank(fields[0])) return;
    ycht_entered_ = true;
    entered(p);
  });
  // Command 2: before command 1 (the login accepted) and any room reply,
  // the server refused the login's cookie.
  dispatcher.SetSlot(S::kYchtLoggedOff, [this, off = dispatcher.Slot(S::kYchtLoggedOff)](std::string_view p) {
    off(p);
    // Only a command 2 that comes before command 1 and before any room reply counts as a cookie
    // refusal.
    if (ycht_entered_ || ycht_logged_in_) return;
    hub_.settings().cookie.clear();
    login_.SetCookie({});
    emit chatLine(modes_text::kCookieRefused);
  });
  // One handler serves lines and emotes and drops unreadable ones. chain is captured by reference
  // and must outlive these slots.
  auto line = [this, &chain](std::string_view p) {
    auto read = ReadYchtRoomLine(p);
    // The server does not send the own lines back; one that says so is not
    // shown twice.
    if (read && !EqualsIgnoreCase(read->sender, room_.session().OwnId())) chain.Run(std::move(*read));
  };
  dispatcher.SetSlot(S::kYchtRoomLine, line);
  dispatcher.SetSlot(S::kYchtRoomEmote, line);
}

void ChatModesSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"create corvane account", [this](const CommandCall&) { emit createAccountWanted(); }});
  commands.Add({"change corvane password", [this](const CommandCall&) { emit changePasswordWanted(); }});
}

void ChatModesSubsystem::StartAddressLookup() {
  if (closed_ || lookup_ != 0) return;
  const ServerConfig& servers = connections_.servers();
  lookup_ = jobs_.Start(CrvnAddressJob(servers.crvn_address_host, servers.crvn_address_port), &FetchHttp,
                        [this](JobOutcome<HttpFetchResult> out) {
                          // Cleared first so a new lookup can start. A failed fetch or an
                          // unparsable answer keeps the old address and reports false.
                          lookup_ = 0;
                          const auto found = out.ok() ? CrvnAddressFromFetch(out.result) : std::nullopt;
                          if (found) {
                            crvn_server_ = *found;
                            connections_.SetCrvnAddress(crvn_server_);
                          }
                          emit addressLookupFinished(found.has_value());
                        });
}

void ChatModesSubsystem::CreateAccount(const CrvnAccount& fields, const std::string& repeat) {
  // One account connection at a time; a second request is refused aloud.
  if (account_ != 0) {
    emit accountStatus(account_text::kBusy);
    return;
  }
  emit accountStatus("");
  if (fields.password != repeat) {
    emit accountStatus(account_text::kPasswordsDiffer);
    return;
  }
  // true marks the job as a create for the reply handling.
  StartAccountJob(BuildCrvnCreateAccount(WithAccountDefaults(fields)), true);
}

void ChatModesSubsystem::ChangePassword(const std::string& old_password, const std::string& new_password,
                                        const std::string& confirm) {
  // Here the password check comes before the busy check, and progress goes to message, not the
  // status field.
  if (new_password != confirm) {
    emit message(account_text::kNewPasswordsDiffer);
    return;
  }
  if (account_ != 0) {
    emit message(account_text::kBusy);
    return;
  }
  emit message(account_text::kAttempting);
  // The account is the one logged in (the settings' name before a login).
  const std::string own = room_.session().OwnId();
  StartAccountJob(BuildCrvnChangePassword(IsBlank(own) ? hub_.settings().userName : own, old_password, new_password),
                  false);
}

void ChatModesSubsystem::StartAccountJob(std::string packet, bool create) {
  // The callers do not test closed_, so a closed subsystem is stopped here before any job starts.
  if (closed_ || account_ != 0) return;
  CrvnAccountJob job;
  job.host = crvn_server_;
  job.port = connections_.servers().crvn_account_port;
  job.packet = std::move(packet);
  job.overall_ms = account_deadline_ms_;
  account_ = jobs_.Start(std::move(job), &RunCrvnAccountJob, [this, create](JobOutcome<CrvnAccountResult> out) {
    account_ = 0;
    // Judged even for a failed job, so the verdict text also covers a connection that never
    // opened.
    const AccountVerdict verdict = JudgeAccountAnswer(out.result);
    // A create reports to the status field and emits accountCreated on success. A password change
    // reports through message, and also to the status field when no connection was made.
    if (create) {
      emit accountStatus(verdict.text);
      if (verdict.success) emit accountCreated();
    } else if (!out.result.connected) {
      // As for a new account, the create window's status field says so.
      emit accountStatus(verdict.text);
      emit message(verdict.text);
    } else {
      emit message(verdict.text);
    }
  });
}

}  // namespace zorbit

#include "moc_chat_modes_subsystem.cpp"
