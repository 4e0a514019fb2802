#include "shell/ui/platform_window.h"

#include <QShortcut>
#include <QWidget>

#include "platform/system_hot_keys.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zorbit {

GlobalHotKeys::GlobalHotKeys(QWidget* owner) : GlobalHotKeys(owner, MakeSystemHotKeys()) {}

GlobalHotKeys::GlobalHotKeys(QWidget* owner, std::unique_ptr<SystemHotKeys> system)
    : owner_(owner), system_(std::move(system)) {
  if (system_) system_->SetPressedHandler([this](int id) { SystemKeyPressed(id); });
}

GlobalHotKeys::~GlobalHotKeys() {
  while (!keys_.empty()) Unregister(keys_.begin()->first);
}

void GlobalHotKeys::Register(int id, const QKeySequence& key, std::function<void()> handler) {
  Unregister(id);
  Key& k = keys_[id];
  k.handler = std::move(handler);
  // The system takes a single key without modifiers; anything else, or a
  // key it refuses, is a shortcut.
  if (system_ && key.count() == 1 && key[0].keyboardModifiers() == Qt::NoModifier &&
      system_->Grab(id, static_cast<int>(key[0].key()))) {
    k.system_wide = true;
    return;
  }
  k.shortcut = new QShortcut(key, owner_);
  k.shortcut->setContext(Qt::ApplicationShortcut);
  QObject::connect(k.shortcut, &QShortcut::activated, &queue_, [this, id] { RunHandler(id); });
}

void GlobalHotKeys::Unregister(int id) {
  auto it = keys_.find(id);
  if (it == keys_.end()) return;
  if (it->second.system_wide) {
    system_->Release(id);
  } else {
    delete it->second.shortcut.data();
  }
  keys_.erase(it);
}

bool GlobalHotKeys::IsSystemWide(int id) const {
  auto it = keys_.find(id);
  return it != keys_.end() && it->second.system_wide;
}

QShortcut* GlobalHotKeys::Shortcut(int id) const {
  auto it = keys_.find(id);
  return it == keys_.end() ? nullptr : it->second.shortcut.data();
}

void GlobalHotKeys::SystemKeyPressed(int id) {
  // The press comes from inside the native event filter: the handler (which
  // may show or hide windows) runs once that event is done.
  QMetaObject::invokeMethod(
      &queue_,
      [this, id] {
        if (IsSystemWide(id)) RunHandler(id);
      },
      Qt::QueuedConnection);
}

void GlobalHotKeys::RunHandler(int id) {
  auto it = keys_.find(id);
  if (it == keys_.end()) return;
  // A copy: the handler may register its own key again.
  const std::function<void()> handler = it->second.handler;
  if (handler) handler();
}

void SetAlphaBlend(QWidget* window, int value) {
  if (!window) return;
  if (value == -1) {
    window->setWindowOpacity(1.0);
  } else if (value >= 0 && value <= 255) {
    window->setWindowOpacity(value / 255.0);
  }
}

void TrimMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace zorbit
