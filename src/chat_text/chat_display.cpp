/*
 * Draws incoming room lines into a rich-text control through ChatDisplayPort, and tracks the pause
 * and "Scroll" state that governs scrolling and trimming. QueueRoomLine filters each line and
 * queues it; RenderWaiting later draws the whole queue inside one BeginUpdate/EndUpdate pair,
 * trims if asked, scrolls and reports the sent-line count. selection_ carries the text style from
 * avatar to speaker to message, and ResetSelection returns it to the base style before each new
 * paragraph. Pause and Scroll change only through SetPaused and SetScrollChecked, which mirror
 * each change into the hooks.
 */
#include "chat_text/chat_display.h"

#include <algorithm>
#include <utility>

#include "chat_text/rtf_builder.h"
#include "chat_text/text_helpers.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

constexpr std::string_view kCheetaPrefix = "cheeta_";

// Removes one trailing CR LF only: "hi\r\n\r\n" becomes "hi\r\n", and "hi\n" is kept as it is.
std::string WithoutTrailingCrLf(std::string_view text) {
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  return std::string(text);
}

}  // namespace

std::string AvatarPictureFile(std::string_view avatarName) {
  // "cheeta_Bob" maps to "cheeta_avs/Bob" and "Bob" to "visagio/Bob". A "cheeta_" name whose rest
  // is invalid gives empty with no fallback to the visagio folder, and the case-sensitive test
  // leaves "Cheeta_Bob" on the visagio path.
  if (markup::StartsWith(avatarName, kCheetaPrefix, markup::Case::Sensitive)) {
    const std::string_view rest = avatarName.substr(kCheetaPrefix.size());
    return AvatarNameIsValid(rest) ? "cheeta_avs/" + std::string(rest) : std::string();
  }
  return AvatarNameIsValid(avatarName) ? "visagio/" + std::string(avatarName) : std::string();
}

std::string RepeatKey(const DecodedLine& line) {
  // Effect lines are keyed by their section text alone, so two effect lines whose sections match
  // count as repeats whatever else differs.
  if (line.Effect != LineEffect::None) return PlainText(line.SectionText);
  return PlainText(WithoutTrailingCrLf(line.Text));
}

std::optional<std::size_t> FindInText(std::string_view text, std::size_t selStart,
                                      std::size_t selLength, std::string_view needle,
                                      bool matchCase) {
  if (needle.empty()) return std::nullopt;
  // A selection starting at 5 with length 3 searches from 8, past the selected text; with no
  // selection the search starts at the caret at 5, so a match right there is found. A start beyond
  // the text gives no match.
  std::size_t from = selLength > 0 ? selStart + selLength : selStart;
  if (from > text.size()) return std::nullopt;
  const std::size_t at = markup::Find(
      text, needle, from, matchCase ? markup::Case::Sensitive : markup::Case::Insensitive);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

ChatDisplay::ChatDisplay(ChatDisplayPort& port, ChatDisplayOptions options,
                         ChatDisplayHooks hooks, SmileySource* smileys)
    : port_(port), options_(options), hooks_(std::move(hooks)), smileys_(smileys) {
  ResetSelection();
}

void ChatDisplay::InsertRtf(std::string_view rtf) { port_.InsertRtf(rtf); }

void ChatDisplay::ScrollToEnd() {
  if (!queued_.empty()) return;
  port_.ScrollToEnd();
}

int ChatDisplay::LineLimit() const {
  return options_.chatBuffer > 0 ? options_.chatBuffer : kDefaultLimit;
}

void ChatDisplay::TrimDisplay(int limit) {
  if (!scrollChecked_) return;
  if (!queued_.empty()) {
    // A trim asked for while lines wait is kept for RenderWaiting, and a later request replaces an
    // earlier one.
    trimAfterFlush_ = limit;
    return;
  }
  if (limit <= 0) limit = LineLimit();
  // Each step removes characters, so the loop ends with the text at the
  // latest (a limit of one line would otherwise never be reached). The
  // steps of one trim are one change of the display, laid out once.
  if (port_.LineCount() >= limit) {
    port_.BeginUpdate();
    // The test is >=, so the display ends below the limit: with a limit of 200 and 250 lines,
    // 300-character blocks are deleted until at most 199 lines remain.
    while (port_.LineCount() >= limit && port_.CharCount() > 0) {
      port_.DeleteFirstChars(kTrimBlock);
    }
    port_.EndUpdate();
  }
  port_.MoveCaretToEnd();
}

void ChatDisplay::ResetSelection() {
  selection_ = TextStyle{};
  selection_.fontName = "Arial";
  selection_.size = options_.baseSize;
}

// Only switches styles off; codes that switch them on go into the RTF style or word style in
// WriteMessage.
void ChatDisplay::ApplyOffCodes(bool boldOff, bool italicOff, bool underlineOff) {
  if (boldOff) selection_.bold = false;
  if (italicOff) selection_.italic = false;
  if (underlineOff) selection_.underline = false;
}

void ChatDisplay::WriteSpeaker(const ChatSpeaker& speaker, bool isEmote) {
  // The ID copies selection_ for its size, then sets its own font, bold, italic for friends and a
  // colour in which the name alert wins over buddy: a friend who said my name gets the alert
  // colour yet stays italic.
  TextStyle id = selection_;
  id.fontName = "Arial";
  id.bold = true;
  id.italic = speaker.isFriend;
  id.underline = false;
  id.colour = speaker.saidMyName ? options_.alertIdColour
              : speaker.isFriend ? options_.buddyIdColour
                                 : options_.theirIdColour;
  std::string name = speaker.id;
  if (speaker.chatClient == "Zorbit") name += '*';
  port_.InsertText(name, id);

  TextStyle plain = selection_;
  plain.fontName = "Arial";
  plain.colour = Rgb{0, 0, 0};
  plain.bold = plain.italic = plain.underline = false;
  // The selection is left plain black, so the separator and the text after it start unstyled;
  // emotes get a space, other lines ": ".
  selection_ = plain;
  port_.InsertText(isEmote ? " " : ": ", plain);
}

void ChatDisplay::WriteMessage(const DecodedLine& line) {
  // selection_ takes the line's size, but the effect cases override it with 10, the size at which
  // Alw words are drawn; the RTF style keeps the line's own size.
  selection_.size = line.FontSize;
  RtfLineStyle style;
  style.size = line.FontSize;
  style.fontName = line.FontName;
  switch (line.Effect) {
    case LineEffect::Fade:
    case LineEffect::Alt: {
      selection_.size = 10;
      if (!line.FontName.empty()) selection_.fontName = line.FontName;
      // Off codes from both the markup and the section clear the selection; on codes of the
      // section alone become the RTF style of the section text.
      const StyledText markupStyles = ApplyStyleCodes(line.Markup);
      ApplyOffCodes(markupStyles.boldOff, markupStyles.italicOff, markupStyles.underlineOff);
      const StyledText section = ApplyStyleCodes(line.SectionText);
      ApplyOffCodes(section.boldOff, section.italicOff, section.underlineOff);
      style.bold = section.bold;
      style.italic = section.italic;
      style.underline = section.underline;
      port_.InsertRtf(BuildRtf(line.Markup, true, true, style, section.text, smileys_));
      break;
    }
    case LineEffect::Alw: {
      selection_.size = 10;
      if (!line.FontName.empty()) selection_.fontName = line.FontName;
      const StyledText section = ApplyStyleCodes(line.SectionText);
      ApplyOffCodes(section.boldOff, section.italicOff, section.underlineOff);
      // Each word inherits the selection's styles plus any that the section switches on; its
      // colour comes from AlternateWords, and a smiley without picture RTF is dropped.
      TextStyle word = selection_;
      word.bold = word.bold || section.bold;
      word.italic = word.italic || section.italic;
      word.underline = word.underline || section.underline;
      if (smileys_) smileys_->StartLine();
      for (const AlwPiece& piece : AlternateWords(line.Colours, section.text, smileys_)) {
        if (piece.smiley) {
          const std::string picture = smileys_ ? smileys_->PictureRtf(piece.text) : std::string();
          if (!picture.empty()) port_.InsertRtf("{\\rtf1 " + picture + "}");
          continue;
        }
        word.colour = piece.colour;
        port_.InsertText(piece.text, word);
      }
      break;
    }
    case LineEffect::None: {
      if (!line.FontName.empty()) selection_.fontName = line.FontName;
      const StyledText markupStyles = ApplyStyleCodes(line.Markup);
      ApplyOffCodes(markupStyles.boldOff, markupStyles.italicOff, markupStyles.underlineOff);
      // The style codes of the text are written as RTF words at their place,
      // so the body starts unstyled: a bold word in the middle of a line
      // stays the only bold word.
      const std::string text = WithoutTrailingCrLf(line.Text);
      port_.InsertRtf(BuildRtf(line.Markup, true, true, style, text, smileys_));
      break;
    }
  }
}

bool ChatDisplay::QueueRoomLine(const ChatSpeaker& speaker, const DecodedLine& line,
                                bool isEmote) {
  // The checks run in this order: ignored speaker, repeat of the last shown key, then nothing
  // visible; a rejected line changes no state.
  if (speaker.ignored) return false;
  std::string key = RepeatKey(line);
  if (key == lastShown_) return false;
  // An effect line counts as visible when its section has text, even if VisibleText is empty.
  const bool nothingVisible =
      line.VisibleText.empty() && (line.Effect == LineEffect::None || line.SectionText.empty());
  if (nothingVisible) return false;

  // lastShown_ is updated at queue time, so the next line is tested against this one even before
  // either is drawn.
  lastShown_ = std::move(key);
  queued_.push_back(QueuedLine{speaker, line, isEmote});
  DropOverflow();
  if (hooks_.lineShown) hooks_.lineShown(speaker.id, lastShown_);
  // Without a flushWanted hook each line is drawn at once without trimming; with it, only the
  // first line of a batch asks for a flush, so one request covers the whole batch.
  if (!hooks_.flushWanted) {
    RenderWaiting(/*trim=*/false);
  } else if (queued_.size() == 1) {
    hooks_.flushWanted();
  }
  return true;
}

bool ChatDisplay::ShowRoomLine(const ChatSpeaker& speaker, const DecodedLine& line,
                               bool isEmote) {
  if (!QueueRoomLine(speaker, line, isEmote)) return false;
  RenderWaiting(/*trim=*/false);
  return true;
}

void ChatDisplay::DropOverflow() {
  // Only the newest LineLimit lines are kept and the rest count as skipped: 250 waiting lines with
  // a limit of 200 lose the 50 oldest.
  if (!scrollChecked_) return;
  const std::size_t limit = static_cast<std::size_t>(LineLimit());
  while (queued_.size() > limit) {
    queued_.pop_front();
    ++skipped_;
  }
}

// Passing true makes the batch trim to the chat buffer even when no trim was asked for.
void ChatDisplay::FlushPending() { RenderWaiting(/*trim=*/true); }

void ChatDisplay::RenderWaiting(bool trim) {
  if (queued_.empty()) return;
  DropOverflow();
  // Taken out first: the port may be one that flushes before each call.
  std::deque<QueuedLine> lines;
  // Because queued_ is already empty when TrimDisplay runs below, it trims at once instead of
  // storing the limit again.
  lines.swap(queued_);
  // A stored trim request is used once and cleared; with trim true and none stored, 0 makes
  // TrimDisplay use LineLimit.
  std::optional<int> limit = std::exchange(trimAfterFlush_, std::nullopt);
  if (trim && !limit) limit = 0;
  port_.BeginUpdate();
  for (const QueuedLine& q : lines) RenderRoomLine(q);
  // Inside the same update, so the display is laid out once.
  if (limit) TrimDisplay(*limit);
  port_.EndUpdate();
  port_.ScrollToEnd();
  if (hooks_.showSentLines) hooks_.showSentLines(sentLines_);
}

void ChatDisplay::InsertAvatar(std::string_view avatarName) {
  // Both the avatar option and the hook are required; an invalid name or a missing picture inserts
  // nothing, not even the space.
  if (!options_.visagioOn || !hooks_.avatarRtf) return;
  const std::string file = AvatarPictureFile(avatarName);
  if (file.empty()) return;
  const std::string picture = hooks_.avatarRtf(file);
  if (picture.empty()) return;
  port_.InsertRtf(picture);
  port_.InsertText(" ", selection_);
}

void ChatDisplay::RenderRoomLine(const QueuedLine& q) {
  // The order is fixed: avatar, coloured ID, message, then ResetSelection, so the new paragraph
  // starts in the base style.
  InsertAvatar(q.speaker.avatarName);
  WriteSpeaker(q.speaker, q.isEmote);
  WriteMessage(q.line);
  ResetSelection();
  port_.NewParagraph(selection_);
}

void ChatDisplay::FinishLine(bool ownLine) {
  port_.BeginUpdate();
  if (ownLine) port_.InsertText(" ", selection_);
  ResetSelection();
  port_.NewParagraph(selection_);
  port_.EndUpdate();
  port_.ScrollToEnd();
  ownLineRendering_ = false;
  if (hooks_.showSentLines) hooks_.showSentLines(sentLines_);
}

void ChatDisplay::Status(const std::string& text) {
  if (hooks_.status) hooks_.status(text);
}

void ChatDisplay::SetPaused(bool paused) {
  paused_ = paused;
  if (hooks_.setPaused) hooks_.setPaused(paused);
}

void ChatDisplay::SetScrollChecked(bool checked) {
  scrollChecked_ = checked;
  if (hooks_.scrollChecked) hooks_.scrollChecked(checked);
}

void ChatDisplay::DispatchPending() {
  if (hooks_.dispatchPending) hooks_.dispatchPending();
}

// Unchecking Scroll also stops TrimDisplay and DropOverflow until it is checked again.
void ChatDisplay::OnDisplayMousePress() { SetScrollChecked(false); }

void ChatDisplay::OnDisplayMouseDrag() {
  if (paused_) return;
  SetPaused(true);
  Status("Pause On..");
}

void ChatDisplay::OnInputMousePress() {
  // Nothing is resumed unless the display is paused and no own line is rendering; otherwise the
  // caret goes to the end, the pause ends and the input collected during it is dispatched.
  if (!paused_ || ownLineRendering_) return;
  port_.MoveCaretToEnd();
  SetPaused(false);
  Status("Pause Off..");
  DispatchPending();
}

void ChatDisplay::OnScrollMenu() {
  // Checking Scroll also dispatches input collected meanwhile, and unchecking does not; the input
  // box takes focus in both cases.
  if (!scrollChecked_) {
    SetScrollChecked(true);
    Status("Scroll On... (Pause Off)");
    DispatchPending();
  } else {
    SetScrollChecked(false);
  }
  if (hooks_.focusInput) hooks_.focusInput();
}

void ChatDisplay::OnTimerTick(bool displayHasFocus) {
  // The timer restores Scroll and ends a pause only while no own line is rendering and the display
  // lacks focus, so nothing changes while the display has focus.
  if (ownLineRendering_ || displayHasFocus) return;
  if (!scrollChecked_) {
    SetScrollChecked(true);
    port_.ScrollToEnd();
  }
  if (paused_) SetPaused(false);
}

bool ChatDisplay::Find(std::string_view needle, std::size_t selStart, std::size_t selLength,
                       bool matchCase) {
  const std::string text = port_.PlainText();
  const std::optional<std::size_t> at = FindInText(text, selStart, selLength, needle, matchCase);
  if (!at) {
    if (hooks_.showMessage) hooks_.showMessage("Unable to find \"" + std::string(needle) + "\"");
    return false;
  }
  port_.Select(*at, needle.size());
  return true;
}

std::string ChatDisplay::TextForSaving() const {
  const std::string text = port_.PlainText();
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  // Each LF becomes CR LF, so "a\nb" is saved as "a\r\nb"; the reserve adds about one sixteenth
  // for the extra bytes.
  for (char c : text) {
    if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

void ChatDisplay::ClearChatText() {
  // Waiting lines count as skipped and a stored trim is dropped; lastShown_ is kept, so a repeat
  // of the last line is still refused until ForgetLastShown.
  skipped_ += static_cast<std::int64_t>(queued_.size());
  queued_.clear();
  trimAfterFlush_.reset();
  port_.Clear();
  sentLines_ = 0;
  if (hooks_.showSentLines) hooks_.showSentLines(sentLines_);
}

void ChatDisplay::CountSentLine() {
  ++sentLines_;
  if (hooks_.showSentLines) hooks_.showSentLines(sentLines_);
}

}  // namespace zorbit
