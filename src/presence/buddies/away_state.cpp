/*
 * Holds one away flag: Choose sets it from the picked choice and returns the emote, and
 * ReturnFromAway clears it once.
 */
#include "presence/buddies/away_state.h"

namespace zorbit {

std::string AwayState::Choose(std::string_view choice, std::string_view custom_text) {
  if (choice == kAvailableChoice) {
    away_ = false;
    return std::string("is back (") + kAvailableChoice + ")";
  }
  away_ = true;
  // Custom Away shows the typed text in place of the choice name.
  if (choice == kCustomAwayChoice) return "is away (" + std::string(custom_text) + ")";
  return "is away (" + std::string(choice) + ")";
}

std::optional<std::string> AwayState::ReturnFromAway() {
  if (!away_) return std::nullopt;
  away_ = false;
  return std::string("is back");
}

}  // namespace zorbit
