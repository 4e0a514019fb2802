/*
 * Holds the table of typed commands and matches a typed line against it. MatchTypedCommand tries
 * the rows in table order and takes the first whose word equals the line's first compare
 * characters. A longer word must therefore come before any shorter word that is its prefix:
 * "/ping2" precedes "/ping", and "/calc2" precedes "/calc", or those lines would match the shorter
 * word. The matched row then says how many characters to drop before the argument and whether to
 * trim it. CmdsBoxItems only exposes a separate fixed list of strings.
 */
#include "state/typed_commands.h"

#include <array>

namespace zorbit {
namespace {

// Word, compare length, characters dropped before the argument, trimmed.
constexpr std::array kTable{
    TypedCommand{"/ping2", 6},
    TypedCommand{"/update", 7, 8},
    TypedCommand{"/os", 3},
    TypedCommand{"/maxsecurity", 12},
    TypedCommand{"/diskspace", 10, 11, true},
    TypedCommand{"/clear", 6},
    TypedCommand{"/whatismyip", 11},
    TypedCommand{"/wipe", 5},
    TypedCommand{"/finger", 7, 8},
    TypedCommand{"/servstats", 10, 11},
    TypedCommand{"/admin", 6, 7},
    TypedCommand{"/banip", 6, 7},
    TypedCommand{"/kick", 5, 6},
    TypedCommand{"/unban", 6, 7},
    TypedCommand{"/makeadmin", 10, 11},
    TypedCommand{"/makemod", 8, 9},
    TypedCommand{"/banuser", 8, 9},
    TypedCommand{"/info", 5, 6},
    TypedCommand{"/calc2", 6, 7},
    TypedCommand{"/calc", 5, 6},
    TypedCommand{"/tagline", 8},
    TypedCommand{"/gender", 7},
    TypedCommand{"/list females", 14},
    TypedCommand{"/list clients", 13},
    TypedCommand{"/list males", 12},
    TypedCommand{"/list unknowns", 14},
    TypedCommand{"/blocked", 8},
    TypedCommand{"/time", 5},
    TypedCommand{"/cmd", 4, 5},
    TypedCommand{"/url", 4, 5},
    TypedCommand{"/knock", 6, 7, true},
    TypedCommand{"/egg2", 5},
    TypedCommand{"/egg3", 5},
    TypedCommand{"/event", 6},
    TypedCommand{"/xmas", 5},
    TypedCommand{"/newyear", 8},
    TypedCommand{"/uptime", 7},
    TypedCommand{"/zorbittime", 11},
    TypedCommand{"/ping", 5},
    TypedCommand{"/roomtime", 9},
    TypedCommand{"/runtime", 8},
    TypedCommand{"/igemoteoff", 11},
    TypedCommand{"/igemoteon", 10},
    TypedCommand{"/ignorec", 8},
    TypedCommand{"/budlist", 8},
    TypedCommand{"/byebuds", 9},
    TypedCommand{"/random mp3", 11, 12},
    TypedCommand{"/browse", 7, 8},
    TypedCommand{"/drunk", 6},
    TypedCommand{"/winamp", 7, 7},
    TypedCommand{"/ultra", 6, 7},
    TypedCommand{"/mplayer", 8, 9},
    TypedCommand{"/ip", 3},
    TypedCommand{"/im", 3, 4, true},
    TypedCommand{"/ts", 3, 4},
    TypedCommand{"/pm", 3, 4, true},
    TypedCommand{"/ignore", 7, 8},
    TypedCommand{"/cls", 4},
    TypedCommand{"/blitz", 6},
    TypedCommand{"/ver", 4},
    TypedCommand{"/exit", 5},
    TypedCommand{"/join", 5, 6},
    TypedCommand{"/log", 4, 5},
    TypedCommand{"/goto", 5, 6},
    TypedCommand{"/invite", 7, 8},
    TypedCommand{"/think", 6, 7},
    TypedCommand{"/save", 5},
    TypedCommand{":", 1, 1},
    TypedCommand{"/follow", 7, 8},
    TypedCommand{"/lpfoff", 7},
    TypedCommand{"/lpf", 4, 5},
    TypedCommand{"/dictadd", 8, 9, true},
    TypedCommand{"/google>", 8, 8, true},
    TypedCommand{"/news headlines", 16, 1, true},
    TypedCommand{"/headline>", 10, 1, true},
    TypedCommand{"/uk weather", 11, 1, true},
    TypedCommand{"/weather>", 9, 1, true},
    TypedCommand{"/dictionary>", 12, 1, true},
    TypedCommand{"/acronym>", 9, 9},
    TypedCommand{"/profile pic>", 13, 13},
    TypedCommand{"//profile>", 10, 10},
};

// Blanks and control characters at either end go.
constexpr std::string_view kCmdsBox[] = {
    "/acronym>", "/budlist", "/byebuds", "/calc", "/calc2", "/clear", "/clear", "/cls", "/cmd",
    "/dictadd", "/diskspace", "/event", "/exit", "/follow ", "/gender", "/google>", "/goto",
    "/headline>", "/igemoteoff", "/igemoteon", "/ignore ", "/ignorec", "/im ", "/info", "/ip", "/join",
    "/list clients", "/list females", "/list males", "/list unknowns", "/log", "/maxsecurity",
    "/news headlines", "/newyear", "/os", "/ping", "/pm ", "/profile ", "/random mp3 ", "/roomtime",
    "/runtime", "/save", "/think ", "/time", "/uk weather", "/uptime", "/weather>", "/whatismyip",
    "/winamp", "/wipe", "/xmas", ":",
};

}  // namespace

// Strips bytes up to and including space (0x20) from both ends. Bytes are read as unsigned, so
// bytes of 128 and above are kept.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Both spans view static arrays, so they stay valid for the whole run.
std::span<const TypedCommand> TypedCommands() { return kTable; }

std::span<const std::string_view> CmdsBoxItems() { return kCmdsBox; }

// Example: for "/kick bob" the "/kick" row (compare 5, drop 6) matches, and the 9-character line
// leaves args "bob". A bare "/kick" is not longer than 6, so args stays empty.
std::optional<TypedMatch> MatchTypedCommand(std::string_view line) {
  for (const TypedCommand& row : kTable) {
    // substr clamps to the line's length, so a line shorter than compare is compared whole and
    // cannot equal a longer word.
    if (line.substr(0, static_cast<std::size_t>(row.compare)) != row.word) continue;
    // The row pointer refers to the static table, so it remains valid after the call returns.
    TypedMatch match{&row, {}};
    if (row.drop >= 0 && line.size() > static_cast<std::size_t>(row.drop)) {
      const std::string_view rest = line.substr(static_cast<std::size_t>(row.drop));
      // The argument is copied into an owned string rather than kept as a view into the caller's
      // line.
      match.args = std::string(row.trim ? TrimBlanks(rest) : rest);
    }
    return match;
  }
  return std::nullopt;
}

}  // namespace zorbit
