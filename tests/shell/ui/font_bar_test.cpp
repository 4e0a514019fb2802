// The formatting tool bar of the running main window, offscreen: its
// controls start from the settings, and "B", "F/Alt", a font and a size
// change the settings, the input box's typing attributes and the next line
// composed. The fade button drops a cloned effect tag and opens the Fade
// Selector. Also the size box's reading of typed text.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include "chat_text/composer/chat_line_composer.h"
#include "chat_text/composer_ui/input_rich_edit.h"
#include "chat_text/composer_ui/tform9.h"
#include "platform/app_dir.h"
#include "platform/font_map.h"
#include "shell/root/client_root.h"
#include "shell/ui/font_bar_binding.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "started_shell.h"
#include "state/settings_io.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class FontBarTest : public testing::StartedShellTest {
 protected:
  void Start(const SettingsModel& saved) { StartShell(saved, true); }
  const ComposerSettings& composer() { return app_->root()->composer().composer().Settings(); }
  std::string NextLine() {
    return ComposeChatLine("hello", false, false, composer(), ConnectionMode::kYmsg, "me", 0).line;
  }
  // Types `text` into an editable box and presses Enter.
  static void Type(QComboBox* box, const QString& text) {
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  }

};

TEST_F(FontBarTest, ShowsTheSavedSettingsOnceTheComposerIsAttached) {
  SettingsModel saved;
  saved.tipsDoNotShow = true;
  saved.inputFontName = "Verdana";
  saved.inputFontSize = 14;
  saved.inputItalic = true;
  saved.fAltOn = true;
  Start(saved);
  EXPECT_TRUE(form().FontBar->isEnabled());
  EXPECT_EQ(form().FontNameBox->currentText(), QStringLiteral("Verdana"));
  EXPECT_EQ(form().FontSizeBox->currentText(), QStringLiteral("14"));
  EXPECT_TRUE(form().ItalicAction->isChecked());
  EXPECT_FALSE(form().BoldAction->isChecked());
  EXPECT_TRUE(form().FAltBox->isChecked());
  // The composer has them too, before any timer tick.
  EXPECT_EQ(composer().fontName, "Verdana");
  EXPECT_TRUE(composer().effectsOn);
  EXPECT_TRUE(form().Richedit2->currentCharFormat().fontItalic());
  // The font list is not read until the box is opened.
  EXPECT_EQ(form().FontNameBox->count(), 1);
}

TEST_F(FontBarTest, ChangesReachTheSettingsTheInputBoxAndTheNextLine) {
  SettingsModel saved;
  saved.tipsDoNotShow = true;
  Start(saved);
  SettingsModel& settings = app_->settings();
  EXPECT_EQ(NextLine().find("\x1b[1m"), std::string::npos);

  form().BoldAction->trigger();
  Type(form().FontNameBox, QStringLiteral("Courier New"));
  Type(form().FontSizeBox, QStringLiteral("16"));
  form().FAltBox->click();

  EXPECT_TRUE(settings.inputBold);
  EXPECT_EQ(settings.inputFontName, "Courier New");
  EXPECT_EQ(settings.inputFontSize, 16);
  EXPECT_TRUE(settings.fAltOn);
  const std::string line = NextLine();
  EXPECT_EQ(line.rfind("<font face=\"Courier New\" size=\"16\">\x1b[1m", 0), 0u) << line;
  EXPECT_NE(line.find("<FADE #FF0000,#00FF00,#0000FF>"), std::string::npos) << line;

  const QTextCharFormat typing = form().Richedit2->currentCharFormat();
  EXPECT_EQ(typing.fontWeight(), QFont::Bold);
  EXPECT_EQ(typing.fontFamilies().toStringList(), QStringList{DisplayFontFamily(QStringLiteral("Courier New"))});
  EXPECT_EQ(typing.fontPointSize(), 16);
  EXPECT_TRUE(form().Richedit2->PreviewTimer().isActive());

  // A size that is not a number is shown and sent as 10.
  Type(form().FontSizeBox, QStringLiteral("big"));
  EXPECT_EQ(form().FontSizeBox->currentText(), QStringLiteral("10"));
  EXPECT_EQ(settings.inputFontSize, 10);
  EXPECT_EQ(NextLine().rfind("<font face=\"Courier New\" size=\"10\">", 0), 0u);

  form().FAltBox->click();
  EXPECT_FALSE(composer().effectsOn);
  EXPECT_FALSE(form().Richedit2->PreviewTimer().isActive());
}

TEST_F(FontBarTest, TheFadeButtonDropsTheClonedTagAndOpensTheSelector) {
  SettingsModel saved;
  saved.tipsDoNotShow = true;
  saved.fAltOn = true;
  Start(saved);
  app_->root()->composer().settings().clonedEffectTag = "ALT #123456,#654321";
  EXPECT_NE(NextLine().find("<ALT #123456,#654321>"), std::string::npos);

  form().FadeSelectorAction->trigger();
  EXPECT_TRUE(composer().clonedEffectTag.empty());
  EXPECT_NE(NextLine().find("<FADE #FF0000,#00FF00,#0000FF>"), std::string::npos);
  auto* selector = qobject_cast<TForm9*>(form().SecondaryWindow("TForm9"));
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(selector->isVisible());
}

TEST(FontBarBindingTest, ASizeThatIsNotANumberBecomesTen) {
  const std::pair<const char*, const char*> cases[] = {
      {"14", "14"}, {" 12 ", "12"}, {"abc", "10"}, {"", "10"}, {"0", "10"}, {"12pt", "10"}};
  for (const auto& [typed, shown] : cases) {
    SettingsModel settings;
    int syncs = 0;
    FontBarBinding binding(settings, {[&] { ++syncs; }, {}, {}});
    EXPECT_EQ(binding.SetSizeText(typed), shown) << typed;
    EXPECT_EQ(std::to_string(settings.inputFontSize), shown) << typed;
    EXPECT_EQ(binding.State().sizeText, shown) << typed;
    EXPECT_EQ(syncs, settings.inputFontSize != SettingsModel{}.inputFontSize ? 1 : 0) << typed;
  }
}

}  // namespace
}  // namespace zorbit
