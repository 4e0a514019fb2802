#include "shell/ui/platform_window.h"

#include <QShortcut>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zorbit {

GlobalHotKeys::~GlobalHotKeys() {
  for (auto& [id, shortcut] : keys_) delete shortcut;
}

void GlobalHotKeys::Register(int id, const QKeySequence& key, std::function<void()> handler) {
  Unregister(id);
  auto* shortcut = new QShortcut(key, owner_);
  shortcut->setContext(Qt::ApplicationShortcut);
  QObject::connect(shortcut, &QShortcut::activated, owner_, std::move(handler));
  keys_[id] = shortcut;
}

void GlobalHotKeys::Unregister(int id) {
  auto it = keys_.find(id);
  if (it == keys_.end()) return;
  delete it->second;
  keys_.erase(it);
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
