// The screen shot's file name stays in "screenshots"; the window's picture
// sits in the top-left corner of a screen-sized picture.
#include <gtest/gtest.h>

#include <QImage>

#include "web/screen_shot.h"

namespace zorbit::web {
namespace {

TEST(ScreenShotTest, TheNameStaysInTheScreenshotsFolder) {
  EXPECT_EQ(ScreenShotPath("/app/", "shot_1"), "/app/screenshots/shot_1.jpg");
  for (const char* name : {"", "../x", "a/b", "a\\b", "a\r\nb", ".."}) {
    EXPECT_EQ(ScreenShotPath("/app/", name), "") << name;
  }
}

TEST(ScreenShotTest, TheWindowSitsTopLeftOnAScreenSizedPicture) {
  QImage window(40, 30, QImage::Format_RGB32);
  window.fill(Qt::white);
  const QImage shot = ComposeScreenShot(window, QSize(100, 80));
  ASSERT_EQ(shot.size(), QSize(100, 80));
  EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(39, 29), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(40, 29), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(99, 79), qRgb(0, 0, 0));
  // A screen smaller than the window still holds the whole window.
  EXPECT_EQ(ComposeScreenShot(window, QSize(10, 10)).size(), QSize(40, 30));
}

}  // namespace
}  // namespace zorbit::web
