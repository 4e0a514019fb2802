/*
 * Picks where an accepted private message is shown. It goes to the sender's existing window if the
 * list has one. Otherwise it takes a new or reused slot, but only when one is free and the port's
 * new-window check agrees. The list keeps the slot state, and the ports do the showing, logging
 * and sound.
 */
#include "presence/pm/pm_delivery.h"

#include <string>

#include "presence/pm/pm_texts.h"

namespace zorbit {

PmDelivery::PmDelivery(PmDeliveryPorts& ports, PmWindowList& windows)
    : ports_(ports), windows_(windows) {}

PmDelivered PmDelivery::Deliver(std::string_view target, std::string_view sender,
                                std::string_view text) {
  if (const PmWindowEntry* window = windows_.Find(sender)) {
    const PmWindowId id = window->id;
    // Read before SetHidden clears it, so the port still learns that the display must be cleared
    // first.
    const bool was_hidden = window->hidden;
    windows_.SetHidden(id, false);
    windows_.Touch(id);
    ports_.ShowInWindow(id, sender, text, was_hidden);
    return PmDelivered::kShown;
  }
  if (!windows_.CanOpen()) {
    ports_.LogFiltered(pm_text::kTooManyWindows + std::string(sender) + ": " + std::string(text));
    return PmDelivered::kNoSlot;
  }
  if (!ports_.AllowNewWindow(sender, text)) return PmDelivered::kRefused;
  const auto opened = windows_.Open(sender);
  if (!opened) return PmDelivered::kNoSlot;  // CanOpen said there was room
  ports_.OpenWindow(opened->id, sender, target, text, opened->reused);
  // The sound plays only for a newly opened window, never for a message to an existing one.
  if (message_sounds_) ports_.PlayIncomingSound();
  return PmDelivered::kOpened;
}

}  // namespace zorbit
