/*
 * Wires private messages into the client: four helpers share state owned here (ping, answer gate,
 * ignore list, window list, ticker) and call back into this object through separate port
 * interfaces. Incoming PM packets of each mode are read into one PrivateMessage and handed to
 * PmSession. A PM it accepts comes back through Deliver and runs the incoming-line chain as a
 * private line, whose last link hands it to PmDelivery, and PmDelivery emits the window signals.
 * Outgoing PMs, quick IMs and broadcasts go through the send queue. Install must run first,
 * because Deliver does nothing until chain_ is set.
 */
#include "presence/subsystem/pm_subsystem.h"

#include "platform/app_dir.h"
#include "platform/file_case.h"
#include "presence/pm/pm_options_settings.h"
#include "presence/pm/pm_packets.h"
#include "presence/room/room_port.h"
#include "presence/room/room_session.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/packet_builders.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {

PmSubsystem::PmSubsystem(SettingsHub& hub, ConnectionManager& connections, RoomPort& room,
                         QObject* parent)
    : QObject(parent), hub_(hub), connections_(connections), room_(room) {
  // The shared members are declared before the unique_ptrs, so ping_, gate_, pm_ignore_, windows_
  // and ticker_ exist when the helpers are made; gate_ is shared by the session and the typing
  // helper.
  session_ = std::make_unique<PmSession>(static_cast<PmPorts&>(*this), ping_, gate_, pm_ignore_);
  delivery_ = std::make_unique<PmDelivery>(static_cast<PmDeliveryPorts&>(*this), windows_);
  queue_ = std::make_unique<PmSendQueue>(static_cast<PmSendPorts&>(*this), ticker_);
  typing_ = std::make_unique<PmTyping>(static_cast<PmTypingPorts&>(*this), gate_);
  // Settings reach the helpers only through ApplySettings, which is not called here, so they keep
  // their own defaults until the first change.
  hub_.Subscribe(this, SettingsGroup::kPrivateMessages | SettingsGroup::kSounds, [this] { ApplySettings(); });
}

// Pending pieces are cleared before the queue and its ticker are destroyed.
PmSubsystem::~PmSubsystem() { queue_->Clear(); }

void PmSubsystem::ApplySettings() {
  const PmOptions options = PmOptionsFromSettings(hub_.settings());
  // Switching PMs on or off is told in the main display.
  if (applied_once_ && options.pmsEnabled != pms_enabled_) emit chatLine(PmsEnabledLine(options.pmsEnabled));
  applied_once_ = true;
  pms_enabled_ = options.pmsEnabled;
  typing_->SetWarnStrangers(options.typingWarning);
  delivery_->SetMessageSounds(options.messageSounds);
  session_->SetOptions(options);
}

void PmSubsystem::Install(Dispatcher& dispatcher, IncomingLineChain& chain) {
  using S = HandlerSlot;
  chain_ = &chain;
  // Only YMSG's own PM slot uses the YMSG variant; the common YMSG, YCHT and CRVN slots all use
  // the common variant.
  dispatcher.SetSlot(S::kPrivateMessageYmsg,
                     [this](std::string_view p) { HandlePacket(PmVariant::kYmsg, ReadYmsgPrivateMessage(p)); });
  dispatcher.SetSlot(S::kPrivateMessage,
                     [this](std::string_view p) { HandlePacket(PmVariant::kCommon, ReadYmsgPrivateMessage(p)); });
  dispatcher.SetSlot(S::kYchtPrivateMessage,
                     [this](std::string_view p) { HandlePacket(PmVariant::kCommon, ReadYchtPrivateMessage(p)); });
  dispatcher.SetSlot(S::kCrvnPrivateMessage, [this](std::string_view p) {
    // The CRVN reader needs the own id to read the message.
    HandlePacket(PmVariant::kCommon, ReadCrvnPrivateMessage(p, OwnId()));
  });
  dispatcher.SetTypingHandler([this](std::string_view p) {
    // A notice that ReadTypingNotice cannot read is dropped.
    if (auto notice = ReadTypingNotice(p)) typing_->Handle(*notice);
  });
  // The last link of a private line: its window.
  chain.Add(LineStage::kShow, "pm window", [this](LineContext& c) {
    // Lines of other kinds pass through untouched.
    if (c.line.kind != IncomingKind::kPrivate) return LinkResult::kContinue;
    const PmDelivered result = delivery_->Deliver(c.line.place, c.line.sender, c.line.text);
    // The line counts as shown when the PM went to a window, existing or newly opened; any other
    // delivery result sets shown to false.
    c.shown = result == PmDelivered::kShown || result == PmDelivered::kOpened;
    return LinkResult::kContinue;
  });
}

void PmSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"ping", [this](const CommandCall&) { StartPing(); }});
}

void PmSubsystem::HandlePacket(PmVariant variant, const std::optional<PrivateMessage>& pm) {
  // A packet its reader could not parse gives no message and is ignored.
  if (pm) session_->HandlePrivateMessage(variant, *pm);
}

// --- sending ------------------------------------------------------------

void PmSubsystem::SendPm(const std::string& to, const std::string& from, const std::string& text) {
  queue_->SendPrivateMessage(to, from, text);
}

void PmSubsystem::QuickIm(const std::string& to, const std::string& text, bool whole_line) {
  // Neither the recipient nor the text may be empty; the told line is emitted only after the PM is
  // queued.
  if (to.empty() || text.empty()) return;
  SendPm(to, OwnId(), text);
  emit toldLine(to, text, whole_line);
}

void PmSubsystem::Broadcast(const std::string& text) {
  if (text.empty()) return;
  // A copy of the list: users come and go while the pieces wait.
  std::vector<std::string> names = room_.session().MainListNames();
  const std::string own = OwnId();
  // The own id is removed in any letter case, so the broadcast never messages the sender.
  std::erase_if(names, [&](const std::string& n) { return EqualsIgnoreCase(n, own); });
  queue_->Broadcast(std::move(names), own, text);
}

// --- PmPorts ------------------------------------------------------------

std::string PmSubsystem::OwnId() { return room_.session().OwnId(); }

bool PmSubsystem::IsBuddy(std::string_view id) {
  const std::string s(id);
  // A query set through SetBuddyQuery wins; without one, the hub's local friends list answers.
  if (is_buddy_) return is_buddy_(s);
  return hub_.lists().localFriends.Contains(s);
}

bool PmSubsystem::InRoomIgnoredList(std::string_view id) { return room_.session().InIgnoredList(id); }

bool PmSubsystem::IsIgnored(std::string_view id) {
  // The filters' ignore query wins when set; otherwise the room session decides.
  return filters_.isIgnored ? filters_.isIgnored(std::string(id)) : room_.session().IsIgnored(id);
}

void PmSubsystem::Send(std::string_view to, std::string_view text, bool) {
  // The automatic flag is ignored: every reply the rules send goes through the queue from the own
  // id.
  queue_->SendPrivateMessage(to, OwnId(), text);
}

void PmSubsystem::ReportFiltered(std::string_view text) {
  if (filters_.reportFiltered) {
    filters_.reportFiltered(std::string(text));
  } else {
    // Without a filters callback the text becomes an alert status line.
    emit statusText(std::string(text), StatusTone::kAlert);
  }
}

void PmSubsystem::HandOff(PmHandOff kind, std::string_view sender, std::string_view full_text) {
  // The kind crosses the signal as its int value.
  emit handOff(static_cast<int>(kind), std::string(sender), std::string(full_text));
}

// An accepted PM runs the incoming-line chain as a private line: the
// filters' content check is one of its links, the window the last.
void PmSubsystem::Deliver(std::string_view target, std::string_view sender_lower, std::string_view full_text) {
  IncomingLine line;
  line.sender = std::string(sender_lower);
  line.place = std::string(target);
  line.text = std::string(full_text);
  line.kind = IncomingKind::kPrivate;
  line.mode = static_cast<int>(connections_.Context().mode);
  // An accepted PM is dropped here until Install has set chain_.
  if (chain_) chain_->Run(std::move(line));
}

// --- PmDeliveryPorts ----------------------------------------------------

bool PmSubsystem::AllowNewWindow(std::string_view sender, std::string_view text) {
  // With no filter query every new window is allowed.
  return !filters_.allowNewWindow || filters_.allowNewWindow(std::string(sender), std::string(text));
}

void PmSubsystem::ShowInWindow(PmWindowId id, std::string_view sender, std::string_view text, bool clear_first) {
  // A conversation's window shows when its last PM came.
  emit windowTime(id, true);
  emit windowLine(id, std::string(sender), std::string(text), clear_first);
}

void PmSubsystem::OpenWindow(PmWindowId id, std::string_view sender, std::string_view target,
                             std::string_view text, bool reused) {
  emit windowOpened(id, std::string(sender), std::string(target), reused);
  // A new conversation's window shows the time only for a partner in the
  // room.
  emit windowTime(id, room_.session().InMainList(sender));
  emit windowLine(id, std::string(sender), std::string(text), reused);
}

void PmSubsystem::PlayIncomingSound() {
  // The sound plays only when the file is found, in any letter case, under the app directory.
  const std::string wave = FindPathAnyCase(AppDir(), "sounds/incoming_pm.wav");
  if (!wave.empty()) emit playSound(wave);
}

void PmSubsystem::LogFiltered(std::string_view line) {
  if (filters_.logFiltered) filters_.logFiltered(std::string(line));
}

// --- PmSendPorts / PmTypingPorts -----------------------------------------

PacketContext PmSubsystem::Context() { return connections_.Context(); }

void PmSubsystem::SendPacket(const std::string& packet) {
  // An empty packet is never sent.
  if (!packet.empty()) connections_.SendPacket(packet);
}

void PmSubsystem::SendPlain(std::string_view to, std::string_view text) {
  // Typing replies are built as plain private-message packets and sent directly, not through the
  // queue.
  SendPacket(BuildPlainPrivateMessage(connections_.Context(), to, text));
}

}  // namespace zorbit

#include "moc_pm_subsystem.cpp"
