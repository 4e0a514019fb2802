#pragma once
// The input box `Richedit2`: a plain-text QTextEdit whose keys drive the
// composer. Enter sends (with "Send On Enter"; otherwise it breaks the
// line and only "Send" sends), the right arrow completes IDs from the room's
// user list, the up arrow opens the history drop-down, Space and apostrophe
// mark misspelt words while the "ABC" dictionary is on. Every decision is
// the composer's; this class only moves text between the widget and it.
//
// While the effects toggle is on, a timer shows the chosen effect on the
// typed text: the characters are painted in the colours the chat display
// would give them. The colours are an overlay on the block layouts, not
// character formats, so the text, its undo history and the typing
// attributes (the toolbar's) are left as they are.
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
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
  SpellDictionary& Dictionary() { return dictionary_; }

  // The history drop-down over the box (4 pixels narrower), opened.
  void ShowHistory();
  QComboBox* HistoryBox() const { return history_box_; }

  // Typing attributes from the toolbar: colour, size, font, styles.
  void ApplyTypingAttributes();

  // The text as the system's CP1252 bytes.
  std::string TextBytes() const;

  // The live effect preview. Starts the preview timer when the effects
  // toggle is on; when it is off, stops it and shows the text in its own
  // (toolbar) colours again. The main window calls it when the toggle
  // changes; every key and every send call it too.
  void SyncEffectPreview();
  // One tick of the preview timer: colours the text with the effect when
  // the text or the effect changed since the last rendering.
  void RenderEffectPreview();
  static constexpr int kPreviewIntervalMs = 400;
  const QTimer& PreviewTimer() const { return preview_timer_; }
  // How many times the preview coloured the text.
  int PreviewRenders() const { return preview_renders_; }

 signals:
  // Enter or "Send" handed a text to the composer.
  void submitted(const zorbit::SubmitResult& result);
  // A mouse button went down in the box (it resumes a paused display).
  void mousePressed();
  // A key went down in the box, before the box acts on it (it resumes a
  // paused display too). Every key counts, also one the box swallows.
  void keyPressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Submit(SubmitKey key);
  bool CompleteId();
  void MarkLastWord();
  void PaintPreview(const std::string& effectMarkup);
  void ClearPreview();

  MessageComposer& composer_;
  SpellDictionary dictionary_;
  std::function<std::vector<std::string>()> room_ids_;
  QPointer<QComboBox> history_box_;

  QTimer preview_timer_;
  bool preview_dirty_ = true;      // the document changed since the last rendering
  bool preview_painting_ = false;  // our own overlay change, not an edit
  std::string preview_markup_;     // the effect of the last rendering
  int preview_renders_ = 0;
};

}  // namespace zorbit
