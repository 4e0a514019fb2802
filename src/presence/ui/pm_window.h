#pragma once
// TForm4, a private-message window: the "To" box (the other party), the
// "From" box (the own ID), a read-only rich-text display drawn by its own
// ChatDisplay, a multi-line input box, the "B", "I", "U" toggles, a colour
// box, a font-size box (shown, not used), a time label and the buttons
// "Ignore", "Close", "PM Ignore", "Send", "Redirect", "View Profile". The
// window only shows and collects; sending, ignoring and profiles are the
// owner's, reached through the signals.
//
// Keys of the input box: Enter sends (nothing when the box is empty);
// Shift+Enter breaks the line, sent as CR LF.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "chat_text/chat_display.h"
#include "chat_text/decoded_line.h"
#include "platform/rgb.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace zorbit {

class RichEditChatPort;
class SmileySource;
class TMyRichEdit;

// The style prefix of an outgoing PM: ESC "[1m", ESC "[2m", ESC "[4m" for
// the styles that are on, then the colour as ESC "[#RRGGBBm".
std::string PmStylePrefix(bool bold, bool italic, bool underline, Rgb colour);

class TForm4 : public QWidget {
  Q_OBJECT

 public:
  // Own texts longer than this are appended as one plain line.
  static constexpr std::size_t kStyledOwnLineMax = 300;
  static constexpr int kDefaultLineLimit = 200;

  explicit TForm4(QWidget* parent = nullptr);
  ~TForm4() override;

  // The "To" (other party) and "From" (own ID) boxes.
  void SetIds(const std::string& to, const std::string& from);
  std::string To() const;
  std::string From() const;

  // The display keeps fewer lines than this (0 or less: the default).
  void SetLineLimit(int lines);
  int LineLimit() const { return lineLimit_; }

  // The smileys drawn in the display (nullptr: codes stay text).
  void SetSmileys(SmileySource* smileys);

  // The private-message swear filter, applied by ShowLine when asked for.
  void SetSwearFilter(std::function<std::string(std::string_view)> filter) {
    swearFilter_ = std::move(filter);
  }

  // Renders `text` as a chat line of `sender` (decoded, then drawn as the
  // main display draws a room line, so a repeat of the last incoming line
  // is not drawn again), after the swear filter when `swear_filter` is on;
  // the text as shown becomes the last message. Scrolls to the end.
  void ShowLine(const std::string& sender, const std::string& text, const DecodeOptions& options,
                bool swear_filter);
  // The own line: up to 300 characters as a chat line of `from` with the
  // style prefix, a longer text as one plain line. Always drawn; it does
  // not count as the last line for the repeat test.
  void ShowOwnLine(const std::string& from, const std::string& prefix, const std::string& text);
  void ClearDisplay();
  void SetTime(const QString& text);
  // The last message received, with its markup.
  const std::string& LastMessage() const { return lastMessage_; }

  // The prefix the toggles and the colour box give now.
  std::string StylePrefix() const;
  // The colour box: one of its colours, or the given colour added to it.
  void SetColour(Rgb colour);
  Rgb Colour() const;

  // "Send": the own line is shown, sendRequested carries prefix + text,
  // the input box is cleared and focused. An empty input sends nothing.
  void Send();

  // The controls, named as their object names.
  QLineEdit* ToBox = nullptr;
  QLineEdit* FromBox = nullptr;
  TMyRichEdit* Display = nullptr;
  QPlainTextEdit* Input = nullptr;
  QToolButton* BoldButton = nullptr;
  QToolButton* ItalicButton = nullptr;
  QToolButton* UnderlineButton = nullptr;
  QComboBox* ColourBox = nullptr;
  QComboBox* FontSizeBox = nullptr;
  QLabel* TimeLabel = nullptr;
  QPushButton* IgnoreButton = nullptr;
  QPushButton* CloseButton = nullptr;
  QPushButton* PmIgnoreButton = nullptr;
  QPushButton* SendButton = nullptr;
  QPushButton* RedirectButton = nullptr;
  QPushButton* ViewProfileButton = nullptr;

 signals:
  void sendRequested(std::string to, std::string from, std::string text);
  // "Ignore" and "PM Ignore": the window closes after the signal.
  void ignoreRequested(std::string id);
  void pmIgnoreRequested(std::string id);
  void viewProfileRequested(std::string id);
  void redirectRequested(std::string id, std::string last_message);
  // A left click on a word of the display that holds a web address.
  void urlClicked(std::string url);
  // The window was closed (it is only hidden).
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void AfterLine();
  void OnDisplayPressed(Qt::MouseButton button, int charIndex);

  std::unique_ptr<RichEditChatPort> port_;
  std::unique_ptr<ChatDisplay> display_;
  std::function<std::string(std::string_view)> swearFilter_;
  DecodeOptions decodeOptions_;
  std::string lastMessage_;
  int lineLimit_ = kDefaultLineLimit;
};

}  // namespace zorbit
