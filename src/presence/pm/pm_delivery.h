#pragma once
// `DeliverPrivateMessage`(target, sender, text): which PM window shows an
// accepted PM. Widget-free: the window owner does the showing through
// PmDeliveryPorts and keeps one widget per PmWindowId.
//
//  1. A window whose partner equals the sender exactly (senders arrive
//     lower-cased): it shows the text, its display cleared first when it
//     was hidden. Messages for an existing window are never limited.
//  2. None (a new conversation): no free slot (PmWindowList full and
//     nothing hidden): the filter log gets "Blocked PM (Too Many PM
//     Windows) " sender ": " text. Otherwise AllowNewWindow (the spam-bot
//     and rate-limit check, PmWindowLimiter, which reports its refusals
//     itself) decides; when it allows, the slot is registered and the
//     owner opens the window (or resets the reused one); with "Zorbit
//     Message Sounds" the incoming-PM sound plays.
// The free slot is checked before AllowNewWindow, because an allowed new
// window restarts the limiter's count.
#include <string_view>

#include "presence/pm/pm_window_list.h"

namespace zorbit {

class PmDeliveryPorts {
 public:
  virtual ~PmDeliveryPorts() = default;
  // AllowNewPmWindow(sender, text) with "Block First Post URL" and the
  // seconds option; a refusal is reported by the port.
  virtual bool AllowNewWindow(std::string_view sender, std::string_view text) = 0;
  // The existing window `id` shows `text` as a chat line of `sender`
  // (clear_first: it was hidden; its display is cleared before).
  virtual void ShowInWindow(PmWindowId id, std::string_view sender, std::string_view text,
                            bool clear_first) = 0;
  // A window for a new conversation: caption "PM - " + sender, "To" =
  // sender, "From" = target, shows `text`. `reused`: the widget of `id`
  // exists (it was a hidden window of another partner) and is reset.
  virtual void OpenWindow(PmWindowId id, std::string_view sender, std::string_view target,
                          std::string_view text, bool reused) = 0;
  // "sounds\incoming_pm.wav".
  virtual void PlayIncomingSound() = 0;
  // A line for the filter log only.
  virtual void LogFiltered(std::string_view line) = 0;
};

enum class PmDelivered {
  kShown,    // in the partner's existing window
  kOpened,   // in a new (or reused) window
  kRefused,  // AllowNewWindow said no
  kNoSlot,   // every window slot holds a shown window
};

class PmDelivery {
 public:
  // Both must outlive the delivery.
  PmDelivery(PmDeliveryPorts& ports, PmWindowList& windows);

  void SetMessageSounds(bool on) { message_sounds_ = on; }

  PmDelivered Deliver(std::string_view target, std::string_view sender, std::string_view text);

 private:
  PmDeliveryPorts& ports_;
  PmWindowList& windows_;
  bool message_sounds_ = false;
};

}  // namespace zorbit
