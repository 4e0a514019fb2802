#pragma once
// The system's global hot keys: keys that reach the program whichever
// window has the keyboard, also while none of its windows is shown or
// active. On X11 the key is grabbed on every root window and a native event
// filter takes the key press; on Windows RegisterHotKey and WM_HOTKEY do the
// same. Elsewhere (offscreen, Wayland) there is no such facility, and the
// caller keeps an application shortcut instead.
#include <functional>
#include <memory>

namespace zorbit {

class SystemHotKeys {
 public:
  virtual ~SystemHotKeys() = default;

  // Grabs `qt_key` (a Qt::Key, pressed without Shift, Ctrl, Alt or the
  // logo key) as hot key `id`. False when the key cannot be grabbed: it is
  // not one the layer maps, or another program holds it.
  virtual bool Grab(int id, int qt_key) = 0;
  // Gives the key of `id` back; nothing when `id` holds none.
  virtual void Release(int id) = 0;

  // Runs with the id of every grabbed key that is pressed, from the event
  // loop of the GUI thread.
  void SetPressedHandler(std::function<void(int id)> handler) { pressed_ = std::move(handler); }

 protected:
  void Pressed(int id) const {
    if (pressed_) pressed_(id);
  }

 private:
  std::function<void(int id)> pressed_;
};

// The hot keys of the platform the GUI application runs on, or nullptr
// when it has none. Call it after the QGuiApplication exists.
std::unique_ptr<SystemHotKeys> MakeSystemHotKeys();

// F1..F24 as the X keysym (0 for any other key).
unsigned X11KeysymOfQtKey(int qt_key);
// F1..F24 as the Windows virtual-key code (0 for any other key).
unsigned WindowsVirtualKeyOfQtKey(int qt_key);

}  // namespace zorbit
