#pragma once

// What a mouse press in the chat display means: the word under the
// pointer, a user's ID for the user menu (right button), a web address for
// the "Url Selector" or a picture download (left button).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// The characters around position `index` of the text up to the nearest
// blanks (spaces and line breaks), trimmed.
std::string WordAt(std::string_view text, std::size_t index);

// The ID a right-clicked word names: cut at its first "*", then at its
// first "*:", then at its first ":", and a final "," or "." removed.
std::string ClickedUserId(std::string_view word);

// The first item of the user menu.
std::string UserMenuTitle(std::string_view id, bool inRoom);

struct RightClick {
  bool userMenu = false;  // false: the display's general menu
  std::string id;
  bool inRoom = false;
};

// The user menu opens for an ID that is in the room, in the room's ignored
// list or among the recent leavers.
RightClick DecideRightClick(std::string_view word,
                            const std::function<bool(const std::string&)>& inRoom,
                            const std::function<bool(const std::string&)>& knownElsewhere);

struct LeftClick {
  enum class Kind { None, UrlSelector, DownloadImage } kind = Kind::None;
  std::string url;
  std::string status;  // status-bar text for a picture download
};

// A web address in the word (replaced by the first entry of the URL list
// that holds the word) opens the "Url Selector"; with "View pics in zorbit"
// on, a ".bmp" or ".jpg" address is downloaded instead.
LeftClick DecideLeftClick(std::string_view word, const std::vector<std::string>& urlList,
                          bool viewPicsInZorbit);

}  // namespace zorbit
