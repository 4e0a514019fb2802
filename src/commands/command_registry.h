#pragma once
// The one table of what the user can run: "/" commands typed in the input
// box, main menu entries, and later buttons, hot keys and automatic
// replies. Each subsystem registers its own entries when it is installed;
// callers run an entry by its text and never know which subsystem owns it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorbit {

// How an entry reports: posted to the room (through the composer, which
// also echoes it), shown in the chat display only, or neither (a window,
// a setting, an action).
enum class CommandOutput { kNone, kPosted, kShown };

// What a run carries: the text after the command word (for "/" commands)
// and the check state of a menu item or button.
struct CommandCall {
  std::string args;
  bool checked = false;
};

struct CommandEntry {
  // "/join" for a typed command; a plain word ("disconnect", "clear chat
  // text") for an entry that menus and buttons run. Matched without regard
  // to letter case.
  std::string text;
  std::function<void(const CommandCall&)> handler;
  CommandOutput output = CommandOutput::kNone;
};

class CommandRegistry {
 public:
  // Adds an entry; false (and nothing changes) when the text is empty,
  // already taken or the handler is missing.
  bool Add(CommandEntry entry);
  void Remove(std::string_view text);
  const CommandEntry* Find(std::string_view text) const;
  bool Has(std::string_view text) const { return Find(text) != nullptr; }

  // Runs the entry named `text`; false when there is none.
  bool Run(std::string_view text, const CommandCall& call = {}) const;

  // A line from the input box: a registered "/" command is run and
  // consumed (nothing returned); any other line comes back unchanged for
  // the composer to send. Only the user's own typing comes here: text from
  // peers is never run as a command.
  std::optional<std::string> RunCommandLine(const std::string& line) const;

 private:
  static std::string Key(std::string_view text);
  std::map<std::string, CommandEntry> entries_;
};

}  // namespace zorbit
