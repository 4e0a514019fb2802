// The options window "Zorbit Options" on the offscreen platform: the
// captions the client shows and the controls of the composer's options
// (send mode, client tag), bound to the settings model.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <set>

#include "shell/ui/options_window.h"
#include "state/settings_model.h"

namespace zorbit {
namespace {

// Tests that the options form shows the client's own captions instead of the older ones, and that
// each control, found by its caption through Control, starts from the settings model after
// LoadFromModel and writes any change straight back to the model. Captions builds the form with
// EnsureBuilt and then collects the text of every button and label, so a caption counts as shown
// whether a button or a label carries it.
std::set<QString> Captions(OptionsForm& options) {
  options.EnsureBuilt();
  std::set<QString> out;
  for (auto* b : options.findChildren<QAbstractButton*>()) out.insert(b->text());
  for (auto* l : options.findChildren<QLabel*>()) out.insert(l->text());
  return out;
}

TEST(OptionsWindowTest, ShowsTheClientsOwnCaptions) {
  SettingsModel model;
  OptionsForm options(nullptr, model);
  const std::set<QString> captions = Captions(options);
  for (const char* shown : {"Auto Logging (Feeling Paranoid? :P)", "Color of Buddy's ID",
                            "Custom Size", "Client ID Tag", "Send On Enter", "CR/LF on Enter"})
    EXPECT_TRUE(captions.count(QString::fromUtf8(shown))) << shown;
  // These older wordings must be absent, so a caption that appears under both names fails here.
  for (const char* gone : {"Log All Chat", "Buddy ID Color", "Custom Font Size"})
    EXPECT_FALSE(captions.count(QString::fromUtf8(gone))) << gone;
}

TEST(OptionsWindowTest, CustomSizeRunsFromOneToSixteen) {
  SettingsModel model;
  model.customFontSize = 10;
  OptionsForm options(nullptr, model);
  // The model is set to 10 before loading, so the spin box's value of 10 shows that loading read
  // the model rather than a default.
  options.LoadFromModel();
  auto* size = qobject_cast<QSpinBox*>(options.Control(QStringLiteral("Custom Size")));
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->minimum(), 1);
  EXPECT_EQ(size->maximum(), 16);
  EXPECT_EQ(size->value(), 10);
  // 16 is the top of the range, so it is accepted unclamped, and the model changes at once with no
  // apply step.
  size->setValue(16);
  EXPECT_EQ(model.customFontSize, 16);
}

TEST(OptionsWindowTest, AutoLoggingIsTheParanoidLoggingSetting) {
  SettingsModel model;
  OptionsForm options(nullptr, model);
  options.LoadFromModel();
  auto* box = qobject_cast<QCheckBox*>(
      options.Control(QStringLiteral("Auto Logging (Feeling Paranoid? :P)")));
  ASSERT_NE(box, nullptr);
  box->setChecked(true);
  EXPECT_TRUE(model.paranoidLogging);
}

TEST(OptionsWindowTest, EnterEitherSendsOrBreaksTheLine) {
  SettingsModel model;
  model.sendOnEnter = false;
  OptionsForm options(nullptr, model);
  options.LoadFromModel();
  auto* send = qobject_cast<QRadioButton*>(options.Control(QStringLiteral("Send On Enter")));
  auto* crlf = qobject_cast<QRadioButton*>(options.Control(QStringLiteral("CR/LF on Enter")));
  ASSERT_NE(send, nullptr);
  ASSERT_NE(crlf, nullptr);
  EXPECT_FALSE(send->isChecked());
  EXPECT_TRUE(crlf->isChecked());
  // The two radio buttons are exclusive, so checking one unchecks the other and flips sendOnEnter.
  send->click();
  EXPECT_TRUE(model.sendOnEnter);
  EXPECT_FALSE(crlf->isChecked());
  crlf->click();
  EXPECT_FALSE(model.sendOnEnter);
  EXPECT_FALSE(send->isChecked());
}

TEST(OptionsWindowTest, ClientIdTagOffersTheKnownTagsAndTakesAnyText) {
  SettingsModel model;
  EXPECT_EQ(model.clientIdTag, "Zorbit");
  model.clientIdTag = "JAM";
  OptionsForm options(nullptr, model);
  options.LoadFromModel();
  auto* tag = qobject_cast<QComboBox*>(options.Control(QStringLiteral("Client ID Tag")));
  ASSERT_NE(tag, nullptr);
  QStringList offered;
  for (int i = 0; i < tag->count(); ++i) offered << tag->itemText(i);
  EXPECT_EQ(offered, (QStringList{"Zorbit", "YHLT ~", "Yzak", "JAM", "ext"}));
  EXPECT_EQ(tag->currentText(), QStringLiteral("JAM"));
  // Index 1 in the offered list is "YHLT ~".
  tag->setCurrentIndex(1);
  EXPECT_EQ(model.clientIdTag, "YHLT ~");
  // The combo box is editable, so typed text that is not in the list still becomes the tag.
  tag->setEditText(QStringLiteral("Mine"));
  EXPECT_EQ(model.clientIdTag, "Mine");
}

}  // namespace
}  // namespace zorbit
