#pragma once
// The words the user can type in the input box as "/" commands, in the order
// they are tried. A line runs the first row whose word equals the line's
// first `compare` characters (fewer when the line is shorter), byte for byte
// and case-sensitively: any text may follow the word, and a row whose
// `compare` is one more than its word's length matches only the exact line.
// Rows sharing a prefix are ordered longest first ("/ping2" before "/ping").
// The argument is what follows the first `drop` characters.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorbit {

struct TypedCommand {
  std::string_view word;
  int compare = 0;
  // Characters removed before the rest is the argument; -1: no argument.
  int drop = -1;
  // Leading and trailing blanks are removed from the argument.
  bool trim = false;
};

std::span<const TypedCommand> TypedCommands();

// `text` without the blanks and control characters at either end.
std::string_view TrimBlanks(std::string_view text);

// The items of the tool bar's "Cmds" box, in order: choosing one puts its
// text into the input box.
std::span<const std::string_view> CmdsBoxItems();

struct TypedMatch {
  const TypedCommand* command = nullptr;
  std::string args;
};

// The row a typed line runs, with its argument; nullopt when the line is
// not a command.
std::optional<TypedMatch> MatchTypedCommand(std::string_view line);

}  // namespace zorbit
