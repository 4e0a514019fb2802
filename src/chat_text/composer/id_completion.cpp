/*
 * Completes IDs over repeated calls that share one CompletionState. A call with restart set
 * collects candidates for the word before the caret and inserts the first one. Later calls replace
 * the inserted text with the next candidate, wrapping round. Replace records where and what it
 * inserted, so the next call can check that the text there is unchanged.
 */
#include "chat_text/composer/id_completion.h"

#include "platform/text_search.h"

namespace zorbit {
namespace {

std::string Written(const std::string& candidate, bool parens) {
  // The trailing space is always added: "(bob) " with parens, "bob " without.
  return parens ? "(" + candidate + ") " : candidate + " ";
}

CompletionEdit Replace(const std::string& text, std::size_t at, std::size_t length,
                       const std::string& with, CompletionState& state) {
  CompletionEdit edit;
  edit.changed = true;
  edit.text = text.substr(0, at) + with + text.substr(at + length);
  // The caret lands after the inserted text, including its space.
  edit.caret = at + with.size();
  state.insertedAt = at;
  state.inserted = with;
  return edit;
}

}  // namespace

CompletionEdit CompleteId(const std::string& text, std::size_t caret,
                          const std::vector<std::string>& ids, CompletionState& state,
                          const CompletionOptions& options) {
  CompletionEdit none;
  none.text = text;
  none.caret = caret;
  if (text.empty()) return none;
  if (caret > text.size()) caret = text.size();

  if (state.restart) {
    // The word starts after the last space before the caret. For "hi bo" with the caret at the
    // end, the prefix is "bo".
    const std::size_t space = caret == 0 ? std::string::npos : text.rfind(' ', caret - 1);
    const std::size_t start = space == std::string::npos ? 0 : space + 1;
    const std::string prefix = text.substr(start, caret - start);
    if (prefix.empty()) return none;
    std::vector<std::string> found;
    // Scanned backwards, so the first candidate is the last matching ID in the list.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      const std::string& id = *it;
      // The first letters must match, so "ob" does not find "bob", while "bo" finds both "Bobby"
      // and "bob".
      if (id.empty() || markup::AsciiLower(id[0]) != markup::AsciiLower(prefix[0])) continue;
      if (!markup::Contains(id, prefix)) continue;
      // The display name is applied at collection, so cycling inserts the same names again.
      found.push_back(options.displayName ? options.displayName(id) : id);
    }
    if (found.empty()) return none;
    state.candidates = std::move(found);
    state.index = 0;
    state.restart = false;
    return Replace(text, start, prefix.size(), Written(state.candidates[0], options.parens), state);
  }

  if (state.candidates.empty()) return none;
  // The text may have been edited since: cycle only when the last inserted
  // text is still where it was put.
  if (state.insertedAt > text.size() ||
      text.compare(state.insertedAt, state.inserted.size(), state.inserted) != 0) {
    // Nothing changes on this press; the next press starts over from the word before the caret.
    state.restart = true;
    return none;
  }
  ++state.index;
  // The modulo wraps: with three candidates, the presses give indices 1, 2, 0, 1 and so on.
  const std::string& next = state.candidates[state.index % state.candidates.size()];
  return Replace(text, state.insertedAt, state.inserted.size(), Written(next, options.parens),
                 state);
}

}  // namespace zorbit
