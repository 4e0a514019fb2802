/*
 * Stands in for the chat display in tests. Every insert is kept in inserts, and the plain text
 * mirrors what a reader would see. Counters record update nesting, deletes, caret moves and
 * scrolls, so tests can check the calls a display made.
 */
#pragma once
// A chat display port that keeps the display as plain text ("\n" between
// paragraphs; an RTF insertion shows as "[rtf]") and records every call.
#include <algorithm>
#include <string>
#include <vector>

#include "chat_text/chat_display_port.h"

namespace zorbit::testing {

class RecordingDisplay : public ChatDisplayPort {
 public:
  struct Insert {
    std::string text;  // the text, or the RTF
    TextStyle style;
    bool rtf = false;
  };
  void BeginUpdate() override { ++depth; }
  void EndUpdate() override { --depth; }
  // RTF is not parsed: the mirror gets a five-character "[rtf]", which CharCount and
  // DeleteFirstChars count like any other text.
  void InsertRtf(std::string_view rtf) override {
    inserts.push_back({std::string(rtf), {}, true});
    text += "[rtf]";
  }
  void InsertText(std::string_view t, const TextStyle& style) override {
    inserts.push_back({std::string(t), style, false});
    text += t;
  }
  void NewParagraph(const TextStyle& style) override {
    text += '\n';
    paragraphStyle = style;
  }
  // An empty display counts as one line.
  int LineCount() const override {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  std::size_t CharCount() const override { return text.size(); }
  void DeleteFirstChars(int n) override {
    // n is clamped to the text's length, so asking to delete more than there is empties the text.
    text.erase(0, std::min<std::size_t>(static_cast<std::size_t>(n), text.size()));
    ++deletes;
  }
  void MoveCaretToEnd() override { ++caretMoves; }
  void ScrollToEnd() override { ++scrolls; }
  // Clearing touches only the mirror; inserts and counters keep their history.
  void Clear() override { text.clear(); }
  std::string PlainText() const override { return text; }
  void Select(std::size_t start, std::size_t length) override {
    selStart = start;
    selLength = length;
  }

  std::string text;
  std::vector<Insert> inserts;
  TextStyle paragraphStyle;
  int depth = 0;
  int deletes = 0;
  int caretMoves = 0;
  int scrolls = 0;
  std::size_t selStart = 0, selLength = 0;
};

}  // namespace zorbit::testing
