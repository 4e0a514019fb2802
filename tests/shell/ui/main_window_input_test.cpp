// The input box of the running main window on the offscreen platform: every
// key press is reported (it resumes a paused display), and the dictionary
// box "ABC" of the voice bar loads and releases the spelling dictionary.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QWindow>

#include <string>
#include <vector>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "started_shell.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

// Records the status bar's text each time it is painted.
class PaintedTexts : public QObject {
 public:
  // Installs itself as the label's event filter on construction, so every later paint of that
  // label is recorded in order.
  explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == label_ && event->type() == QEvent::Paint) texts.push_back(label_->text().toStdString());
    // Returning false lets every event, paints included, reach the label as usual.
    return false;
  }
  bool Painted(const std::string& text) const {
    for (const auto& t : texts)
      if (t == text) return true;
    return false;
  }
  std::vector<std::string> texts;

 private:
  QLabel* label_;
};

class MainWindowInputTest : public testing::StartedShellTest {
 protected:
  void SetUp() override {
    StartShell();
    ASSERT_NE(form().Richedit2, nullptr);
  }
  InputRichEdit& box() { return *form().Richedit2; }
  // sendEvent delivers the press to the input box synchronously, so any keyPressed handler has
  // already run when Press returns.
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(&box(), &press);
  }
  // Panel10 is the label the dictionary box reports into, checked after each click.
  std::string Status() { return form().Panel10->text().toStdString(); }
};

TEST_F(MainWindowInputTest, EveryKeyPressInTheInputBoxIsReported) {
  int reported = 0;
  QObject::connect(&box(), &InputRichEdit::keyPressed, [&] { ++reported; });
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
  } keys[] = {
      {Qt::Key_A, Qt::NoModifier, QStringLiteral("a")},
      {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")},
      {Qt::Key_Backspace, Qt::NoModifier, {}},
      {Qt::Key_Right, Qt::NoModifier, {}},                       // ID completion
      {Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r")},  // a line break
      {Qt::Key_Escape, Qt::NoModifier, {}},
      {Qt::Key_C, Qt::ControlModifier, {}},
      {Qt::Key_F3, Qt::NoModifier, {}},
  };
  // Eight key presses must give eight reports. After each press the count goes up by exactly one,
  // including keys the box acts on itself, such as Shift+Return and Ctrl+C.
  int expected = 0;
  for (const auto& k : keys) {
    Press(k.key, k.mods, k.text);
    EXPECT_EQ(reported, ++expected) << k.key;
  }
}

TEST_F(MainWindowInputTest, AKeyTheBoxSwallowsIsReportedToo) {
  // With an effect on and a long text, typing stops; the press still
  // counts as the user being at the keyboard.
  int reported = 0;
  QObject::connect(&box(), &InputRichEdit::keyPressed, [&] { ++reported; });
  // With FAltBox checked, text one character over kEffectInputLimit makes the box refuse the typed
  // 'b'. The unchanged text proves the key was swallowed.
  form().FAltBox->setChecked(true);
  box().setPlainText(QString(InputRichEdit::kEffectInputLimit + 1, QLatin1Char('x')));
  const QString before = box().toPlainText();
  Press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  EXPECT_EQ(box().toPlainText(), before);
  EXPECT_EQ(reported, 1);
}

TEST_F(MainWindowInputTest, TheDictionaryBoxIsUsableOnTheVoiceBar) {
  EXPECT_TRUE(form().VoiceBar->isEnabled());
  EXPECT_TRUE(form().SpellBox->isEnabled());
  EXPECT_EQ(form().SpellBox->text(), QStringLiteral("ABC"));
  // Zoom waits for its subsystem.
  EXPECT_FALSE(form().ZoomInAction->isEnabled());
  EXPECT_FALSE(form().ZoomOutAction->isEnabled());
}

TEST_F(MainWindowInputTest, TheDictionaryBoxLoadsAndReleasesTheWordList) {
  testing::WriteFile(dir_.File("dictionary.txt"), "hello\nworld\nroom\n");
  // Paint events arrive only for an exposed window, so PaintedTexts could not see anything before
  // this point.
  ASSERT_TRUE(WaitFor([&] { return form().windowHandle() && form().windowHandle()->isExposed(); }));
  PaintedTexts painted(form().Panel10);
  form().SpellBox->click();
  // The loading text is painted during the click but already replaced when the click returns. Only
  // the recorded paints still hold it.
  EXPECT_TRUE(painted.Painted("Loading In Dictionary Please Wait.."));
  // Three lines in the file give the count 3.
  EXPECT_EQ(Status(), "Dictionary Loaded! 3 Lines");
  EXPECT_TRUE(box().Dictionary().IsLoaded());
  EXPECT_TRUE(form().SpellBox->isChecked());
  // "World" is found although the file holds "world", so the lookup ignores case.
  EXPECT_TRUE(box().Dictionary().Contains("World"));

  // A second click unloads the list and reports the release.
  form().SpellBox->click();
  EXPECT_EQ(Status(), "Dictionary Released And Stopped");
  EXPECT_FALSE(box().Dictionary().IsLoaded());
}

TEST_F(MainWindowInputTest, WithoutAWordListTheBoxSaysWhereItLookedAndStaysOff) {
  // The block count taken before the click shows that the failed load adds at least one line to
  // the chat display.
  const int lines_before = form().Richedit1->document()->blockCount();
  form().SpellBox->click();
  // The status names the full path of dictionary.txt inside the temporary application directory.
  EXPECT_EQ(Status(), "Unable to locate " + dir_.File("dictionary.txt"));
  EXPECT_GT(form().Richedit1->document()->blockCount(), lines_before);
  EXPECT_FALSE(box().Dictionary().IsLoaded());
  EXPECT_FALSE(form().SpellBox->isChecked());
}

TEST_F(MainWindowInputTest, ShutdownReleasesTheDictionary) {
  testing::WriteFile(dir_.File("dictionary.txt"), "hello\n");
  form().SpellBox->click();
  ASSERT_TRUE(box().Dictionary().IsLoaded());
  // Closing the window unchecks the box and unloads the dictionary.
  form().close();
  EXPECT_FALSE(form().SpellBox->isChecked());
  EXPECT_FALSE(box().Dictionary().IsLoaded());
}

}  // namespace
}  // namespace zorbit
