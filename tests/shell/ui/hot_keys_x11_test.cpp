// The hot keys on a real X server (ctest runs this program under Xvfb when
// xvfb-run is installed): a key pressed while no window of the program is
// shown reaches its handler, a key another client holds falls back to a
// shortcut, and an unregistered key is free for other clients again.
// Without an X display every test is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QShortcut>
#include <QWidget>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

#include "platform/system_hot_keys.h"
#include "platform/system_hot_keys_x11.h"
#include "shell/ui/platform_window.h"
#include "support/event_wait.h"

namespace zorbit {

namespace testing {
// The shared main's application: on the X display when one answers,
// otherwise offscreen (and the tests skip).
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
  bool x_display = false;
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    x_display = xcb_connection_has_error(probe) == 0;
    xcb_disconnect(probe);
  }
  qputenv("QT_QPA_PLATFORM", x_display ? "xcb" : "offscreen");
  return std::make_unique<QApplication>(argc, argv);
}
}  // namespace testing

namespace {

// Another client on the display: the user at the keyboard, or a program
// that holds a key.
class OtherClient {
 public:
  OtherClient() : c_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~OtherClient() { xcb_disconnect(c_); }
  std::uint8_t Code(int qt_key) { return X11KeycodeOf(c_, X11KeysymOfQtKey(qt_key)); }
  void Tap(int qt_key) {
    const std::uint8_t code = Code(qt_key);
    xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  // True when this client could grab the key (nobody else holds it).
  bool Grab(int qt_key) {
    xcb_generic_error_t* error = xcb_request_check(
        c_, xcb_grab_key_checked(c_, 1, root_, 0, Code(qt_key), XCB_GRAB_MODE_ASYNC,
                                 XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
  }
  void Ungrab(int qt_key) {
    xcb_ungrab_key(c_, Code(qt_key), root_, 0);
    xcb_flush(c_);
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
};

class X11HotKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "no X display";
    ASSERT_NE(MakeSystemHotKeys(), nullptr);
  }
};

TEST_F(X11HotKeysTest, TheBossKeyReachesAProgramWithNoWindowShown) {
  QWidget owner;  // never shown: the program has no active window
  GlobalHotKeys keys(&owner);
  int pressed = 0;
  keys.Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [&] { ++pressed; });
  ASSERT_TRUE(keys.IsSystemWide(kHotKeyBoss));
  OtherClient user;
  ASSERT_NE(user.Code(Qt::Key_F10), 0);
  user.Tap(Qt::Key_F10);
  ASSERT_TRUE(WaitFor([&] { return pressed == 1; }));
  user.Tap(Qt::Key_F10);
  ASSERT_TRUE(WaitFor([&] { return pressed == 2; }));
}

TEST_F(X11HotKeysTest, AKeyHeldByAnotherClientBecomesAShortcut) {
  OtherClient other;
  ASSERT_TRUE(other.Grab(Qt::Key_F11));
  QWidget owner;
  GlobalHotKeys keys(&owner);
  keys.Register(kHotKeyInvite, QKeySequence(Qt::Key_F11), [] {});
  EXPECT_FALSE(keys.IsSystemWide(kHotKeyInvite));
  EXPECT_NE(keys.Shortcut(kHotKeyInvite), nullptr);
  other.Ungrab(Qt::Key_F11);
}

TEST_F(X11HotKeysTest, AnUnregisteredKeyIsFreeForOtherClients) {
  QWidget owner;
  GlobalHotKeys keys(&owner);
  keys.Register(kHotKeyRoom1, QKeySequence(Qt::Key_F6), [] {});
  ASSERT_TRUE(keys.IsSystemWide(kHotKeyRoom1));
  OtherClient other;
  EXPECT_FALSE(other.Grab(Qt::Key_F6));
  keys.Unregister(kHotKeyRoom1);
  EXPECT_TRUE(other.Grab(Qt::Key_F6));
  other.Ungrab(Qt::Key_F6);
}

}  // namespace
}  // namespace zorbit
