#pragma once
// `DispatchYmsg`, `DispatchDhtml`, `DispatchYcht`, `DispatchCrvn`: cut whole
// packets out of received bytes and call the handler that the packet's
// selector byte names in the mode's table (dispatch_tables.h). Only that
// one byte decides: YMSG service 256 + n is handled as service n.
//
// Handlers of the session Parts are filled in with SetSlot; until then
// their slot does nothing. The small handlers of this folder are built in.
#include <array>
#include <string>
#include <string_view>

#include "protocol/connection/packet_sink.h"
#include "protocol/dispatch/cutting_loop.h"
#include "protocol/dispatch/dispatch_tables.h"
#include "protocol/dispatch/dispatch_view.h"
#include "protocol/dispatch/small_handlers.h"

namespace zorbit {

class Dispatcher : public PacketSink {
 public:
  explicit Dispatcher(DispatchView& view);
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Each dispatches every whole packet of `bytes` (which start at a packet
  // boundary) in order, stores the rest in `pending_input`, and trims the
  // chat display unless it stopped at an incomplete packet. `bytes` must
  // not point into `pending_input`.
  void DispatchYmsg(std::string_view bytes, std::string& pending_input);
  void DispatchDhtml(std::string_view bytes, std::string& pending_input);
  void DispatchYcht(std::string_view bytes, std::string& pending_input);
  void DispatchCrvn(std::string_view bytes, std::string& pending_input);

  // PacketSink: the dispatcher of `mode`.
  void Dispatch(ConnectionMode mode, std::string_view bytes,
                std::string& pending_input) override;

  // Replaces the handler of a slot (every table that names it).
  void SetSlot(HandlerSlot slot, PacketHandler handler);
  // The handler a slot holds now (a later owner may run it first).
  const PacketHandler& Slot(HandlerSlot slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  // Service 75 packets that are not game notices (typing notifications).
  void SetTypingHandler(PacketHandler handler) { typing_ = std::move(handler); }

  void SetWebMailAddress(std::string address) { webmail_ = std::move(address); }
  void SetGamesAddress(std::string address) { games_ = std::move(address); }

  const HandlerTable& table(DispatchTable t) const {
    return tables_[static_cast<std::size_t>(t)];
  }

 private:
  void Run(DispatchTable t, WireProtocol protocol, std::string_view bytes,
           std::string& pending_input);
  void InstallSmallHandlers();
  void OnNotify(std::string_view packet);

  DispatchView& view_;
  std::array<PacketHandler, kHandlerSlotCount> slots_;
  std::array<HandlerTable, 4> tables_{};
  PacketHandler typing_;
  std::string webmail_ = kDefaultWebMailAddress;
  std::string games_ = kDefaultGamesAddress;
};

}  // namespace zorbit
