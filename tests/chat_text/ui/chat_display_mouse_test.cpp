// Mouse presses on the chat display (real mouse events on the offscreen
// control): the right button opens the user menu titled after the clicked
// ID or the general menu, the left button opens the "Url Selector" with the
// address or starts a picture download.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <set>
#include <string>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "chat_text/recording_speaker.h"
#include "chat_text/ui/chat_display_mouse.h"
#include "chat_text/ui/rich_edit_chat_port.h"

namespace zorbit {
namespace {

struct MouseFixture {
  TMyRichEdit edit;
  RichEditChatPort port{edit};
  ChatDisplay display{port, ChatDisplayOptions{}, ChatDisplayHooks{}};
  std::set<std::string> room = {"bob"}, elsewhere = {"gone"};
  std::vector<std::string> userMenus, statuses, downloads;
  std::vector<std::pair<TUrlSelector::Browser, QString>> opened;
  bool viewPics = false;
  ChatDisplayMouse mouse{edit, display, Hooks()};

  ChatMouseHooks Hooks() {
    ChatMouseHooks h;
    h.inRoom = [this](const std::string& id) { return room.count(id) > 0; };
    h.knownElsewhere = [this](const std::string& id) { return elsewhere.count(id) > 0; };
    h.urlList = [] { return std::vector<std::string>{"http://www.example.com/page?id=7"}; };
    h.viewPicsInZorbit = [this] { return viewPics; };
    h.fillUserMenu = [this](QMenu& menu, const std::string& id) {
      userMenus.push_back(id);
      menu.addAction(QStringLiteral("Ignore User"));
    };
    h.fillGeneralMenu = [](QMenu& menu) { menu.addAction(QStringLiteral("Copy")); };
    h.downloadPicture = [this](const std::string& url) { downloads.push_back(url); };
    h.status = [this](const std::string& s) { statuses.push_back(s); };
    h.openUrl = [this](TUrlSelector::Browser b, const QString& url) { opened.emplace_back(b, url); };
    return h;
  }

  MouseFixture() {
    testing::RecordingSpeaker record;
    auto show = [&](const char* id, const char* client, const char* text) {
      ChatSpeaker s;
      s.id = id;
      s.chatClient = client;
      display.ShowRoomLine(s, DecodeChatLine(text, DecodeOptions{}, record), false);
    };
    show("bob", "Zorbit", "look at www.example.com/page now");
    show("gone", "", "see www.pics.net/cat.jpg bye");
    edit.resize(600, 300);
    edit.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
  }

  // Presses `button` on the middle of the first occurrence of `word`.
  void Press(const QString& word, Qt::MouseButton button) {
    const int at = edit.document()->toPlainText().indexOf(word);
    ASSERT_GE(at, 0) << word.toStdString();
    QTextCursor c(edit.document());
    c.setPosition(at + word.size() / 2);
    QTest::mousePress(edit.viewport(), button, Qt::NoModifier, edit.cursorRect(c).center());
    QTest::mouseRelease(edit.viewport(), button, Qt::NoModifier, edit.cursorRect(c).center());
  }

  // Right-presses the word and returns the texts of the menu that opens
  // (closed again at once).
  QStringList MenuFor(const QString& word) {
    QStringList items;
    QTimer::singleShot(0, [&items] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions()) {
          if (!a->isSeparator()) items << a->text();
        }
        menu->close();
      }
    });
    Press(word, Qt::RightButton);
    return items;
  }
};

TEST(ChatDisplayMouse, RightPressOpensTheUserMenuOrTheGeneralMenu) {
  MouseFixture f;
  EXPECT_EQ(f.MenuFor(QStringLiteral("bob*:")),
            (QStringList{QStringLiteral("Action for user bob"), QStringLiteral("Ignore User")}));
  EXPECT_EQ(f.MenuFor(QStringLiteral("gone:")).value(0),
            QStringLiteral("Action for user gone (Not in Room)"));
  EXPECT_EQ(f.userMenus, (std::vector<std::string>{"bob", "gone"}));
  // A word that names nobody known gets the display's general menu.
  EXPECT_EQ(f.MenuFor(QStringLiteral("look")), QStringList{QStringLiteral("Copy")});
  // Any press in the display unchecks "Scroll".
  EXPECT_FALSE(f.display.ScrollChecked());
}

TEST(ChatDisplayMouse, LeftPressOnAnAddressOpensTheUrlSelector) {
  MouseFixture f;
  f.Press(QStringLiteral("look"), Qt::LeftButton);
  EXPECT_FALSE(f.mouse.UrlSelector()->isVisible());

  // The URL list's entry holding the clicked word replaces it.
  f.Press(QStringLiteral("www.example.com/page"), Qt::LeftButton);
  TUrlSelector* selector = f.mouse.UrlSelector();
  ASSERT_TRUE(selector->isVisible());
  EXPECT_EQ(selector->windowTitle(), QStringLiteral("Url Selector"));
  EXPECT_EQ(selector->Url(), QStringLiteral("http://www.example.com/page?id=7"));
  QStringList buttons;
  for (QPushButton* b : selector->findChildren<QPushButton*>()) buttons << b->text();
  EXPECT_EQ(buttons, (QStringList{"Default Browser", "InterNet Explorer", "Netscape", "Opera",
                                  "Close"}));

  // A browser button hands the address on and closes the window.
  selector->findChildren<QPushButton*>().at(2)->click();
  ASSERT_EQ(f.opened.size(), 1u);
  EXPECT_EQ(f.opened[0].first, TUrlSelector::Browser::Netscape);
  EXPECT_EQ(f.opened[0].second, QStringLiteral("http://www.example.com/page?id=7"));
  EXPECT_FALSE(selector->isVisible());

  // A picture address also goes to the selector while "View pics in
  // zorbit" is off, with the address as clicked.
  f.Press(QStringLiteral("www.pics.net/cat.jpg"), Qt::LeftButton);
  EXPECT_TRUE(selector->isVisible());
  EXPECT_EQ(selector->Url(), QStringLiteral("www.pics.net/cat.jpg"));
  EXPECT_TRUE(f.downloads.empty());
}

TEST(ChatDisplayMouse, PictureAddressesAreDownloadedWhenViewPicsIsOn) {
  MouseFixture f;
  f.viewPics = true;
  f.Press(QStringLiteral("www.pics.net/cat.jpg"), Qt::LeftButton);
  EXPECT_EQ(f.downloads, (std::vector<std::string>{"www.pics.net/cat.jpg"}));
  EXPECT_EQ(f.statuses,
            (std::vector<std::string>{"Attempting to download image: www.pics.net/cat.jpg"}));
  EXPECT_FALSE(f.mouse.UrlSelector()->isVisible());
}

TEST(ChatDisplayMouse, DraggingPausesTheDisplay) {
  MouseFixture f;
  const QPoint p = f.edit.viewport()->rect().center();
  QTest::mousePress(f.edit.viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(5, 0)),
                   QPointF(f.edit.viewport()->mapToGlobal(p + QPoint(5, 0))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.edit.viewport(), &move);
  QTest::mouseRelease(f.edit.viewport(), Qt::LeftButton, Qt::NoModifier, p);
  EXPECT_TRUE(f.display.Paused());
}

}  // namespace
}  // namespace zorbit
