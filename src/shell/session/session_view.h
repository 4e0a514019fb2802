#pragma once
// The narrow port through which the client session reaches the main window:
// the status bar, the caption, message boxes, sounds, the login dialog and
// cookie window, the user lists, the traffic counters. The chat display is
// reached through its own ChatDisplayPort. Every member has a do-nothing
// default so tests implement only what they look at. Texts are code page
// 1252; every call arrives on the user-interface thread.
#include <cstdint>
#include <string>

#include "protocol/connection/connection_view.h"
#include "presence/room/room_view.h"

namespace zorbit {

struct ComposerSettings;

class SessionView {
 public:
  virtual ~SessionView() = default;

  // --- status bar and caption
  virtual void SetStatusText(const std::string& /*text*/, bool /*alert*/) {}
  virtual void SetStatusBarColour(Rgb /*colour*/) {}
  virtual void FadeStatusBar(Rgb /*target*/, int /*steps*/) {}
  virtual void FadeStatusBarToScheme(int /*steps*/) {}
  virtual void SetCaption(const std::string& /*caption*/) {}
  virtual void StartTicker() {}
  virtual void StopTicker() {}

  // --- boxes, sounds, pages
  virtual void ShowMessage(const std::string& /*text*/) {}
  virtual bool AskYesNo(const std::string& /*question*/) { return false; }
  // A sound file relative to the program folder; only called when message
  // sounds are on.
  virtual void PlaySound(const std::string& /*file*/) {}
  virtual void OpenPage(const std::string& /*url*/) {}

  // --- login dialog and cookie window
  virtual void ShowLoginDialog() {}
  virtual void CloseLoginDialog() {}
  virtual void SetCookieStatus(const std::string& /*text*/) {}
  virtual void FillCookieWindow(const std::string& /*id*/, const std::string& /*password*/) {}
  virtual void SetCookieWindowCookie(const std::string& /*cookie*/) {}
  virtual void CloseCookieWindow() {}

  // --- state the shell keeps
  virtual void SetInRoom(bool /*in_room*/) {}
  virtual void CountSent(std::int64_t /*length*/) {}
  virtual void CountReceived(std::int64_t /*length*/) {}

  // --- user lists (ListBox1 main, ListBox2 ignored) and "UserStats"
  virtual void UserListClear() {}
  virtual void UserListAdd(UserListId /*list*/, const std::string& /*name*/) {}
  virtual void UserListRemove(UserListId /*list*/, const std::string& /*name*/) {}
  virtual void UserListSetHeader(const std::string& /*text*/) {}
  virtual void UserListUpdateItem(const std::string& /*name*/) {}
  virtual void UserStatsClear() {}
  virtual void UserStatsRemove(const std::string& /*name*/) {}

  // --- chat display and composer
  // The "Scroll" menu item's check mark.
  virtual void SetScrollChecked(bool /*checked*/) {}
  // The sent-lines counter panel.
  virtual void ShowSentLines(int /*count*/) {}
  virtual bool DisplayHasFocus() const { return false; }
  virtual void FocusInput() {}
  // The tool bar's state into the composer settings (every second).
  virtual void SyncComposer(ComposerSettings& /*settings*/) {}
};

}  // namespace zorbit
