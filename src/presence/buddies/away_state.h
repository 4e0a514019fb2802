#pragma once
// The away state of "Away/IM/PM Settings": the away choices, the emote a
// choice posts, and "is back" once on the next Enter while away.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zorbit {

inline constexpr const char* kAvailableChoice = "I'm Available";
inline constexpr const char* kCustomAwayChoice = "Custom Away";
inline constexpr std::array<const char*, 10> kAwayChoices = {
    "I'm Available",     "Be Right Back",     "On Vacation", "Not at home",          "Not at my Desk",
    "Not in the Office", "On the phone",      "Stepped out to Lunch", "Gone out",    "Custom Away",
};

class AwayState {
 public:
  // The emote choosing `choice` posts; away follows the choice.
  std::string Choose(std::string_view choice, std::string_view custom_text);
  // Enter in the input box: "is back" when away (and no longer away).
  std::optional<std::string> ReturnFromAway();
  bool away() const { return away_; }

 private:
  bool away_ = false;
};

}  // namespace zorbit
