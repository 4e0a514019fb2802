#pragma once
// The input box `Richedit2` on a real composer whose packets and echoes are
// recorded, with key presses sent as the user would type them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "composer_recorders.h"

namespace zorbit::testing {

class InputBoxRig : public ::testing::Test {
 protected:
  explicit InputBoxRig(ComposerSettings initial = {}) : settings(std::move(initial)) {}

  void Key(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(box, &e);
  }
  void Type(const QString& text) {
    for (const QChar c : text) Key(c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A, QString(c));
  }

  ComposerSettings settings;
  HackersDictionary dict;
  RecordingSender sender;
  RecordingEcho echo;
  ChatSender chat{sender, echo, settings};
  MessageComposer composer{chat, settings, dict};
  QWidget window;
  InputRichEdit* box = new InputRichEdit(composer, &window);
};

}  // namespace zorbit::testing
