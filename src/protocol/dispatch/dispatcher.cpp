/*
 * Builds one handler per slot, points each mode's 256-entry table at those slots, and routes
 * received bytes through CutPackets with the mode's table and framing. Because the tables hold
 * pointers into `slots_`, replacing a slot with SetSlot changes it in every table at once. Copying
 * is deleted, so no copy is left with tables pointing into the original's slots.
 */
#include "protocol/dispatch/dispatcher.h"

namespace zorbit {

Dispatcher::Dispatcher(DispatchView& view) : view_(view) {
  // Every slot starts as a handler that does nothing; a slot with an owner
  // not built yet stays so until SetSlot.
  for (PacketHandler& h : slots_) h = [](std::string_view) {};
  InstallSmallHandlers();
  // Each table starts all-null, so unlisted selectors drop their packets; the index t doubles as
  // the DispatchTable value.
  for (std::size_t t = 0; t < tables_.size(); ++t) {
    tables_[t].fill(nullptr);
    for (const TableEntry& e : TableEntries(static_cast<DispatchTable>(t)))
      tables_[t][e.selector] = &slots_[static_cast<std::size_t>(e.slot)];
  }
}

void Dispatcher::SetSlot(HandlerSlot slot, PacketHandler handler) {
  PacketHandler& h = slots_[static_cast<std::size_t>(slot)];
  // An empty handler is replaced by a no-op, so every slot stays callable.
  h = handler ? std::move(handler) : [](std::string_view) {};
}

void Dispatcher::InstallSmallHandlers() {
  using S = HandlerSlot;
  // Adapts a packet-to-text function into a handler that appends its result as one plain line.
  auto line = [this](std::string (*text)(std::string_view)) {
    return [this, text](std::string_view p) { view_.AppendChatLine(text(p)); };
  };
  slots_[static_cast<std::size_t>(S::kMailNotice)] = [this](std::string_view p) {
    ShowMailNotice(view_, p, webmail_);
  };
  slots_[static_cast<std::size_t>(S::kNotify)] = [this](std::string_view p) { OnNotify(p); };
  slots_[static_cast<std::size_t>(S::kYchtLoggedOff)] = [this](std::string_view) {
    view_.AppendChatLine(dispatch_text::kLoggedOff);
  };
  slots_[static_cast<std::size_t>(S::kCrvnNotice)] = line(&CrvnNoticeLine);
  slots_[static_cast<std::size_t>(S::kCrvnUserLocation)] = line(&CrvnUserLocationLine);
  slots_[static_cast<std::size_t>(S::kCrvnUserReport)] = line(&CrvnUserReportLine);
  slots_[static_cast<std::size_t>(S::kCrvnServerMessage)] = line(&CrvnServerMessageLine);
  slots_[static_cast<std::size_t>(S::kCrvnServerStats)] = line(&CrvnServerStatsLine);
  slots_[static_cast<std::size_t>(S::kCrvnServerNotice)] = line(&CrvnServerNoticeLine);
}

void Dispatcher::OnNotify(std::string_view packet) {
  // Game notices show only when the Format menu option is on. Other service 75 packets go to the
  // typing handler and are dropped while none is set.
  if (IsGameNotice(packet)) {
    if (view_.ProcessGamesMessages()) view_.AppendChatLine(GameNoticeLine(packet, games_));
    return;
  }
  if (typing_) typing_(packet);
}

void Dispatcher::Run(DispatchTable t, WireProtocol protocol, std::string_view bytes,
                     std::string& pending_input) {
  // Cutting into a local string keeps `rest` apart from `bytes`, as CutPackets requires; it is
  // moved into `pending_input` only afterwards.
  std::string rest;
  const bool finished = CutPackets(protocol, bytes, table(t), rest);
  pending_input = std::move(rest);
  if (finished) view_.TrimChatDisplay();
}

void Dispatcher::DispatchYmsg(std::string_view bytes, std::string& pending_input) {
  Run(DispatchTable::kYmsg, WireProtocol::kYmsg, bytes, pending_input);
}
void Dispatcher::DispatchDhtml(std::string_view bytes, std::string& pending_input) {
  // DHTML shares YMSG framing and differs only in its table.
  Run(DispatchTable::kDhtml, WireProtocol::kYmsg, bytes, pending_input);
}
void Dispatcher::DispatchYcht(std::string_view bytes, std::string& pending_input) {
  Run(DispatchTable::kYcht, WireProtocol::kYcht, bytes, pending_input);
}
void Dispatcher::DispatchCrvn(std::string_view bytes, std::string& pending_input) {
  Run(DispatchTable::kCrvn, WireProtocol::kCrvn, bytes, pending_input);
}

void Dispatcher::Dispatch(ConnectionMode mode, std::string_view bytes,
                          std::string& pending_input) {
  // A mode outside the four cases dispatches nothing and leaves `pending_input` unchanged.
  switch (mode) {
    case ConnectionMode::kYmsg: DispatchYmsg(bytes, pending_input); return;
    case ConnectionMode::kDhtml: DispatchDhtml(bytes, pending_input); return;
    case ConnectionMode::kYcht: DispatchYcht(bytes, pending_input); return;
    case ConnectionMode::kCrvn: DispatchCrvn(bytes, pending_input); return;
  }
}

}  // namespace zorbit
