/*
 * Sits on the chat edit as a child QObject, listens to its press and drag signals, and passes each
 * press to the display before acting on it. Right and left presses read the word under the click
 * from the document's plain text, and DecideRightClick or DecideLeftClick chooses the outcome. The
 * caller's hooks supply the room queries, the menu items, the picture download and the browser
 * opening.
 */
#include "chat_text/ui/chat_display_mouse.h"

#include <QCursor>
#include <QTextDocument>

#include "platform/cp1252.h"

namespace zorbit {

ChatDisplayMouse::ChatDisplayMouse(TMyRichEdit& edit, ChatDisplay& display, ChatMouseHooks hooks)
    : QObject(&edit), edit_(edit), display_(display), hooks_(std::move(hooks)) {
  connect(&edit_, &TMyRichEdit::MousePressed, this, &ChatDisplayMouse::OnPressed);
  connect(&edit_, &TMyRichEdit::MouseDragged, this, [this] { display_.OnDisplayMouseDrag(); });
}

RightClick ChatDisplayMouse::RightPress(int charIndex) {
  // Each press converts the whole document, and a negative index is clamped to 0.
  const std::string text = ToCp1252(edit_.document()->toPlainText());
  return DecideRightClick(WordAt(text, static_cast<std::size_t>(std::max(charIndex, 0))),
                          hooks_.inRoom, hooks_.knownElsewhere);
}

LeftClick ChatDisplayMouse::LeftPress(int charIndex) {
  const std::string text = ToCp1252(edit_.document()->toPlainText());
  // A missing hook counts as an empty URL list, and a missing picture hook as false.
  const std::vector<std::string> urls = hooks_.urlList ? hooks_.urlList() : std::vector<std::string>{};
  const bool viewPics = hooks_.viewPicsInZorbit && hooks_.viewPicsInZorbit();
  return DecideLeftClick(WordAt(text, static_cast<std::size_t>(std::max(charIndex, 0))), urls,
                         viewPics);
}

void ChatDisplayMouse::FillUserMenu(QMenu& menu, const RightClick& click) {
  menu.clear();
  // The title item is disabled so that it cannot be chosen.
  QAction* title = menu.addAction(FromCp1252(UserMenuTitle(click.id, click.inRoom)));
  title->setEnabled(false);
  menu.addSeparator();
  if (hooks_.fillUserMenu) hooks_.fillUserMenu(menu, click.id);
}

TUrlSelector* ChatDisplayMouse::UrlSelector() {
  if (!urlSelector_) {
    // Made once, on first use. With delete-on-close off, closing only hides it for reuse, and if
    // it is destroyed anyway the QPointer resets so the next call makes a new one.
    urlSelector_ = new TUrlSelector(edit_.window());
    urlSelector_->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(urlSelector_, &TUrlSelector::BrowserChosen, this,
            [this](TUrlSelector::Browser b, const QString& url) {
              if (hooks_.openUrl) hooks_.openUrl(b, url);
            });
  }
  return urlSelector_;
}

void ChatDisplayMouse::ShowUrlSelector(const std::string& url) {
  TUrlSelector* selector = UrlSelector();
  selector->SetUrl(FromCp1252(url));
  selector->show();
  selector->raise();
}

void ChatDisplayMouse::OnPressed(Qt::MouseButton button, int charIndex) {
  // Every press, whatever the button, goes to the display first.
  display_.OnDisplayMousePress();
  if (button == Qt::RightButton) {
    const RightClick click = RightPress(charIndex);
    QMenu menu(&edit_);
    if (click.userMenu) {
      FillUserMenu(menu, click);
    } else if (hooks_.fillGeneralMenu) {
      hooks_.fillGeneralMenu(menu);
    }
    // An empty menu is not shown; otherwise exec blocks until the menu closes.
    if (!menu.isEmpty()) menu.exec(QCursor::pos());
    return;
  }
  if (button != Qt::LeftButton) return;
  const LeftClick click = LeftPress(charIndex);
  switch (click.kind) {
    case LeftClick::Kind::None:
      break;
    case LeftClick::Kind::UrlSelector:
      ShowUrlSelector(click.url);
      break;
    case LeftClick::Kind::DownloadImage:
      // The status text is shown before the download starts.
      if (hooks_.status) hooks_.status(click.status);
      if (hooks_.downloadPicture) hooks_.downloadPicture(click.url);
      break;
  }
}

}  // namespace zorbit

#include "moc_chat_display_mouse.cpp"
