#pragma once
// The window facilities the Windows platform offered, each behind one
// function so a native build could swap in the system call: global hot
// keys (here an application-wide shortcut), layered-window transparency
// (here window opacity) and working-set trimming.
#include <QKeySequence>

#include <functional>
#include <map>

class QShortcut;
class QWidget;

namespace zorbit {

// Hot-key ids of the main window.
inline constexpr int kHotKeyRoom1 = 10003;  // F6..F9: 10003..10006
inline constexpr int kHotKeyInvite = 10007;  // F11
inline constexpr int kHotKeyBoss = 10010;    // F10

class GlobalHotKeys {
 public:
  explicit GlobalHotKeys(QWidget* owner) : owner_(owner) {}
  ~GlobalHotKeys();
  // Registers (or re-registers) hot key `id`; `handler` runs when pressed.
  void Register(int id, const QKeySequence& key, std::function<void()> handler);
  void Unregister(int id);
  bool IsRegistered(int id) const { return keys_.count(id) != 0; }

 private:
  QWidget* owner_;
  std::map<int, QShortcut*> keys_;
};

// `SetAlphaBlend`: 0..255 sets that opacity, -1 restores full opacity;
// other values do nothing.
void SetAlphaBlend(QWidget* window, int value);

// `TrimMemory`: hands freed heap memory back to the system.
void TrimMemory();

}  // namespace zorbit
