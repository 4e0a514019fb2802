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
#include <utility>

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
  // A typed command: the whole line as typed.
  std::string line = {};
};

struct CommandEntry {
  // A typed command's word as typed_commands.h lists it ("/join", ":");
  // a plain word ("disconnect", "clear chat text") for an entry that menus
  // and buttons run. Plain words are found without regard to letter case.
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

  // A line from the input box: the typed command it starts with
  // (typed_commands.h) is run and consumed (nothing returned); any other
  // line, and a command nothing registered, comes back unchanged for the
  // composer to send. Only the user's own typing comes here: text from
  // peers is never run as a command. `after` runs after every line, a
  // command or not.
  std::optional<std::string> RunCommandLine(const std::string& line) const;
  void SetAfterLine(std::function<void()> after) { after_ = std::move(after); }

 private:
  static std::string Key(std::string_view text);
  std::map<std::string, CommandEntry> entries_;
  std::function<void()> after_;
};

}  // namespace zorbit
