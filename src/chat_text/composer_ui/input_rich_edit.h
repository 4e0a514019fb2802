#pragma once
// The input box `Richedit2`: a plain-text QTextEdit whose keys drive the
// composer. Enter sends (with "Send On Enter"; otherwise it breaks the
// line and only "Send" sends), the right arrow completes IDs from the room's
// user list, the up arrow opens the history drop-down, Space and apostrophe
// mark misspelt words while the "ABC" dictionary is on. Every decision is
// the composer's; this class only moves text between the widget and it.
#include <QPointer>
#include <QTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "chat_text/composer/message_composer.h"
#include "chat_text/composer/spell_dictionary.h"

#include <QComboBox>

namespace zorbit {

class InputRichEdit : public QTextEdit {
  Q_OBJECT

 public:
  // While the effects toggle is on, no text is typed past this length.
  static constexpr int kEffectInputLimit = 600;

  InputRichEdit(MessageComposer& composer, QWidget* parent = nullptr);
  ~InputRichEdit() override;

  // The room's user list in its order (ID completion).
  void SetRoomIds(std::function<std::vector<std::string>()> ids) { room_ids_ = std::move(ids); }

  // The "Send" button.
  void Send();

  // The "ABC" toggle: loads or releases "dictionary.txt" of `folder` (empty:
  // the program folder). The result's texts go to the status bar and, when
  // the file is missing, to the chat display.
  DictionaryLoad SetSpellChecking(bool on, const std::string& folder = {});
  const SpellDictionary& Dictionary() const { return dictionary_; }

  // The history drop-down over the box (4 pixels narrower), opened.
  void ShowHistory();
  QComboBox* HistoryBox() const { return history_box_; }

  // Typing attributes from the toolbar: colour, size, font, styles.
  void ApplyTypingAttributes();

  // The text as the system's CP1252 bytes.
  std::string TextBytes() const;

 signals:
  // Enter or "Send" handed a text to the composer.
  void submitted(const zorbit::SubmitResult& result);
  // A mouse button went down in the box (it resumes a paused display).
  void mousePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Submit(SubmitKey key);
  bool CompleteId();
  void MarkLastWord();

  MessageComposer& composer_;
  SpellDictionary dictionary_;
  std::function<std::vector<std::string>()> room_ids_;
  QPointer<QComboBox> history_box_;
};

}  // namespace zorbit
