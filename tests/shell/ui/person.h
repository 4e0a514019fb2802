#pragma once
// A person at the running client: every road a road test takes starts where
// a person starts it, with the mouse and the keyboard on the real windows
// (offscreen). Menu-bar entries are clicked level by level, a pop-up opens
// from a real right click and its entry is clicked, buttons are clicked by
// caption, lines are typed into the input box and sent with Enter, and the
// message boxes, prompts and dialogs that open on the way are answered by
// their buttons' captions. A disabled or hidden entry is never chosen: the
// step fails and says so, as the person would find it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "presence/ui/user_list_box.h"
#include "presence/ui/user_list_panel.h"
#include "shell/ui/tform1.h"
#include "support/event_wait.h"

namespace zorbit::testing {

// A caption as shown, without the "&" of its keyboard shortcut.
inline QString CaptionText(const QString& caption) {
  QString out = caption;
  out.remove(QLatin1Char('&'));
  return out;
}

// One entry of a menu as the person sees it.
struct SeenEntry {
  QString caption;
  bool enabled = false;
  bool checked = false;
};

class Person {
 public:
  explicit Person(TForm1& form) : form_(form) {
    answerer_.setInterval(5);
    QObject::connect(&answerer_, &QTimer::timeout, [this] { AnswerModal(); });
  }

  // The next modal window that opens (a message box, a prompt, a file
  // dialog, a modal window of the program) is answered: `text` goes into
  // its text field when given, then the button captioned `button` is
  // clicked. Answers are used in the order they were queued.
  void WillAnswer(const QString& button, const std::optional<QString>& text = std::nullopt) {
    answers_.push_back({button, text});
    answerer_.start();
  }
  bool Answered() const { return answers_.empty(); }
  // The windows answered so far: caption and question (a message box's
  // text, a prompt's label).
  struct Question {
    std::string caption;
    std::string text;
  };
  const std::vector<Question>& Questions() const { return questions_; }
  // The open modal windows and their buttons ("-" marks a disabled one),
  // for a failure message.
  static std::string ModalState() {
    std::string out;
    for (QWidget* w : ModalWindows()) {
      out += std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\":";
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible()) out += " [" + CaptionText(b->text()).toStdString() + (b->isEnabled() ? "]" : "-]");
      out += "\n";
    }
    return out.empty() ? "no modal window" : out;
  }

  // The main window's menu bar (inside its top widget).
  QMenuBar* MenuBar() const {
    if (auto* bar = qobject_cast<QMenuBar*>(form_.menuWidget())) return bar;
    return form_.menuWidget() ? form_.menuWidget()->findChild<QMenuBar*>() : nullptr;
  }

  // Chooses a menu-bar entry by its caption path ("Toys/Debug Options/
  // View Y!Packets"; "Updates" for the entry on the bar itself): each level
  // is clicked as a mouse does.
  ::testing::AssertionResult ChooseMenu(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'));
    QMenuBar* bar = MenuBar();
    QAction* top = Find(bar->actions(), parts.front());
    if (!top) return ::testing::AssertionFailure() << "no menu " << parts.front().toStdString();
    if (!top->isVisible() || !top->isEnabled())
      return ::testing::AssertionFailure() << parts.front().toStdString() << " is hidden or disabled";
    if (!top->menu()) {
      if (parts.size() != 1) return ::testing::AssertionFailure() << parts.front().toStdString() << " has no menu";
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
      return ::testing::AssertionSuccess();
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    if (!WaitFor([&] { return menu->isVisible(); }))
      return ::testing::AssertionFailure() << "the menu " << parts.front().toStdString() << " did not open";
    return ClickThrough(menu, parts.mid(1), path);
  }

  // The entries of a menu-bar menu ("Toys/Fun stuff") as shown, opened by
  // clicking; the menus are closed again.
  std::vector<SeenEntry> MenuEntries(const QString& path) {
    std::vector<SeenEntry> out;
    const QStringList parts = path.split(QLatin1Char('/'));
    QMenuBar* bar = MenuBar();
    QAction* top = Find(bar->actions(), parts.front());
    if (!top || !top->menu()) return out;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    if (!WaitFor([&] { return menu->isVisible(); })) return out;
    for (qsizetype i = 1; i < parts.size() && menu; ++i) {
      QAction* sub = Find(menu->actions(), parts[i]);
      if (!sub || !sub->menu()) {
        menu = nullptr;
        break;
      }
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(sub).center());
      QMenu* next = sub->menu();
      if (!WaitFor([&] { return next->isVisible(); })) menu = nullptr;
      else menu = next;
    }
    if (menu) out = Seen(*menu);
    CloseMenus();
    return out;
  }

  // Right-clicks `name` in the room's user list and chooses `caption` from
  // the pop-up that opens.
  ::testing::AssertionResult ChooseFromUserList(const QString& name, const QString& caption) {
    return ChooseFromPopup(caption, [&] { RightClickUser(name); });
  }
  // The entries of the user list's pop-up for `name`; it closes unchosen.
  std::vector<SeenEntry> UserListPopup(const QString& name) {
    return PopupEntries([&] { RightClickUser(name); });
  }

  // Right-clicks the row showing `text` in a list or tree of another window
  // (a friends list, a room list) and chooses `caption` from its pop-up.
  static ::testing::AssertionResult ChooseFromList(QAbstractItemView& view, const QString& text,
                                                   const QString& caption) {
    return ChooseFromPopup(caption, [&] { RightClickRow(view, RowShowing(view, text)); });
  }
  static std::vector<SeenEntry> ListPopup(QAbstractItemView& view, const QString& text) {
    return PopupEntries([&] { RightClickRow(view, RowShowing(view, text)); });
  }

  // Double-clicks the row showing `text` in a list or tree.
  static ::testing::AssertionResult DoubleClickRow(QAbstractItemView& view, const QString& text) {
    const QModelIndex index = RowShowing(view, text);
    if (!index.isValid()) return ::testing::AssertionFailure() << "no row " << text.toStdString();
    view.scrollTo(index);
    const QPoint p = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, p);
    return ::testing::AssertionSuccess();
  }
  // Opens a choice box with a click and clicks its item `text`.
  static ::testing::AssertionResult ChooseInBox(QComboBox& box, const QString& text) {
    const int row = box.findText(text, Qt::MatchExactly);
    if (row < 0) return ::testing::AssertionFailure() << "no item " << text.toStdString();
    if (!box.isVisible() || !box.isEnabled()) return ::testing::AssertionFailure() << "the box is hidden or disabled";
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    QAbstractItemView* view = box.view();
    if (!WaitFor([&] { return view->isVisible(); })) return ::testing::AssertionFailure() << "the box did not open";
    const QModelIndex index = view->model()->index(row, box.modelColumn());
    // The mouse travels from the box to the item (the pop-up ignores a
    // release before the mouse has moved away from where it opened), and
    // the list is scrolled to the item.
    QTest::mouseMove(view->viewport(), view->viewport()->rect().center());
    view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    const QPoint p = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), p);
    if (view->currentIndex() != index) return ::testing::AssertionFailure() << "the mouse is not on " << text.toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
    if (!WaitFor([&] { return !view->isVisible(); })) return ::testing::AssertionFailure() << "the box stayed open";
    return ::testing::AssertionSuccess();
  }
  // Types `text` into a field (a line edit, an editable combo box) in
  // place of what it held.
  static void TypeInto(QWidget& field, const QString& text) {
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, text);
  }

  // Right-clicks the last occurrence of `word` in the chat display and
  // chooses `caption` from the pop-up that opens.
  ::testing::AssertionResult ChooseFromDisplay(const QString& word, const QString& caption) {
    return ChooseFromPopup(caption, [&] { PressInDisplay(word, Qt::RightButton); });
  }
  std::vector<SeenEntry> DisplayPopup(const QString& word) {
    return PopupEntries([&] { PressInDisplay(word, Qt::RightButton); });
  }
  // Left-clicks the last occurrence of `word` in the chat display.
  void ClickInDisplay(const QString& word) { PressInDisplay(word, Qt::LeftButton); }
  // Clicks the middle of the last occurrence of `word` in a text view (a
  // PM window's display, the chat display).
  static void ClickWord(QTextEdit& edit, const QString& word, Qt::MouseButton button = Qt::LeftButton) {
    const int at = static_cast<int>(edit.document()->toPlainText().lastIndexOf(word));
    ASSERT_GE(at, 0) << word.toStdString() << " is not in the text";
    QTextCursor c(edit.document());
    c.setPosition(at + static_cast<int>(word.size()) / 2);
    edit.setTextCursor(c);
    edit.ensureCursorVisible();
    const QPoint p = edit.cursorRect(c).center();
    QTest::mousePress(edit.viewport(), button, Qt::NoModifier, p);
    QTest::mouseRelease(edit.viewport(), button, Qt::NoModifier, p);
  }

  // Types `line` into the input box and presses Enter.
  void Type(const QString& line) {
    InputRichEdit* input = form_.Richedit2;
    input->setFocus();
    QTest::keyClicks(input, line);
    QTest::keyClick(input, Qt::Key_Return);
  }
  // Presses a key on the main window (or on `target`), whose window is
  // made the active one first, as it is under a person's hands; the
  // window's shortcuts see the key.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* target = nullptr) {
    QWidget* w = target ? target : static_cast<QWidget*>(&form_);
    w->window()->activateWindow();
    WaitFor([&] { return w->window()->isActiveWindow(); }, 2000);
    QTest::keyClick(w, key, modifiers);
  }

  // Clicks the button captioned `caption` in `window` (a push button, tool
  // button, check box or radio button).
  static ::testing::AssertionResult Click(QWidget& window, const QString& caption) {
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
      if (CaptionText(b->text()) != caption) continue;
      // A tool bar too narrow for its buttons keeps the last ones behind
      // its extension arrow, which the person clicks first.
      auto* bar = qobject_cast<QToolBar*>(b->parentWidget());
      auto* more = bar ? bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")) : nullptr;
      if (!b->isVisible() && more && more->isVisible()) {
        QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
        WaitFor([&] { return b->isVisible(); }, 2000);
      }
      if (!b->isVisible() || !b->isEnabled())
        return ::testing::AssertionFailure() << caption.toStdString() << " is hidden or disabled";
      // A check box or radio button takes a click on its box or its text
      // only, not on the empty rest of a wide row.
      const bool box = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
      const QPoint at = box ? QPoint(std::min(8, b->width() / 2), b->height() / 2) : b->rect().center();
      QTest::mouseClick(b, Qt::LeftButton, {}, at);
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no button " << caption.toStdString();
  }

 private:
  struct Answer {
    QString button;
    std::optional<QString> text;
  };

  static QAction* Find(const QList<QAction*>& actions, const QString& caption) {
    for (QAction* a : actions)
      if (!a->isSeparator() && CaptionText(a->text()) == caption) return a;
    return nullptr;
  }
  static std::vector<SeenEntry> Seen(const QMenu& menu) {
    std::vector<SeenEntry> out;
    for (QAction* a : menu.actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      out.push_back({CaptionText(a->text()), a->isEnabled(), a->isChecked()});
    }
    return out;
  }
  static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  // The entry of `actions` named by rest[i], or by rest[i] and the parts
  // after it joined with "/" (a caption such as "Away/IM/PM/Greet/Other
  // Settings"); `i` moves to the last part used.
  static QAction* FindAt(const QList<QAction*>& actions, const QStringList& rest, qsizetype& i) {
    for (qsizetype last = rest.size() - 1; last >= i; --last) {
      if (QAction* a = Find(actions, rest.mid(i, last - i + 1).join(QLatin1Char('/')))) {
        i = last;
        return a;
      }
    }
    return nullptr;
  }

  // Clicks down the sub-menus of `menu` named by `rest` and then the entry.
  ::testing::AssertionResult ClickThrough(QMenu* menu, const QStringList& rest, const QString& path) {
    for (qsizetype i = 0; i < rest.size(); ++i) {
      QAction* a = FindAt(menu->actions(), rest, i);
      if (!a) {
        CloseMenus();
        return ::testing::AssertionFailure() << "no entry " << rest[i].toStdString() << " in " << path.toStdString();
      }
      if (!a->isVisible() || !a->isEnabled()) {
        CloseMenus();
        return ::testing::AssertionFailure() << path.toStdString() << ": " << rest[i].toStdString()
                                             << (a->isVisible() ? " is disabled" : " is hidden");
      }
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      if (i + 1 == rest.size()) break;
      QMenu* next = a->menu();
      if (!next || !WaitFor([&] { return next->isVisible(); })) {
        CloseMenus();
        return ::testing::AssertionFailure() << rest[i].toStdString() << " opened no menu";
      }
      menu = next;
    }
    return ::testing::AssertionSuccess();
  }

  // Runs `open` (a right click) and then `inside` on the pop-up that opens.
  // The pop-up runs its own event loop, so `inside` runs from a timer in it;
  // `inside` chooses an entry or closes the menu. False: no pop-up opened.
  static bool WithPopup(const std::function<void()>& open, const std::function<void(QMenu&)>& inside) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible()) return;
      poll.stop();
      opened = true;
      inside(*menu);
    });
    poll.start();
    open();
    WaitFor([&] { return opened; }, 5000);
    poll.stop();
    CloseMenus();
    return opened;
  }

  // Clicks `caption` in the pop-up `open` brings.
  static ::testing::AssertionResult ChooseFromPopup(const QString& caption, const std::function<void()>& open) {
    QString problem;
    const bool opened = WithPopup(open, [&](QMenu& menu) {
      QAction* a = Find(menu.actions(), caption);
      if (!a) problem = QStringLiteral("no entry ") + caption;
      else if (!a->isVisible() || !a->isEnabled()) problem = caption + QStringLiteral(" is disabled");
      if (problem.isEmpty()) QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
      else menu.close();
    });
    if (!opened) return ::testing::AssertionFailure() << "no pop-up opened";
    if (!problem.isEmpty()) return ::testing::AssertionFailure() << problem.toStdString();
    return ::testing::AssertionSuccess();
  }

  // The entries of the pop-up `open` brings; it closes unchosen.
  static std::vector<SeenEntry> PopupEntries(const std::function<void()>& open) {
    std::vector<SeenEntry> out;
    WithPopup(open, [&](QMenu& menu) {
      out = Seen(menu);
      menu.close();
    });
    return out;
  }

  // A right click on `name` in the main user list.
  void RightClickUser(const QString& name) {
    UserListBox& list = form_.UserListPanel->ListBox1();
    const int row = list.model().RowOf(name.toStdString());
    ASSERT_GE(row, 0) << name.toStdString() << " is not in the user list";
    RightClickRow(list, list.model().index(row));
  }
  // The first row of `view` (searched through a tree's branches) showing
  // exactly `text`.
  static QModelIndex RowShowing(const QAbstractItemView& view, const QString& text) {
    QAbstractItemModel* model = view.model();
    if (!model || model->rowCount() == 0) return {};
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
  }
  // A right click on a row: the press selects it, the release brings the
  // context menu (sent as the window system sends it when the press did not
  // already bring one).
  static void RightClickRow(QAbstractItemView& view, const QModelIndex& index) {
    ASSERT_TRUE(index.isValid()) << "no such row in " << view.objectName().toStdString();
    view.scrollTo(index);
    const QPoint p = view.visualRect(index).center();
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, p);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, p);
    if (!QApplication::activePopupWidget()) {
      QContextMenuEvent menu_event(QContextMenuEvent::Mouse, p, view.viewport()->mapToGlobal(p));
      QApplication::sendEvent(view.viewport(), &menu_event);
    }
  }

  void PressInDisplay(const QString& word, Qt::MouseButton button) { ClickWord(*form_.Richedit1, word, button); }

  // The open modal windows, the active one first.
  static std::vector<QWidget*> ModalWindows() {
    std::vector<QWidget*> out;
    if (QWidget* active = QApplication::activeModalWidget()) out.push_back(active);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowModality() != Qt::NonModal && (out.empty() || w != out.front())) out.push_back(w);
    return out;
  }

  void AnswerModal() {
    if (answers_.empty()) {
      answerer_.stop();
      return;
    }
    if (!QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    const Answer answer = answers_.front();
    // The first open modal window with a button of that caption.
    for (QWidget* modal : ModalWindows()) {
      if (!modal->isVisible()) continue;
      QAbstractButton* button = nullptr;
      for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
        if (CaptionText(b->text()) == answer.button && b->isVisible()) button = b;
      if (!button) continue;
      // The text first: a dialog may enable its button only once it has one.
      if (answer.text) {
        // A file dialog gets the name typed into its file name field.
        if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
          if (name->text() != *answer.text) name->setText(*answer.text);
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) input->setTextValue(*answer.text);
        else if (auto* line = modal->findChild<QLineEdit*>()) line->setText(*answer.text);
      }
      if (!button->isEnabled()) return;  // tried again on the next tick
      answers_.pop_front();
      QString question;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) question = box->text();
      else if (auto* input = qobject_cast<QInputDialog*>(modal)) question = input->labelText();
      questions_.push_back({modal->windowTitle().toStdString(), question.toStdString()});
      QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
      return;
    }
  }

  TForm1& form_;
  std::deque<Answer> answers_;
  std::vector<Question> questions_;
  QTimer answerer_;
};

}  // namespace zorbit::testing
