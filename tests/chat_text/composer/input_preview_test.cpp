// The live effect preview of the input box: while the effects toggle is on,
// the timer paints the typed text in the colours the chat display gives it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/rtf_builder.h"
#include "input_box_rig.h"

namespace zorbit {
namespace {

// Runs a real input box with the toolbar colour 10,20,30 and a red-to-blue fade list, so any
// painted colour differs from the toolbar's.
class InputPreviewTest : public testing::InputBoxRig {
 protected:
  InputPreviewTest() : InputBoxRig(Toolbar()) {}
  static ComposerSettings Toolbar() {
    ComposerSettings s;
    s.textColour = {10, 20, 30};
    s.fadeColours = {"FF0000", "0000FF"};
    return s;
  }
  // SyncEffectPreview is called after the flag changes so the box starts or stops its timer at
  // once.
  void ToggleEffects(bool on) {
    settings.effectsOn = on;
    box->SyncEffectPreview();
  }

  // The colour the character at `pos` is painted in: the preview's overlay
  // where it has one, else the character's own colour.
  Rgb ShownColour(int pos) const {
    const QTextBlock block = box->document()->findBlock(pos);
    const int offset = pos - block.position();
    QColor colour;
    // Scans the block layout's format ranges. When several cover the offset, the last one wins.
    for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
      if (offset >= r.start && offset < r.start + r.length) colour = r.format.foreground().color();
    }
    if (!colour.isValid()) {
      // A cursor's char format is that of the character before it, so pos + 1 gives the character
      // at pos.
      QTextCursor c(box->document());
      c.setPosition(pos + 1);
      colour = c.charFormat().foreground().color();
    }
    return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue())};
  }
  std::vector<Rgb> ShownColours() const {
    std::vector<Rgb> out;
    // One colour per character of the plain text, including the separator between blocks.
    for (int i = 0; i < box->toPlainText().size(); ++i) out.push_back(ShownColour(i));
    return out;
  }
};

TEST_F(InputPreviewTest, FadeColoursTheCharactersLikeTheRenderer) {
  Type(QStringLiteral("hello"));
  // The undo count is taken before previewing, to show later that painting adds no undo steps.
  const int undoSteps = box->document()->availableUndoSteps();
  ToggleEffects(true);
  EXPECT_TRUE(box->PreviewTimer().isActive());
  // While effects are on, the preview repaints every 400 ms.
  EXPECT_EQ(box->PreviewTimer().interval(), 400);
  // Called directly so the test need not wait for the timer.
  box->RenderEffectPreview();
  // Five characters, red to blue. Each step moves 51 (255/5) from red to blue, so the last
  // character stops one step short of pure blue.
  const std::vector<Rgb> fade{{255, 0, 0}, {204, 0, 51}, {153, 0, 102}, {102, 0, 153}, {51, 0, 204}};
  EXPECT_EQ(ShownColours(), fade);
  // The renderer's fade table gives the same colours, which ties the preview to the chat display.
  EXPECT_EQ(FadeColourTable("#FF0000,#0000FF", "hello"), fade);
  // The text, its own colours and the typing colour stay the toolbar's.
  EXPECT_EQ(box->toPlainText(), QStringLiteral("hello"));
  QTextCursor c(box->document());
  c.setPosition(3);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(10, 20, 30));
  EXPECT_EQ(box->currentCharFormat().foreground().color(), QColor(10, 20, 30));
  // The preview overlay leaves the undo stack unchanged.
  EXPECT_EQ(box->document()->availableUndoSteps(), undoSteps);
}

TEST_F(InputPreviewTest, TheTimerPaintsWithoutBeingAsked) {
  ToggleEffects(true);
  Type(QStringLiteral("hi"));
  QEventLoop loop;
  // Quits the loop at the first timer tick. The single shot only ends a run whose timer never
  // fires.
  QObject::connect(&box->PreviewTimer(), &QTimer::timeout, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a safety net only
  loop.exec();
  // Exactly one paint happened by the first tick, and it used the fade's first colour.
  EXPECT_EQ(box->PreviewRenders(), 1);
  EXPECT_EQ(ShownColour(0), (Rgb{255, 0, 0}));
}

TEST_F(InputPreviewTest, AlternateEwColoursWordByWordAndElLetterByLetter) {
  settings.fadeColours = {"FF0000", "00FF00", "0000FF"};
  const Rgb r{255, 0, 0}, g{0, 255, 0}, b{0, 0, 255};
  // With three colours, nine characters show each cycle. EW gives a word and its trailing space
  // one colour ("ab " red, "cd " green, "e " blue, "f" red again). EL gives each character, spaces
  // included, the next colour in turn.
  struct Case {
    EffectKind kind;
    std::vector<Rgb> want;
  } cases[] = {
      {EffectKind::kAlternateEw, {r, r, r, g, g, g, b, b, r}},
      {EffectKind::kAlternateEl, {r, g, b, r, g, b, r, g, b}},
  };
  box->setPlainText(QStringLiteral("ab cd e f"));
  ToggleEffects(true);
  for (const Case& c : cases) {
    settings.effectKind = c.kind;
    box->RenderEffectPreview();  // a new effect repaints unchanged text
    EXPECT_EQ(ShownColours(), c.want) << static_cast<int>(c.kind);
  }
}

TEST_F(InputPreviewTest, UnchangedTextIsNotPaintedAgainButEditsAre) {
  box->setPlainText(QStringLiteral("hello"));
  ToggleEffects(true);
  box->RenderEffectPreview();
  box->RenderEffectPreview();
  // The second call saw the same text and effect, so it did not paint again.
  EXPECT_EQ(box->PreviewRenders(), 1);
  box->moveCursor(QTextCursor::End);
  Type(QStringLiteral("!"));
  box->RenderEffectPreview();
  EXPECT_EQ(box->PreviewRenders(), 2);
  // After "!" is typed, the fade is recomputed over six characters, so the last one gets the final
  // colour of the table for "hello!".
  EXPECT_EQ(ShownColour(5), FadeColourTable("#FF0000,#0000FF", "hello!").back());
}

TEST_F(InputPreviewTest, ClonedTagIsPreviewedInsteadOfTheSelectorsColours) {
  // A cloned tag takes over from the fade colours in the toolbar settings.
  settings.clonedEffectTag = "alt #00FF00,#0000FF";
  box->setPlainText(QStringLiteral("abc"));
  ToggleEffects(true);
  box->RenderEffectPreview();
  // Letters alternate between the tag's two colours: green, blue, green.
  EXPECT_EQ(ShownColours(), (std::vector<Rgb>{{0, 255, 0}, {0, 0, 255}, {0, 255, 0}}));
}

TEST_F(InputPreviewTest, ToggleOffRestoresTheToolbarColourAndStopsTheTimer) {
  settings.sendOnEnter = false;  // Enter breaks the line
  Type(QStringLiteral("hello"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(box, &enter);
  Type(QStringLiteral("you"));
  // Enter inserted a paragraph break, so "hello" and "you" are separate blocks.
  ASSERT_EQ(box->document()->blockCount(), 2);
  ToggleEffects(true);
  box->RenderEffectPreview();
  // Position 7 is the "o" of "you" in the second block, which checks that the overlay reaches past
  // the break.
  ASSERT_NE(ShownColour(7), (Rgb{10, 20, 30}));
  // The timer notices the toggle going off by itself, too.
  settings.effectsOn = false;
  // This render notices the flag is off, stops the timer and clears the overlay.
  box->RenderEffectPreview();
  EXPECT_FALSE(box->PreviewTimer().isActive());
  // Nine positions (five letters, the block separator, three letters), all back in the toolbar
  // colour.
  EXPECT_EQ(ShownColours(), std::vector<Rgb>(9, Rgb{10, 20, 30}));
  // Back on, the same text is painted again.
  ToggleEffects(true);
  box->RenderEffectPreview();
  EXPECT_EQ(ShownColour(0), (Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace zorbit
