#pragma once
// What the shell's bindings of subsystem windows share: the one-line
// question, and a secondary window made the first time it is wanted.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "shell/ui/tform1.h"

namespace zorbit {

// A one-line question; nullopt when cancelled.
std::optional<std::string> AskLine(QWidget* owner, const std::string& caption, const std::string& prompt);

// A one-line question; empty when cancelled.
inline std::string Ask(QWidget* owner, const std::string& caption, const std::string& prompt) {
  return AskLine(owner, caption, prompt).value_or(std::string());
}

// Shows a window and brings it to the front.
inline void Raise(QWidget* w) {
  w->show();
  w->raise();
}

// The window of `window_class`, made in the place of the window that stood
// for it since start-up the first time it is wanted; `connect_it` connects
// a new one.
template <typename W>
W* LazySecondaryWindow(TForm1& form, const char* window_class, const std::function<void(W*)>& connect_it) {
  if (auto* existing = qobject_cast<W*>(form.SecondaryWindow(window_class))) return existing;
  auto* window = new W(&form);
  window->setObjectName(QString::fromLatin1(window_class));
  if (QWidget* old = form.ReplaceSecondaryWindow(window_class, window)) {
    old->deleteLater();
  } else {
    form.AddSecondaryWindow(window_class, window);
  }
  if (connect_it) connect_it(window);
  return window;
}

}  // namespace zorbit
