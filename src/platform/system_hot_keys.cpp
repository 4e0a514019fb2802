#include "platform/system_hot_keys.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <map>
#include <vector>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(ZORBIT_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "platform/system_hot_keys_x11.h"
#endif

namespace zorbit {

unsigned X11KeysymOfQtKey(int qt_key) {
  constexpr unsigned kXkF1 = 0xFFBE;  // XK_F1; F2..F24 follow it
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
    return kXkF1 + static_cast<unsigned>(qt_key - Qt::Key_F1);
  return 0;
}

unsigned WindowsVirtualKeyOfQtKey(int qt_key) {
  constexpr unsigned kVkF1 = 0x70;  // VK_F1; F2..F24 follow it
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
    return kVkF1 + static_cast<unsigned>(qt_key - Qt::Key_F1);
  return 0;
}

#if defined(Q_OS_WIN)

namespace {

// RegisterHotKey with no window: WM_HOTKEY goes to the GUI thread's queue,
// and Qt's event dispatcher hands every message it takes from there to the
// native event filters before dispatching it.
class WindowsHotKeys final : public SystemHotKeys, public QAbstractNativeEventFilter {
 public:
  WindowsHotKeys() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~WindowsHotKeys() override {
    for (const int id : ids_) UnregisterHotKey(nullptr, id);
  }

  bool Grab(int id, int qt_key) override {
    Release(id);
    const unsigned vk = WindowsVirtualKeyOfQtKey(qt_key);
    if (vk == 0 || !RegisterHotKey(nullptr, id, 0, vk)) return false;
    ids_.push_back(id);
    return true;
  }

  void Release(int id) override {
    for (auto it = ids_.begin(); it != ids_.end(); ++it) {
      if (*it != id) continue;
      UnregisterHotKey(nullptr, id);
      ids_.erase(it);
      return;
    }
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_HOTKEY) return false;
    const int id = static_cast<int>(msg->wParam);
    for (const int held : ids_) {
      if (held != id) continue;
      Pressed(id);
      return true;
    }
    return false;
  }

 private:
  std::vector<int> ids_;
};

}  // namespace

std::unique_ptr<SystemHotKeys> MakeSystemHotKeys() {
  if (!QGuiApplication::instance()) return nullptr;
  return std::make_unique<WindowsHotKeys>();
}

#elif defined(ZORBIT_HAVE_XCB)

std::uint8_t X11KeycodeOf(xcb_connection_t* c, std::uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const std::uint8_t first = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  if (count <= 0) return 0;
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
      xcb_get_keyboard_mapping_reply(
          c, xcb_get_keyboard_mapping(c, first, static_cast<std::uint8_t>(count)), nullptr),
      &std::free);
  if (!map || map->keysyms_per_keycode == 0) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
  const int per = map->keysyms_per_keycode;
  // The first keysym of each key code is the one without modifiers.
  for (int i = 0; i < count && i * per < length; ++i)
    if (syms[i * per] == keysym) return static_cast<std::uint8_t>(first + i);
  return 0;
}

namespace {

// A passive grab on every root window of the display. The grab is made for
// the key alone and with Caps Lock and Num Lock (Mod2 on the usual keyboard
// maps) on, since the server matches the modifier state exactly.
class XcbHotKeys final : public SystemHotKeys, public QAbstractNativeEventFilter {
 public:
  explicit XcbHotKeys(xcb_connection_t* c) : c_(c) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
      roots_.push_back(it.data->root);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  ~XcbHotKeys() override {
    // Without the application the connection is gone, and with it every grab.
    if (!QCoreApplication::instance()) return;
    for (const auto& [id, code] : keys_) Ungrab(code);
    xcb_flush(c_);
  }

  bool Grab(int id, int qt_key) override {
    Release(id);
    const unsigned keysym = X11KeysymOfQtKey(qt_key);
    const std::uint8_t code = keysym ? X11KeycodeOf(c_, keysym) : 0;
    if (code == 0) return false;
    std::vector<xcb_void_cookie_t> cookies;
    for (const xcb_window_t root : roots_)
      for (const std::uint16_t mods : kLockStates)
        cookies.push_back(xcb_grab_key_checked(c_, 1, root, mods, code, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    bool ok = true;
    for (const xcb_void_cookie_t cookie : cookies) {
      // BadAccess: another client holds the key.
      if (xcb_generic_error_t* error = xcb_request_check(c_, cookie)) {
        ok = false;
        std::free(error);
      }
    }
    if (!ok) {
      Ungrab(code);
      xcb_flush(c_);
      return false;
    }
    keys_[id] = code;
    return true;
  }

  void Release(int id) override {
    const auto it = keys_.find(id);
    if (it == keys_.end()) return;
    const std::uint8_t code = it->second;
    keys_.erase(it);
    for (const auto& [other, held] : keys_)
      if (held == code) return;  // still grabbed for another id
    Ungrab(code);
    // A round trip: once Release returns, the key is free for others.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // A grabbed key also arrives here while one of the program's windows
    // has the keyboard; with Shift, Ctrl, Alt or the logo key it is not the
    // hot key and goes on to the window.
    constexpr std::uint16_t kOtherMods =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    if (press->state & kOtherMods) return false;
    for (const auto& [id, code] : keys_) {
      if (code != press->detail) continue;
      Pressed(id);
      return true;
    }
    return false;
  }

 private:
  static constexpr std::uint16_t kLockStates[] = {
      0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

  void Ungrab(std::uint8_t code) {
    for (const xcb_window_t root : roots_)
      for (const std::uint16_t mods : kLockStates) xcb_ungrab_key(c_, code, root, mods);
  }

  xcb_connection_t* c_;
  std::vector<xcb_window_t> roots_;
  std::map<int, std::uint8_t> keys_;  // id -> key code
};

}  // namespace

std::unique_ptr<SystemHotKeys> MakeSystemHotKeys() {
  auto* app = qGuiApp;
  if (!app) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return nullptr;
  return std::make_unique<XcbHotKeys>(x11->connection());
}

#else

std::unique_ptr<SystemHotKeys> MakeSystemHotKeys() { return nullptr; }

#endif

}  // namespace zorbit
