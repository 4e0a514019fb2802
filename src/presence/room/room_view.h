#pragma once
// The narrow port through which the room session writes to the screen. The
// main window implements it (forwarding the user-list calls to the user list
// panel); tests implement it with a recorder. Texts are code page 1252.
#include <string>

#include "chat_text/chat_style.h"
#include "platform/status_tone.h"

namespace zorbit {

// The two user lists: the main list and the second list (ignored users).
enum class UserListId { kMain, kIgnored };

class RoomView {
 public:
  virtual ~RoomView() = default;

  // --- chat display
  // Appends text at the end of the display in the given style.
  virtual void ChatWrite(const std::string& text, ChatStyle style) = 0;
  // Ends the current line.
  virtual void ChatNewLine() = 0;
  // One whole plain line (the display's current style, then a new line).
  virtual void ChatLine(const std::string& text) = 0;
  virtual void ChatScrollToEnd() = 0;

  // --- status bar, caption, dialogs
  virtual void SetStatusText(const std::string& text, StatusTone colour) = 0;
  // "Zorbit - " + OwnId + " You Are In: " + room.
  virtual void SetCaption(const std::string& caption) = 0;
  // A modal yes/no question (the knock offer).
  virtual bool AskYesNo(const std::string& question) = 0;
  // An information box that does not block.
  virtual void ShowMessage(const std::string& text) = 0;
  // A box of the "Exp Details" window: "Yahoo! ID", "ConfRoom", "Key",
  // "VCAUTH", "Cam", "RMSPACE".
  virtual void SetExpDetail(const std::string& box, const std::string& value) = 0;
  // The login dialog's room box.
  virtual void SetLoginRoomBox(const std::string& room) = 0;

  // --- user lists (ListBox1 main, ListBox2 ignored)
  virtual void UserListClear() = 0;
  virtual void UserListAdd(UserListId list, const std::string& name) = 0;
  virtual void UserListRemove(UserListId list, const std::string& name) = 0;
  // The menu button above the lists: "Users In Room: n" / "Users: n".
  virtual void UserListSetHeader(const std::string& text) = 0;
  // A user's record changed (colour, marks): redraw that item.
  virtual void UserListUpdateItem(const std::string& name) = 0;

  // --- "UserStats" window
  virtual void UserStatsClear() = 0;
  virtual void UserStatsRemove(const std::string& name) = 0;
};

}  // namespace zorbit
