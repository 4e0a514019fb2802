#pragma once
// The window facilities the Windows platform offered, each behind one
// function: global hot keys (the system's where it has them, else an
// application-wide shortcut), layered-window transparency (here window
// opacity) and working-set trimming.
#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QShortcut;
class QWidget;

namespace zorbit {

// Hot-key ids of the main window.
inline constexpr int kHotKeyRoom1 = 10003;  // F6..F9: 10003..10006
inline constexpr int kHotKeyInvite = 10007;  // F11
inline constexpr int kHotKeyBoss = 10010;    // F10

class SystemHotKeys;

// Hot keys by id. Each key is grabbed from the system when it can be, so
// it works while no window of the program is active or even shown (the boss
// key brings the hidden main window back). A key the system does not give
// (no such facility on this platform, or another program holds it) becomes
// an application-wide shortcut of `owner`, which works while a window of
// the program is active.
class GlobalHotKeys {
 public:
  // Uses the hot keys of the platform the application runs on.
  explicit GlobalHotKeys(QWidget* owner);
  // Uses `system` (nullptr: shortcuts only).
  GlobalHotKeys(QWidget* owner, std::unique_ptr<SystemHotKeys> system);
  ~GlobalHotKeys();
  GlobalHotKeys(const GlobalHotKeys&) = delete;
  GlobalHotKeys& operator=(const GlobalHotKeys&) = delete;

  // Registers (or re-registers) hot key `id`; `handler` runs when pressed,
  // from the event loop.
  void Register(int id, const QKeySequence& key, std::function<void()> handler);
  void Unregister(int id);
  bool IsRegistered(int id) const { return keys_.count(id) != 0; }
  // True when the system grabbed the key of `id`; false when it is a
  // shortcut or not registered.
  bool IsSystemWide(int id) const;
  // The fallback shortcut of `id` (nullptr when the system holds the key).
  QShortcut* Shortcut(int id) const;

 private:
  struct Key {
    std::function<void()> handler;
    bool system_wide = false;     // the system holds the key
    QPointer<QShortcut> shortcut;  // otherwise (null once the owner is gone)
  };
  void SystemKeyPressed(int id);
  void RunHandler(int id);

  QWidget* owner_;
  std::unique_ptr<SystemHotKeys> system_;
  std::map<int, Key> keys_;
  // Context of the queued handler calls: they are dropped with this object.
  QObject queue_;
};

// `SetAlphaBlend`: 0..255 sets that opacity, -1 restores full opacity;
// other values do nothing.
void SetAlphaBlend(QWidget* window, int value);

// `TrimMemory`: hands freed heap memory back to the system.
void TrimMemory();

}  // namespace zorbit
