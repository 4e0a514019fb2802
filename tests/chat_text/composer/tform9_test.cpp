// The Fade Selector: list editing, the tag, the hex code, closing rules.
#include <gtest/gtest.h>

#include <QListWidget>

#include "chat_text/composer_ui/tform9.h"
#include "chat_text/subsystem/composer_binding.h"
#include "state/lists_model.h"
#include "state/settings_model.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

// Each test gets a new form over red and blue with a temporary directory; interactive messages are
// off, so the tests read LastMessage.
class FadeSelectorTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  ListsModel lists;
  SettingsModel settings;
  std::unique_ptr<TForm9> form;
  void SetUp() override {
    lists.fadeColours = {"FF0000", "0000FF"};
    form = std::make_unique<TForm9>(lists, settings, dir.path());
    form->SetInteractiveMessages(false);
  }
};

// Trace: adding green gives FF0000,0000FF,008000; inserting at row 1 puts 123456 before 0000FF;
// deleting row 0 drops FF0000. Choosing the alternate-el kind renames the tag to ALT and sets only
// fade2 of the three flags.
TEST_F(FadeSelectorTest, EditingTheListUpdatesTheTag) {
  EXPECT_EQ(form->TagText(), "<FADE #FF0000,#0000FF>");
  form->SetSliderColour({0x00, 0x80, 0x00});
  form->AddColour();
  EXPECT_EQ(lists.fadeColours.back(), "008000");
  form->ColourList()->setCurrentRow(1);
  form->SetSliderColour({0x12, 0x34, 0x56});
  form->InsertColour();
  EXPECT_EQ(lists.fadeColours, (std::vector<std::string>{"FF0000", "123456", "0000FF", "008000"}));
  form->ColourList()->setCurrentRow(0);
  form->DeleteColour();
  form->SetKind(EffectKind::kAlternateEl);
  EXPECT_EQ(form->TagText(), "<ALT #123456,#0000FF,#008000>");
  EXPECT_TRUE(settings.fade2 && !settings.fade1 && !settings.fade3);
  EXPECT_EQ(form->ColourList()->count(), 3);
}

// Only "#" followed by six hex digits is accepted; each bad code gives "Invalid Colour Code" and
// leaves the slider at EA,EA,EA.
TEST_F(FadeSelectorTest, HexCodeMustBeSevenCharactersOfHash) {
  EXPECT_TRUE(form->ApplyHexCode("#EAEAEA"));
  EXPECT_EQ(form->SliderColour(), (Rgb{0xEA, 0xEA, 0xEA}));
  for (const char* bad : {"EAEAEA", "#EAEAEAE", "#GGGGGG", ""}) {
    EXPECT_FALSE(form->ApplyHexCode(bad)) << bad;
    EXPECT_EQ(form->LastMessage(), QStringLiteral("Invalid Colour Code"));
  }
  EXPECT_EQ(form->SliderColour(), (Rgb{0xEA, 0xEA, 0xEA}));
}

// After ClearAll the slider colour is black, and one colour is refused on close. Adding white
// allows closing, which writes one code per line to Fade.Txt, each ending in CR LF.
TEST_F(FadeSelectorTest, ClosingNeedsTwoColoursAndWritesFadeTxt) {
  form->ClearAll();
  form->AddColour();
  EXPECT_FALSE(form->CloseSelector());
  EXPECT_EQ(form->LastMessage(), QStringLiteral("You need at least two colors in the fader to work with"));
  form->SetSliderColour({0xFF, 0xFF, 0xFF});
  form->AddColour();
  EXPECT_TRUE(form->CloseSelector());
  EXPECT_EQ(testing::ReadFile(dir.path() + "Fade.Txt"), "000000\r\nFFFFFF\r\n");
}

// An unreadable entry still shows in row 1, but the tag joins only red and green.
TEST_F(FadeSelectorTest, UnreadableStoredColourIsShownAndLeftOutOfTheTag) {
  lists.fadeColours = {"FF0000", "bogus", "00FF00"};
  TForm9 f(lists, settings, dir.path());
  EXPECT_EQ(f.TagText(), "<FADE #FF0000,#00FF00>");
  EXPECT_TRUE(f.ColourList()->item(1)->text().contains(QStringLiteral("bogus")));
}

// Trace: 0x0000FF keeps red in its low byte, giving Rgb FF,0,0; fAltOn with fade3 gives the
// alternate-ew kind; the non-numeric speed "abc" falls back to 450 ms.
TEST(ComposerBinding, SettingsModelFillsTheComposerSettings) {
  SettingsModel s;
  ListsModel l;
  s.inputFontName = "Verdana";
  s.inputFontSize = 14;
  s.inputBold = true;
  s.inputTextColour = 0x0000FF;  // Windows colour: red
  s.fAltOn = true;
  s.fade1 = false;
  s.fade3 = true;
  s.sendSpeed = "abc";
  ComposerSettings current;
  current.mirrorText = true;
  const ComposerSettings c = ComposerSettingsFrom(s, l, current);
  EXPECT_EQ(c.fontName, "Verdana");
  EXPECT_EQ(c.fontSize, "14");
  EXPECT_TRUE(c.bold);
  EXPECT_EQ(c.textColour, (Rgb{0xFF, 0, 0}));
  EXPECT_TRUE(c.effectsOn);
  EXPECT_EQ(c.effectKind, EffectKind::kAlternateEw);
  EXPECT_EQ(c.sendSpeedMs, 450);
  EXPECT_TRUE(c.mirrorText);  // menu toggles are kept
  EXPECT_EQ(c.fadeColours, l.fadeColours);
}

}  // namespace
}  // namespace zorbit
