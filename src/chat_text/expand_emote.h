#pragma once
// The expansion of emote templates: the Emotes window's user emotes and the
// ignore / unignore announcements. The result is room chat text in blue with
// each filled-in value in its own colour.
#include <cstddef>
#include <string>
#include <string_view>

namespace zorbit {

// The numbers an emote template can show.
struct EmoteCounts {
  std::size_t ignored = 0;      // "%ignored": size of the ignore list
  std::size_t users = 0;        // "%users": users in the room's list
  std::size_t roomIgnored = 0;  // "%roomignored": the room's "Users Ignored" list
};

// The blue code, then `text` with its tags replaced (letter case ignored,
// every occurrence):
//   "%AutoIgnore"  -> " {Auto Ignore}"   purple
//   "<username>"   -> user               red
//   "%s"           -> user               red
//   "%time"        -> now_text           green
//   "%build"       -> ProductBanner() + " " + ClientBuildNumber() (its own colours)
//   "%ignored"     -> counts.ignored     red
//   "%users"       -> counts.users       red
//   "%roomignored" -> counts.roomIgnored red
// Each value is followed by the blue code again (the banner too, since it
// ends in black). `now_text` is the current date and time in the locale's
// short format, supplied by the caller.
//
// The template is read once from left to right and the filled-in values are
// never searched again, so a user name such as "%time" or "<username>"
// (the name is peer text) shows as it is. No tag begins inside another, and
// each value is enclosed in escape codes, so this gives the same text as
// replacing the tags one after the other in the order above.
std::string ExpandEmote(std::string_view text, std::string_view user, const EmoteCounts& counts,
                        std::string_view now_text);

}  // namespace zorbit
