#pragma once
// ID completion with the right arrow in the input box. The first press
// completes the word before the caret from the room's user list; further
// presses cycle through the other candidates. Pure over a list of ids.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zorbit {

struct CompletionState {
  bool restart = true;  // set by Backspace, Delete, Space and Enter
  std::vector<std::string> candidates;
  std::size_t index = 0;
  std::size_t insertedAt = 0;  // where the last inserted text starts
  std::string inserted;        // the last inserted text
};

struct CompletionEdit {
  bool changed = false;
  std::string text;
  std::size_t caret = 0;
};

struct CompletionOptions {
  bool parens = true;  // "Use ( ) on AutoComplete of ID": "(id) " instead of "id "
  // "Smart Autocomplete": what to insert for an id (its greeting name);
  // empty function inserts the id.
  std::function<std::string(const std::string&)> displayName;
};

// One right-arrow press. `ids` is the room's user list in its order (it is
// scanned from the last to the first). `caret` is a byte offset into text.
// With the restart flag set, the word before the caret is the prefix and
// every id that contains it (case ignored) and begins with its first letter
// is a candidate; otherwise the last inserted text is replaced by the next
// candidate.
CompletionEdit CompleteId(const std::string& text, std::size_t caret,
                          const std::vector<std::string>& ids, CompletionState& state,
                          const CompletionOptions& options);

}  // namespace zorbit
