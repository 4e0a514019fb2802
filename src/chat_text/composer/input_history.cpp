/*
 * Keeps the input box's recent texts newest first, skipping blank texts and texts already held in
 * any letter case.
 */
#include "chat_text/composer/input_history.h"

#include <algorithm>

#include "platform/text_search.h"

namespace zorbit {

void InputHistory::Add(const std::string& text) {
  if (markup::Trim(text).empty()) return;
  const std::string key = markup::LowerAscii(text);
  const bool held = std::any_of(entries_.begin(), entries_.end(), [&](const std::string& e) {
    return e.size() == text.size() && markup::LowerAscii(e) == key;
  });
  // A duplicate leaves the list as it is, so the earlier entry does not move to the top.
  if (held) return;
  entries_.insert(entries_.begin(), text);
  if (entries_.size() > kMaxEntries) entries_.pop_back();
}

}  // namespace zorbit
