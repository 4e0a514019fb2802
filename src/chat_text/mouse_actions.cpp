/*
 * Turns a press in the chat text into an action. WordAt picks the word under the pointer, and
 * ClickedUserId reduces that word to a user ID for the right button. DecideRightClick and
 * DecideLeftClick then choose between the user menu, the general menu, the URL selector and an
 * image download. The callers supply the room and URL lookups, so these functions keep no state.
 */
#include "chat_text/mouse_actions.h"

#include "chat_text/text_helpers.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::string_view CutAt(std::string_view text, std::string_view separator) {
  const std::size_t at = text.find(separator);
  return at == std::string_view::npos ? text : text.substr(0, at);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         markup::StartsWith(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

std::string WordAt(std::string_view text, std::size_t index) {
  if (text.empty()) return {};
  // An index past the end is pulled back to the end, so a press after the last character still
  // finds the final word.
  if (index > text.size()) index = text.size();
  // When the index sits on a blank, the backward walk still collects the word before it: "hi
  // there" at index 2 gives "hi".
  std::size_t start = index;
  while (start > 0 && !IsBlank(text[start - 1])) --start;
  std::size_t end = index;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return std::string(markup::Trim(text.substr(start, end - start)));
}

std::string ClickedUserId(std::string_view word) {
  // Examples: "bob*:hi" gives "bob", "alice:" gives "alice" and "carl," gives "carl".
  std::string_view id = CutAt(word, "*");
  id = CutAt(id, "*:");
  id = CutAt(id, ":");
  if (!id.empty() && (id.back() == ',' || id.back() == '.')) id.remove_suffix(1);
  return std::string(id);
}

std::string UserMenuTitle(std::string_view id, bool inRoom) {
  std::string title = "Action for user " + std::string(id);
  if (!inRoom) title += " (Not in Room)";
  return title;
}

RightClick DecideRightClick(std::string_view word,
                            const std::function<bool(const std::string&)>& inRoom,
                            const std::function<bool(const std::string&)>& knownElsewhere) {
  RightClick click;
  const std::string id = ClickedUserId(word);
  if (id.empty()) return click;
  // A null lookup counts as a no, so the ID is then neither in the room nor known elsewhere.
  click.inRoom = inRoom && inRoom(id);
  if (click.inRoom || (knownElsewhere && knownElsewhere(id))) {
    click.userMenu = true;
    click.id = id;
  }
  return click;
}

LeftClick DecideLeftClick(std::string_view word, const std::vector<std::string>& urlList,
                          bool viewPicsInZorbit) {
  LeftClick click;
  // A word without a web address gives Kind::None and an empty URL.
  if (word.empty() || FindWebAddress(word, false).empty()) return click;
  click.url = std::string(word);
  for (const std::string& entry : urlList) {
    // The first list entry that contains the word replaces it, so a word that is only part of a
    // listed address opens the whole entry.
    if (markup::Contains(entry, word)) {
      click.url = entry;
      break;
    }
  }
  // The extension is read from the final URL, so a matching list entry decides whether the address
  // counts as a picture. The last bytes are compared through markup::StartsWith.
  const bool picture = EndsWithNoCase(click.url, ".bmp") || EndsWithNoCase(click.url, ".jpg");
  if (viewPicsInZorbit && picture) {
    click.kind = LeftClick::Kind::DownloadImage;
    click.status = "Attempting to download image: " + click.url;
  } else {
    click.kind = LeftClick::Kind::UrlSelector;
  }
  return click;
}

}  // namespace zorbit
