#pragma once

// Connects the mouse of the chat display (`Richedit1`) to the display
// logic: every press unchecks "Scroll", a drag pauses, the right button
// opens the user menu (first item "Action for user " + ID) or the general
// menu, the left button opens the "Url Selector" or starts a picture
// download. Room membership and the menus' other items come from the
// caller.

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/mouse_actions.h"
#include "chat_text/ui/url_selector.h"
#include "platform/richedit/tmy_rich_edit.h"

namespace zorbit {

struct ChatMouseHooks {
  std::function<bool(const std::string& id)> inRoom;          // the room list
  std::function<bool(const std::string& id)> knownElsewhere;  // ignored-in-room, RecentLeavers
  std::function<std::vector<std::string>()> urlList;          // the composer's URL list
  std::function<bool()> viewPicsInZorbit;                     // menu "View pics in zorbit"
  // Fills the user menu below its first item (the room session's actions).
  std::function<void(QMenu& menu, const std::string& id)> fillUserMenu;
  // Fills the display's general menu.
  std::function<void(QMenu& menu)> fillGeneralMenu;
  // Downloads a picture into "Cache" (the profile-picture fetcher).
  std::function<void(const std::string& url)> downloadPicture;
  std::function<void(const std::string& text)> status;
  // A browser button of the "Url Selector".
  std::function<void(TUrlSelector::Browser, const QString& url)> openUrl;
};

class ChatDisplayMouse : public QObject {
  Q_OBJECT
 public:
  ChatDisplayMouse(TMyRichEdit& edit, ChatDisplay& display, ChatMouseHooks hooks);

  // Builds the user menu (also used by tests): the title item, then the
  // caller's items.
  void FillUserMenu(QMenu& menu, const RightClick& click);
  // The "Url Selector" window (made once, then raised again).
  TUrlSelector* UrlSelector();
  // Shows the selector with `url` (a clicked web address, here or in a PM
  // window).
  void ShowUrlSelector(const std::string& url);

  // What a press at a character position does, without showing a menu
  // (returned for the caller, or for a test).
  RightClick RightPress(int charIndex);
  LeftClick LeftPress(int charIndex);

 private:
  void OnPressed(Qt::MouseButton button, int charIndex);

  TMyRichEdit& edit_;
  ChatDisplay& display_;
  ChatMouseHooks hooks_;
  QPointer<TUrlSelector> urlSelector_;
};

}  // namespace zorbit
