#pragma once

// The chat display port on a TMyRichEdit: how the main window hands its
// `Richedit1` to the chat display logic. CP1252 texts become Unicode here.

#include "chat_text/chat_display_port.h"
#include "platform/richedit/tmy_rich_edit.h"

namespace zorbit {

// The character format of a selection style.
QTextCharFormat ToCharFormat(const TextStyle& style);

class RichEditChatPort : public ChatDisplayPort {
 public:
  explicit RichEditChatPort(TMyRichEdit& edit) : edit_(edit) {}

  void BeginUpdate() override { edit_.BeginUpdate(); }
  void EndUpdate() override { edit_.EndUpdate(); }
  void InsertRtf(std::string_view rtf) override;
  void InsertText(std::string_view text, const TextStyle& style) override;
  void NewParagraph(const TextStyle& style) override;
  int LineCount() const override { return edit_.LineCount(); }
  std::size_t CharCount() const override;
  void DeleteFirstChars(int n) override { edit_.DeleteFirstChars(n); }
  void MoveCaretToEnd() override { edit_.MoveCaretToEnd(); }
  void ScrollToEnd() override { edit_.ScrollToEnd(); }
  void Clear() override { edit_.clear(); }
  std::string PlainText() const override;
  void Select(std::size_t start, std::size_t length) override;
  void SetParagraphCentred(bool centred) override {
    edit_.SetParagraphAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
  }

 private:
  TMyRichEdit& edit_;
};

}  // namespace zorbit
