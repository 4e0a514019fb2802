/*
 * Holds the ten tip texts in a fixed array and hands them out by 1-based number through TipText.
 */
#include "shell/app/tips.h"

#include <algorithm>

namespace zorbit {
namespace {

// The array is sized by kTipCount, so more than ten initializers fail to compile; index 0 holds
// tip 1.
constexpr const char* kTips[kTipCount] = {
    "Getting booted a lot? Servers are hit hardest in YMSG mode. Log in with DHTML, YCHT or "
    "CRVN mode from the login window instead and most boot attacks miss you.",
    "Rooms full of floods and bots? Open Y!Options, go to the Flood tab and set the flood "
    "protection to High or Super High.",
    "You can ignore by a pattern: put a name with \"*\" in the id filter, for example "
    "\"spambot*\", and every id starting that way is ignored when it enters.",
    "Want to see the little pictures people pick for themselves? Switch the Visagio display "
    "on under Format > Visagio > On.",
    "Typing a long id? Type its first letters in the input box and press the right-arrow key "
    "to complete it from the room's user list.",
    "You can give any friend a custom name of your own: select the user in the list and "
    "assign a custom name; it is shown instead of the id.",
    "Curious how long you have been chatting? Type /runtime in the input box.",
    "Need a record of what somebody said? Log a user's posts with the User Logger and read "
    "them back later.",
    "Something was blocked and you want to know who? Click the status bar at the top of the "
    "window to see who was filtered.",
    "Program a button to show what you are listening to: make a user defined button with the "
    "command /winamp."};

}  // namespace

const char* TipText(int number) {
  // Clamps into 1..kTipCount before shifting to a 0-based index, so any int yields a tip: 0 or -5
  // gives tip 1 at index 0, 12 gives tip 10 at index 9, and 4 gives index 3.
  return kTips[std::clamp(number, 1, kTipCount) - 1];
}

}  // namespace zorbit
