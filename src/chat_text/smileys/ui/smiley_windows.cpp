/*
 * Builds two thin smiley windows: a picker that shows pictures and codes in a read-only rich-text
 * view, and a plain-text editor for the table file. The picker shows codes after their pictures,
 * and PickerWordAt recovers the code under the mouse by scanning out from the hovered character. A
 * press on a code closes the picker and emits codeChosen. The editor converts between CP1252 with
 * CR LF line ends and the widget's Unicode text with LF line ends.
 */
#include "chat_text/smileys/ui/smiley_windows.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/cp1252.h"
#include "platform/richedit/tmy_rich_edit.h"

namespace zorbit {
namespace {

// An embedded picture shows as an object replacement character in the document text, so a run of
// word characters is exactly one code.
bool IsWordChar(QChar c) { return !c.isSpace() && c != QChar::ObjectReplacementCharacter && c != QChar::ParagraphSeparator; }

}  // namespace

// Scans back and forward from pos. For example, in a picture, ":)", five spaces and another
// picture, any pos on ':' or ')' gives ":)".
QString PickerWordAt(const QString& text, int pos) {
  if (pos < 0 || pos >= text.size() || !IsWordChar(text[pos])) return {};
  int start = pos;
  while (start > 0 && IsWordChar(text[start - 1])) --start;
  int end = pos;
  while (end < text.size() && IsWordChar(text[end])) ++end;
  return text.mid(start, end - start);
}

SmileyPickerWindow::SmileyPickerWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QString::fromLatin1(kTitle));
  resize(460, 360);
  auto* layout = new QVBoxLayout(this);
  Pictures = new TMyRichEdit(this);
  Pictures->setObjectName(QStringLiteral("Pictures"));
  Pictures->setReadOnly(true);
  Pictures->viewport()->setMouseTracking(true);
  Pictures->viewport()->installEventFilter(this);
  layout->addWidget(Pictures, 1);
  ForceLoadButton = new QPushButton(QString::fromLatin1(kForceLoadCaption), this);
  ForceLoadButton->setObjectName(QStringLiteral("ForceLoadButton"));
  layout->addWidget(ForceLoadButton);
  connect(ForceLoadButton, &QPushButton::clicked, this, &SmileyPickerWindow::forceLoadRequested);
}

void SmileyPickerWindow::Fill(const std::vector<Item>& items) {
  // The view is cleared before BeginUpdate, then filled in a single update.
  Pictures->clear();
  Pictures->BeginUpdate();
  for (const Item& item : items) {
    // A missing picture leaves just the code; the five trailing spaces keep each code apart from
    // the next picture.
    if (!item.pictureGroup.empty()) Pictures->InsertRtf("{\\rtf1 " + item.pictureGroup + "}");
    Pictures->InsertCharacters(FromCp1252(item.code) + QStringLiteral("     "));
  }
  Pictures->EndUpdate();
}

QString SmileyPickerWindow::HoverAt(const QPoint& viewport_pos) {
  const QTextCursor at = Pictures->cursorForPosition(viewport_pos);
  const QTextBlock block = at.block();
  const QString word = PickerWordAt(block.text(), at.positionInBlock());
  // The hovered code is selected and named in the title.
  if (!word.isEmpty()) {
    const QString text = block.text();
    // The start is found again here because PickerWordAt returns only the text, not its position.
    int start = at.positionInBlock();
    while (start > 0 && IsWordChar(text[start - 1])) --start;
    QTextCursor select(block);
    select.setPosition(block.position() + start);
    select.setPosition(block.position() + start + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
    Pictures->setTextCursor(select);
  }
  hovered_ = word;
  // The title is set on every move, so it returns to the bare caption when the pointer leaves a
  // code.
  setWindowTitle(QString::fromLatin1(kTitle) + word);
  return word;
}

bool SmileyPickerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Pictures->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      HoverAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonPress) {
      const QString code = HoverAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (!code.isEmpty()) {
        // The window is closed before the signal is emitted, so handlers run with the picker
        // already shut.
        close();
        emit codeChosen(code);
      }
      // Every press on the view is consumed, including one that misses a code, so the read-only
      // view does not handle it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

SmileyEditorWindow::SmileyEditorWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Smileys"));
  resize(360, 480);
  auto* layout = new QVBoxLayout(this);
  Editor = new QPlainTextEdit(this);
  Editor->setObjectName(QStringLiteral("Editor"));
  Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(Editor, 1);
  SaveButton = new QPushButton(QStringLiteral("Save Changes"), this);
  SaveButton->setObjectName(QStringLiteral("SaveButton"));
  layout->addWidget(SaveButton);
  connect(SaveButton, &QPushButton::clicked, this, [this] { emit saveRequested(Text()); });
}

void SmileyEditorWindow::SetText(const std::string& text) { Editor->setPlainText(FromCp1252(text)); }

std::string SmileyEditorWindow::Text() const {
  // The editor shows lines; the file keeps CR LF.
  std::string out;
  // "a\nb" becomes "a\r\nb"; the widget's text holds LF only, so no CR is doubled.
  for (const char c : ToCp1252(Editor->toPlainText())) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void SmileyEditorWindow::closeEvent(QCloseEvent* event) {
  // Emitted on every close, including after "Save Changes", with the text as it is at that moment.
  emit closedWithText(Text());
  QWidget::closeEvent(event);
}

}  // namespace zorbit

#include "moc_smiley_windows.cpp"
