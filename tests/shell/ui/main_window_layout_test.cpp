// The main window's stored panel sizes on the offscreen platform: the
// user-list column's width, the input panel's height and the alert bar's
// height are taken from config.ini at start-up, and what the user left
// them at is what the next save writes.
#include <gtest/gtest.h>

#include <QFrame>
#include <QSplitter>

#include "started_shell.h"
#include "state/settings_io.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

class MainWindowLayoutTest : public testing::StartedShellTest {
 protected:
  int UserListWidth() { return form().Splitter1->sizes().value(1); }
  int InputHeight() { return form().Splitter2->sizes().value(1); }
  bool Shows(int width, int height) {
    return WaitFor([&] { return UserListWidth() == width && InputHeight() == height; });
  }
};

TEST_F(MainWindowLayoutTest, StoredSizesAreAppliedAtStartUp) {
  const struct {
    int stored_width, stored_height, stored_alert;
    int width, height, alert;
  } cases[] = {
      {125, 60, 40, 125, 60, 40},  // the designed sizes
      {210, 95, 33, 210, 95, 33},
      {3, 60, 40, 8, 60, 40},      // a column below 5 pixels becomes 8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored_width);
    SettingsModel saved;
    saved.userListPanelWidth = c.stored_width;
    saved.inputPanelHeight = c.stored_height;
    saved.mainPanelHeight = c.stored_alert;
    StartShell(saved, /*with_config=*/true);
    ASSERT_TRUE(form().isVisible());
    EXPECT_TRUE(Shows(c.width, c.height)) << UserListWidth() << " x " << InputHeight();
    EXPECT_EQ(form().Panel3->height(), c.alert);
    TearDown();
  }
}

TEST_F(MainWindowLayoutTest, TheSizesTheUserLeftAreSaved) {
  StartShell({}, /*with_config=*/true);
  ASSERT_TRUE(Shows(125, 60));
  QSplitter* columns = form().Splitter1;
  QSplitter* rows = form().Splitter2;
  const int across = columns->sizes()[0] + columns->sizes()[1];
  const int down = rows->sizes()[0] + rows->sizes()[1];
  columns->setSizes({across - 180, 180});
  rows->setSizes({down - 85, 85});
  ASSERT_EQ(UserListWidth(), 180);
  ASSERT_EQ(InputHeight(), 85);
  // The window grows: the chat display takes the room, the panels keep
  // their sizes.
  form().resize(form().width() + 100, form().height() + 80);
  EXPECT_TRUE(Shows(180, 85)) << UserListWidth() << " x " << InputHeight();

  ASSERT_TRUE(app_->SaveAllSettings());
  SettingsModel loaded;
  LoadSettings(loaded, dir_.path());
  EXPECT_EQ(loaded.userListPanelWidth, 180);
  EXPECT_EQ(loaded.inputPanelHeight, 85);
  EXPECT_EQ(loaded.mainPanelHeight, 40);
}

// A save before the window was ever laid out keeps the stored sizes.
TEST_F(MainWindowLayoutTest, ASaveBeforeTheWindowIsLaidOutKeepsTheStoredSizes) {
  TForm1 window;
  SettingsModel stored;
  stored.userListPanelWidth = 150;
  stored.inputPanelHeight = 70;
  stored.mainPanelHeight = 30;
  window.ApplyLayout(stored);
  SettingsModel saved;
  window.StoreLayout(saved);
  EXPECT_EQ(saved.userListPanelWidth, 150);
  EXPECT_EQ(saved.inputPanelHeight, 70);
  EXPECT_EQ(saved.mainPanelHeight, 30);
}

}  // namespace
}  // namespace zorbit
