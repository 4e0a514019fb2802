// The main window's hot keys: which keys the system grabs and which become
// application shortcuts, and what a press, a re-registration and the end of
// the window do with them. A fake system layer stands in for X11 or
// Windows; the offscreen platform has none, so there every key falls back.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>

#include <map>
#include <memory>
#include <set>

#include "platform/system_hot_keys.h"
#include "shell/ui/platform_window.h"
#include "support/event_wait.h"

namespace zorbit {
namespace {

// What the system holds; it outlives the fake, which GlobalHotKeys owns.
struct SystemState {
  std::set<int> refused;    // keys another program holds
  std::map<int, int> held;  // id -> Qt key
  int releases = 0;
};

class FakeSystemHotKeys : public SystemHotKeys {
 public:
  explicit FakeSystemHotKeys(SystemState& state) : state_(state) {}
  ~FakeSystemHotKeys() override { destroyed_with_held = state_.held.size(); }
  bool Grab(int id, int qt_key) override {
    if (state_.refused.count(qt_key)) return false;
    state_.held[id] = qt_key;
    return true;
  }
  void Release(int id) override {
    if (state_.held.erase(id)) ++state_.releases;
  }
  void Press(int id) { Pressed(id); }

  static inline std::size_t destroyed_with_held = 0;

 private:
  SystemState& state_;
};

class HotKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeSystemHotKeys>(state_);
    fake_ = fake.get();
    keys_ = std::make_unique<GlobalHotKeys>(&owner_, std::move(fake));
  }

  QWidget owner_;
  SystemState state_;
  FakeSystemHotKeys* fake_ = nullptr;  // owned by keys_
  std::unique_ptr<GlobalHotKeys> keys_;
};

TEST_F(HotKeysTest, EachKeyGoesToTheSystemOrFallsBackToAnApplicationShortcut) {
  state_.refused = {Qt::Key_F9};
  const struct {
    int id;
    QKeySequence key;
    bool system_wide;
  } cases[] = {
      {kHotKeyBoss, QKeySequence(Qt::Key_F10), true},
      {kHotKeyInvite, QKeySequence(Qt::Key_F11), true},
      {kHotKeyRoom1 + 3, QKeySequence(Qt::Key_F9), false},             // held elsewhere
      {kHotKeyRoom1, QKeySequence(Qt::CTRL | Qt::Key_F6), false},       // a modifier
      {kHotKeyRoom1 + 1, QKeySequence(QStringLiteral("F7, F8")), false},  // two strokes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.toString().toStdString());
    keys_->Register(c.id, c.key, [] {});
    EXPECT_TRUE(keys_->IsRegistered(c.id));
    EXPECT_EQ(keys_->IsSystemWide(c.id), c.system_wide);
    EXPECT_EQ(state_.held.count(c.id) != 0, c.system_wide);
    QShortcut* shortcut = keys_->Shortcut(c.id);
    ASSERT_EQ(shortcut == nullptr, c.system_wide);
    if (shortcut) {
      EXPECT_EQ(shortcut->key(), c.key);
      EXPECT_EQ(shortcut->context(), Qt::ApplicationShortcut);
    }
  }
}

TEST_F(HotKeysTest, ASystemKeyPressRunsItsHandlerFromTheEventLoop) {
  int boss = 0, invite = 0;
  keys_->Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [&] { ++boss; });
  keys_->Register(kHotKeyInvite, QKeySequence(Qt::Key_F11), [&] { ++invite; });
  fake_->Press(kHotKeyBoss);
  EXPECT_EQ(boss, 0);  // not inside the native event
  ASSERT_TRUE(WaitFor([&] { return boss == 1; }));
  EXPECT_EQ(invite, 0);
}

TEST_F(HotKeysTest, APressOfAKeyUnregisteredMeanwhileIsDropped) {
  int boss = 0;
  keys_->Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [&] { ++boss; });
  fake_->Press(kHotKeyBoss);
  keys_->Unregister(kHotKeyBoss);
  int later = 0;
  keys_->Register(kHotKeyInvite, QKeySequence(Qt::Key_F11), [&] { ++later; });
  fake_->Press(kHotKeyInvite);
  ASSERT_TRUE(WaitFor([&] { return later == 1; }));
  EXPECT_EQ(boss, 0);
}

TEST_F(HotKeysTest, AFallbackShortcutRunsTheLatestHandler) {
  state_.refused = {Qt::Key_F10};
  int first = 0, second = 0;
  keys_->Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [&] { ++first; });
  keys_->Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [&] { ++second; });
  QShortcut* shortcut = keys_->Shortcut(kHotKeyBoss);
  ASSERT_NE(shortcut, nullptr);
  EXPECT_EQ(owner_.findChildren<QShortcut*>().size(), 1);  // the first one is gone
  emit shortcut->activated();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(HotKeysTest, KeysGoBackToTheSystemWhenUnregisteredReplacedOrDestroyed) {
  keys_->Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [] {});
  keys_->Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [] {});  // menu toggled twice
  EXPECT_EQ(state_.releases, 1);
  EXPECT_EQ(state_.held.size(), 1u);
  for (int i = 0; i < 4; ++i)
    keys_->Register(kHotKeyRoom1 + i, QKeySequence(Qt::Key_F6 + i), [] {});
  for (int i = 0; i < 4; ++i) keys_->Unregister(kHotKeyRoom1 + i);  // "HotKeys Enabled" off
  EXPECT_EQ(state_.releases, 5);
  EXPECT_FALSE(keys_->IsRegistered(kHotKeyRoom1));
  keys_->Unregister(kHotKeyRoom1);  // not held: nothing to give back
  EXPECT_EQ(state_.releases, 5);

  state_.refused = {Qt::Key_F11};
  keys_->Register(kHotKeyInvite, QKeySequence(Qt::Key_F11), [] {});  // a shortcut
  keys_.reset();  // shutdown
  EXPECT_TRUE(state_.held.empty());
  EXPECT_EQ(FakeSystemHotKeys::destroyed_with_held, 0u);  // released before the layer went
  EXPECT_EQ(owner_.findChildren<QShortcut*>().size(), 0);
}

// The offscreen platform has no global hot keys: every key is a shortcut,
// which works while a window of the program is active.
TEST(PlatformHotKeysTest, WithoutSystemHotKeysEveryKeyIsAnApplicationShortcut) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  EXPECT_EQ(MakeSystemHotKeys(), nullptr);
  QWidget owner;
  GlobalHotKeys keys(&owner);
  int pressed = 0;
  keys.Register(kHotKeyBoss, QKeySequence(Qt::Key_F10), [&] { ++pressed; });
  EXPECT_FALSE(keys.IsSystemWide(kHotKeyBoss));
  QShortcut* shortcut = keys.Shortcut(kHotKeyBoss);
  ASSERT_NE(shortcut, nullptr);
  EXPECT_EQ(shortcut->context(), Qt::ApplicationShortcut);
  emit shortcut->activated();
  EXPECT_EQ(pressed, 1);
}

TEST(PlatformHotKeysTest, FunctionKeysMapToTheSystemKeyCodes) {
  const struct {
    int qt_key;
    unsigned x11;
    unsigned windows;
  } cases[] = {
      {Qt::Key_F1, 0xFFBE, 0x70},  {Qt::Key_F6, 0xFFC3, 0x75},  {Qt::Key_F10, 0xFFC7, 0x79},
      {Qt::Key_F11, 0xFFC8, 0x7A}, {Qt::Key_F24, 0xFFD5, 0x87}, {Qt::Key_F25, 0, 0},
      {Qt::Key_A, 0, 0},           {Qt::Key_Escape, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(X11KeysymOfQtKey(c.qt_key), c.x11) << c.qt_key;
    EXPECT_EQ(WindowsVirtualKeyOfQtKey(c.qt_key), c.windows) << c.qt_key;
  }
}

}  // namespace
}  // namespace zorbit
