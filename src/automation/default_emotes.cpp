/*
 * Supplies the Emotes window's built-in list as a fresh vector on each call.
 * AutomationSubsystem::emotes() copies it into the hub's emote list when that list is empty, so
 * later edits change that copy, not this list.
 */
#include "automation/default_emotes.h"

namespace zorbit {

std::vector<std::string> DefaultEmotes() {
  // No entry here holds "<" or ">", so IsTaggedEmote is false for each of them and PostEmote posts
  // them rather than refusing them.
  return {
      "agrees",
      "apologizes",
      "stands up and applauds",
      "begs like a dog",
      "blushes",
      "is extremely bored",
      "bows gracefully",
      "cheers",
      "chuckles in amusement",
      "considers investing in mutual funds",
      "yells, \"Stop the music!\"",
      "yells, \"For Crying out loud!\"",
      "busts a move",
      "ducks out of the way",
      "faints",
      "screams, \"Not again!\"",
      "flirts with the room",
      "washes and folds the laundry",
      "frowns in disgust",
      "groans loudly ",
      "hiccups and then searches for a glass of water",
      "gives everyone a big hug",
      "says, \"I knew it all along!\"",
      "sings \"la la la, nobody can hear me\"",
      "laughs out loud",
      "listens attentively",
      "mumbles incoherently",
      "nods in agreement",
      "pokes you in the chest",
      "ponders the meaning of life",
      "wants a raise",
      "screams in a mad fit",
      "shrugs and walks away",
      "smiles happily",
      "waves at everyone in the room",
      "Yahoo!s",
  };
}

}  // namespace zorbit
