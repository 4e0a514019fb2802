/*
 * Implements the input box: keys that hand text to the MessageComposer, ID completion, the history
 * drop-down, spell marking and a timed effect preview. Text crosses between the widget and the
 * composer as CP1252 bytes. The preview rests on three fields: dirty, set by edits made outside
 * painting; painting, which guards the overlay's own changes; and the markup last drawn. The timer
 * started in SyncEffectPreview drives RenderEffectPreview, which paints again only when the text
 * or the effect has changed.
 */
#include "chat_text/composer_ui/input_rich_edit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "chat_text/composer/chat_line_composer.h"
#include "chat_text/composer/effect_tag.h"
#include "chat_text/rtf_builder.h"
#include "platform/cp1252.h"
#include "platform/font_map.h"

namespace zorbit {
namespace {

bool InsertsText(const QKeyEvent* e) {
  // Only a printable first character counts as typing. Arrows, Backspace and Delete carry no
  // printable text, so they still work past the effect limit.
  return !e->text().isEmpty() && e->text().at(0).isPrint();
}

// The effect tag a sent line would carry: the cloned tag when there is one,
// else the Fade Selector's. Empty when no colour is readable.
std::string EffectMarkup(const ComposerSettings& s) {
  // A cloned tag wins and is wrapped in angle brackets here; otherwise the Fade Selector's opening
  // tag is used.
  if (!s.clonedEffectTag.empty()) return "<" + s.clonedEffectTag + ">";
  return BuildEffectTag(s.effectKind, s.fadeColours).open;
}

// The text as bytes with one byte per character of `plain`, so that byte i
// is character i (a line break reads as the space it is sent as).
std::string PreviewBytes(QString plain) {
  plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
  std::string bytes = ToCp1252(plain);
  // The fast path is taken when the conversion gives one byte per character. Otherwise each
  // character is converted alone, with '?' for any that does not give exactly one byte, so byte i
  // still matches document position i for PaintPreview.
  if (bytes.size() == static_cast<std::size_t>(plain.size())) return bytes;
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(plain.size()));
  for (const QChar c : plain) {
    const std::string one = ToCp1252(QString(c));
    bytes += one.size() == 1 ? one[0] : '?';
  }
  return bytes;
}

}  // namespace

InputRichEdit::InputRichEdit(MessageComposer& composer, QWidget* parent)
    : QTextEdit(parent), composer_(composer) {
  setObjectName(QStringLiteral("Richedit2"));
  setAcceptRichText(false);
  preview_timer_.setInterval(kPreviewIntervalMs);
  connect(&preview_timer_, &QTimer::timeout, this, &InputRichEdit::RenderEffectPreview);
  // Any change to the document marks the preview dirty, except a change made while the overlay is
  // being painted or cleared.
  connect(document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
    if (!preview_painting_) preview_dirty_ = true;
  });
  ApplyTypingAttributes();
}

// The drop-down is parented to the parent widget when there is one, so it is deleted here. The
// QPointer reads null if it is already gone.
InputRichEdit::~InputRichEdit() { delete history_box_; }

std::string InputRichEdit::TextBytes() const { return ToCp1252(toPlainText()); }

void InputRichEdit::Send() { Submit(SubmitKey::kSendButton); }

void InputRichEdit::Submit(SubmitKey key) {
  const SubmitResult result = composer_.Submit(TextBytes(), key);
  // The composer decides whether the box is emptied. Typing attributes are set again afterwards,
  // so the next line takes the toolbar's format.
  if (result.clearInput) clear();
  setFocus();
  ApplyTypingAttributes();
  emit submitted(result);
}

void InputRichEdit::mousePressEvent(QMouseEvent* event) {
  emit mousePressed();
  QTextEdit::mousePressEvent(event);
}

void InputRichEdit::keyPressEvent(QKeyEvent* event) {
  emit keyPressed();
  const ComposerSettings& s = composer_.Settings();
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;

  // With an effect on, a long text would not fit the effect: typing stops
  // (editing and moving keys still work, so the text can be shortened).
  if (s.effectsOn && toPlainText().size() > kEffectInputLimit && (enter || InsertsText(event))) {
    event->accept();
    return;
  }
  // These keys end the current completion, so the next Right arrow starts a fresh one.
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Space)
    composer_.Completion().restart = true;

  if (enter) {
    // The caret moves to the end first, so both sending and a Shift+Enter line break act on the
    // end of the text.
    moveCursor(QTextCursor::End);
    composer_.Completion().restart = true;
    if (s.sendOnEnter && !(event->modifiers() & Qt::ShiftModifier)) {
      Submit(SubmitKey::kEnter);
      event->accept();
      return;
    }
    QTextEdit::keyPressEvent(event);  // "CR/LF on Enter": a line break
    return;
  }
  // Right completes only when the text is not empty and the completion changed something;
  // otherwise it falls through and moves the caret as usual.
  if (key == Qt::Key_Right && !toPlainText().isEmpty() && CompleteId()) {
    event->accept();
    ApplyTypingAttributes();
    return;
  }
  if (key == Qt::Key_Up) {
    ShowHistory();
    event->accept();
    return;
  }

  QTextEdit::keyPressEvent(event);
  // Marking runs after the base handler has inserted the space or apostrophe, so the caret sits
  // just past the word that ended.
  if ((key == Qt::Key_Space || key == Qt::Key_Apostrophe) && dictionary_.IsLoaded()) MarkLastWord();
  ApplyTypingAttributes();
}

bool InputRichEdit::CompleteId() {
  const ComposerSettings& s = composer_.Settings();
  CompletionOptions options;
  options.parens = s.autoCompleteParens;
  if (s.smartAutocomplete) {
    options.displayName = [this](const std::string& id) { return composer_.Hooks().GreetingName(id); };
  }
  // With no room-ID supplier set, the list is empty.
  const std::vector<std::string> ids = room_ids_ ? room_ids_() : std::vector<std::string>{};
  const std::string text = TextBytes();
  const auto edit = zorbit::CompleteId(text, static_cast<std::size_t>(textCursor().position()), ids,
                                       composer_.Completion(), options);
  if (!edit.changed) return false;
  setPlainText(FromCp1252(edit.text));
  QTextCursor c = textCursor();
  // The caret is clamped to the new text's length before it is set.
  c.setPosition(static_cast<int>(std::min<std::size_t>(edit.caret, edit.text.size())));
  setTextCursor(c);
  return true;
}

void InputRichEdit::MarkLastWord() {
  const std::string text = TextBytes();
  const WordSpan span = LastWordBefore(text, static_cast<std::size_t>(textCursor().position()));
  if (span.start == span.end) return;
  const std::string word = text.substr(span.start, span.end - span.start);
  QTextCursor c(document());
  c.setPosition(static_cast<int>(span.start));
  c.setPosition(static_cast<int>(span.end), QTextCursor::KeepAnchor);
  QTextCharFormat f;
  if (IsMisspelt(dictionary_, word)) {
    f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    f.setUnderlineColor(Qt::red);
  } else {
    // A known word gets NoUnderline explicitly, which removes a wave left from an earlier marking.
    // mergeCharFormat changes only the underline, not colour or font.
    f.setUnderlineStyle(QTextCharFormat::NoUnderline);
  }
  c.mergeCharFormat(f);
}

DictionaryLoad InputRichEdit::SetSpellChecking(bool on, const std::string& folder) {
  if (!on) {
    DictionaryLoad off;
    off.status = dictionary_.Release();
    return off;
  }
  return dictionary_.Load(folder);
}

void InputRichEdit::ShowHistory() {
  QWidget* host = parentWidget() ? parentWidget() : this;
  // The drop-down is created once and refilled from the history on every call.
  if (!history_box_) {
    history_box_ = new QComboBox(host);
    history_box_->setObjectName(QStringLiteral("ComboBox1"));
    connect(history_box_, &QComboBox::activated, this, [this](int index) {
      if (!history_box_ || index < 0) return;
      setPlainText(history_box_->itemText(index));
      moveCursor(QTextCursor::End);
      history_box_->hide();
      setFocus();
    });
  }
  history_box_->clear();
  for (const auto& entry : composer_.History().Entries()) history_box_->addItem(FromCp1252(entry));
  // The box's own geometry is in its parent's coordinates, which is where the drop-down lives;
  // when the drop-down is hosted in the box itself, its rect() is used instead.
  QRect r = host == this ? rect() : geometry();
  r.setWidth(std::max(0, r.width() - 4));
  history_box_->setGeometry(r.x(), r.y(), r.width(), history_box_->sizeHint().height());
  history_box_->show();
  history_box_->raise();
  history_box_->setFocus();
  // The popup opens only when there is at least one history entry.
  if (history_box_->count() > 0) history_box_->showPopup();
}

void InputRichEdit::ApplyTypingAttributes() {
  const ComposerSettings& s = composer_.Settings();
  QTextCharFormat f;
  f.setForeground(QColor(s.textColour.red, s.textColour.green, s.textColour.blue));
  f.setFontPointSize(FontSizeOf(s));
  // Shown in an installed look-alike; the name sent stays the chosen one.
  f.setFontFamilies({DisplayFontFamily(FromCp1252(s.fontName))});
  f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.italic);
  f.setFontUnderline(s.underline);
  setCurrentCharFormat(f);  // what typed text takes
  SyncEffectPreview();
}

void InputRichEdit::SyncEffectPreview() {
  if (composer_.Settings().effectsOn) {
    // The timer is started only when it is inactive, so repeated calls do not push the next tick
    // back. Setting dirty makes the first tick paint.
    if (!preview_timer_.isActive()) {
      preview_dirty_ = true;
      preview_timer_.start();
    }
    return;
  }
  // The timer is stopped and the overlay cleared only when there is something to undo.
  if (preview_timer_.isActive() || !preview_markup_.empty()) {
    preview_timer_.stop();
    ClearPreview();
  }
}

void InputRichEdit::RenderEffectPreview() {
  if (!composer_.Settings().effectsOn) {
    // If the toggle went off between ticks, this stops the timer and clears the overlay.
    SyncEffectPreview();
    return;
  }
  const std::string markup = EffectMarkup(composer_.Settings());
  if (!preview_dirty_ && markup == preview_markup_) return;
  preview_dirty_ = false;
  // No readable colour leaves the text in its toolbar colours.
  if (markup.empty()) {
    ClearPreview();
    return;
  }
  PaintPreview(markup);
  preview_markup_ = markup;
  ++preview_renders_;
}

void InputRichEdit::PaintPreview(const std::string& effectMarkup) {
  const std::string bytes = PreviewBytes(toPlainText());
  const std::vector<std::optional<Rgb>> colours = EffectCharColours(effectMarkup, bytes);
  preview_painting_ = true;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    QList<QTextLayout::FormatRange> ranges;
    const auto start = static_cast<std::size_t>(block.position());
    // block.length() includes the block's trailing separator, which matches the space PreviewBytes
    // writes for each '\n'. So later blocks keep lining up, and if the colour list is shorter than
    // the text, the tail stays uncoloured.
    const auto end = std::min(colours.size(), start + static_cast<std::size_t>(block.length()));
    for (std::size_t i = start; i < end;) {
      std::size_t j = i + 1;
      while (j < end && colours[j] == colours[i]) ++j;
      if (const auto& c = colours[i]) {
        QTextLayout::FormatRange r;
        r.start = static_cast<int>(i - start);
        r.length = static_cast<int>(j - i);
        r.format.setForeground(QColor(c->red, c->green, c->blue));
        ranges.append(r);
      }
      i = j;
    }
    QTextLayout* layout = block.layout();
    // A layout that had no overlay and gets none is left alone, so only changed blocks are
    // redrawn.
    if (layout && (!ranges.isEmpty() || !layout->formats().isEmpty())) {
      layout->setFormats(ranges);
      document()->markContentsDirty(block.position(), block.length());
    }
  }
  preview_painting_ = false;
}

void InputRichEdit::ClearPreview() {
  preview_painting_ = true;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    QTextLayout* layout = block.layout();
    if (!layout || layout->formats().isEmpty()) continue;
    layout->clearFormats();
    document()->markContentsDirty(block.position(), block.length());
  }
  preview_painting_ = false;
  // Clearing the markup and setting dirty makes the next rendering paint from scratch.
  preview_markup_.clear();
  preview_dirty_ = true;
}

}  // namespace zorbit

#include "moc_input_rich_edit.cpp"
