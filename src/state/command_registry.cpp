/*
 * Keeps the command table in a map keyed by the lowercased text, so adding, finding and removing
 * ignore letter case. RunCommandLine matches the line against the typed-command list and runs a
 * registered handler, consuming the line. Otherwise it returns the line unchanged. The after-line
 * hook runs in both cases.
 */
#include "state/command_registry.h"

#include <cctype>

#include "state/typed_commands.h"

namespace zorbit {

std::string CommandRegistry::Key(std::string_view text) {
  std::string key(text);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool CommandRegistry::Add(CommandEntry entry) {
  if (entry.text.empty() || !entry.handler) return false;
  // emplace does not replace an existing key, so adding "/Join" after "/join" returns false and
  // the first entry stays.
  return entries_.emplace(Key(entry.text), std::move(entry)).second;
}

void CommandRegistry::Remove(std::string_view text) { entries_.erase(Key(text)); }

const CommandEntry* CommandRegistry::Find(std::string_view text) const {
  const auto it = entries_.find(Key(text));
  return it == entries_.end() ? nullptr : &it->second;
}

bool CommandRegistry::Run(std::string_view text, const CommandCall& call) const {
  const CommandEntry* entry = Find(text);
  if (!entry) return false;
  entry->handler(call);
  return true;
}

std::optional<std::string> CommandRegistry::RunCommandLine(const std::string& line) const {
  std::optional<std::string> rest = line;
  // A command word that matches but has no registered entry falls through, so the line is returned
  // to be sent as typed.
  if (const auto match = MatchTypedCommand(line)) {
    if (const CommandEntry* entry = Find(match->command->word)) {
      CommandCall call;
      call.args = match->args;
      call.line = line;
      // The line is marked consumed before the handler runs. The after-line hook still runs once
      // the handler returns.
      rest.reset();
      entry->handler(call);
    }
  }
  if (after_) after_();
  return rest;
}

}  // namespace zorbit
