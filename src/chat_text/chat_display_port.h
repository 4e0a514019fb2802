#pragma once

// The narrow port through which the chat display logic writes into the
// rich-text control. The main window's TMyRichEdit implements it (through a
// small adapter); tests implement it with a recorder. Texts are CP1252.

#include <cstddef>
#include <string>
#include <string_view>

#include "chat_text/escape_codes.h"

namespace zorbit {

// The attributes of the control's selection: what typed-in text gets.
struct TextStyle {
  std::string fontName = "Arial";
  int size = 10;  // points
  Rgb colour{0, 0, 0};
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class ChatDisplayPort {
 public:
  virtual ~ChatDisplayPort() = default;
  // Brackets one line's changes so it appears at once.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Streams an RTF text in at the end of the display.
  virtual void InsertRtf(std::string_view rtf) = 0;
  // Inserts text at the end with the given selection attributes.
  virtual void InsertText(std::string_view text, const TextStyle& style) = 0;
  // Starts a new paragraph at the end.
  virtual void NewParagraph(const TextStyle& style) = 0;
  virtual int LineCount() const = 0;
  // Characters in the display (an embedded picture is one).
  virtual std::size_t CharCount() const = 0;
  // Deletes the first n characters of the display.
  virtual void DeleteFirstChars(int n) = 0;
  virtual void MoveCaretToEnd() = 0;
  virtual void ScrollToEnd() = 0;
  virtual void Clear() = 0;
  // The display's text, paragraphs separated by "\n".
  virtual std::string PlainText() const = 0;
  // Selects `length` characters from `start` and gives the display the
  // keyboard focus (Find).
  virtual void Select(std::size_t start, std::size_t length) = 0;
  // The paragraph alignment of the last paragraph and those that follow:
  // centred or left ("/blitz", "/cls").
  virtual void SetParagraphCentred(bool /*centred*/) {}
};

}  // namespace zorbit
