#pragma once
// A chat display port in front of another that first has the lines waiting
// to be rendered written (`flush`), then forwards the call. Whatever is
// written, read, trimmed or cleared through it therefore comes after the
// lines that arrived before it: the chat display renders room lines in
// batches, and every other writer (notices, the own-line echo, Find, Save)
// goes through this port.
#include <functional>
#include <utility>

#include "chat_text/chat_display_port.h"

namespace zorbit {

class FlushingChatPort : public ChatDisplayPort {
 public:
  FlushingChatPort(ChatDisplayPort& inner, std::function<void()> flush)
      : inner_(inner), flush_(std::move(flush)) {}

  void BeginUpdate() override { Flushed().BeginUpdate(); }
  void EndUpdate() override { Flushed().EndUpdate(); }
  void InsertRtf(std::string_view rtf) override { Flushed().InsertRtf(rtf); }
  void InsertText(std::string_view text, const TextStyle& style) override {
    Flushed().InsertText(text, style);
  }
  void NewParagraph(const TextStyle& style) override { Flushed().NewParagraph(style); }
  int LineCount() const override { return Flushed().LineCount(); }
  std::size_t CharCount() const override { return Flushed().CharCount(); }
  void DeleteFirstChars(int n) override { Flushed().DeleteFirstChars(n); }
  void MoveCaretToEnd() override { Flushed().MoveCaretToEnd(); }
  void ScrollToEnd() override { Flushed().ScrollToEnd(); }
  void Clear() override { Flushed().Clear(); }
  std::string PlainText() const override { return Flushed().PlainText(); }
  void Select(std::size_t start, std::size_t length) override { Flushed().Select(start, length); }
  void SetParagraphCentred(bool centred) override { Flushed().SetParagraphCentred(centred); }

 private:
  // The flush writes through this port too; it is a no-op then, as the
  // waiting lines have been taken out before they are written.
  ChatDisplayPort& Flushed() const {
    if (flush_) flush_();
    return inner_;
  }

  ChatDisplayPort& inner_;
  std::function<void()> flush_;
};

}  // namespace zorbit
