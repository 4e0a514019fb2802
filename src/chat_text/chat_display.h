#pragma once

// The chat display's logic: appending incoming room lines (speaker ID,
// marks and the rendered message), finishing lines, the line limit, the
// pause while the user selects text, Find, saving and clearing. It writes
// into the rich-text control only through ChatDisplayPort and reaches the
// rest of the program through the hooks, so it runs headless in tests.
//
// Room lines of a flood are rendered in batches: QueueRoomLine decides at
// once whether a line is shown and keeps it; FlushPending renders what
// waits in one update, only as many of the last lines as the chat buffer
// keeps. The running client gives the display a FlushingChatPort, so any
// other use of the port renders the waiting lines first.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chat_text/chat_display_port.h"
#include "chat_text/decoded_line.h"
#include "chat_text/smiley_source.h"

namespace zorbit {

// What the display needs to know about the speaker of a line (the caller
// maps it from the speaker's user record).
struct ChatSpeaker {
  std::string id;
  bool ignored = false;     // in the ignored-users list
  bool saidMyName = false;  // the name-alert flag
  bool isFriend = false;    // in the buddy list
  std::string chatClient;   // "Zorbit" gets a "*" after the ID
  std::string avatarName;   // "cheeta_" + name for the other client's avatars
};

struct ChatDisplayOptions {
  Rgb alertIdColour{0, 128, 128};   // "Alert ID"
  Rgb buddyIdColour{0, 0, 128};     // "Color of Buddy's ID"
  Rgb theirIdColour{0, 0, 0};       // "Their ID Color"
  int baseSize = 10;                // size the selection returns to
  int chatBuffer = 200;             // "Chat Buffer:"; 0 or less means 400
  bool visagioOn = false;           // avatar pictures before the ID
};

struct ChatDisplayHooks {
  std::function<void(const std::string&)> status;       // status bar text
  std::function<void(const std::string&)> showMessage;  // information box
  // Mirrors `Paused` into the connection layer (which then only collects
  // received bytes into `PendingInput`).
  std::function<void(bool)> setPaused;
  // Dispatches `PendingInput` with the current mode's dispatcher and
  // empties it.
  std::function<void()> dispatchPending;
  std::function<void(bool)> scrollChecked;  // the "Scroll" menu item's check
  std::function<void()> focusInput;         // the input box takes the focus
  std::function<void(int)> showSentLines;   // the sent-lines panel
  // The RTF of the avatar picture file (relative to the program folder),
  // or empty when there is none yet.
  std::function<std::string(const std::string& file)> avatarRtf;
  // A line was shown: the automatic replies get the speaker and plain text.
  std::function<void(const std::string& speaker, const std::string& plain)> lineShown;
  // Room lines wait to be rendered: FlushPending should run once the event
  // loop gets control again. Without it every line is rendered at once.
  std::function<void()> flushWanted;
};

// The avatar picture file of an avatar name, relative to the program
// folder: "cheeta_avs/" + the rest of a "cheeta_" name, else "visagio/" +
// the name; empty when the name is not a valid file name stem.
std::string AvatarPictureFile(std::string_view avatarName);

// The text by which a repeated line is recognised: the plain text of the
// line, or of its effect section.
std::string RepeatKey(const DecodedLine& line);

// Where Find finds `needle` in `text`, searching from after the selection
// (from its start when nothing is selected) to the end.
std::optional<std::size_t> FindInText(std::string_view text, std::size_t selStart,
                                      std::size_t selLength, std::string_view needle,
                                      bool matchCase);

class ChatDisplay {
 public:
  // Characters deleted per step of the line limit.
  static constexpr int kTrimBlock = 300;
  // Line limit used when "Chat Buffer:" is 0 or unreadable.
  static constexpr int kDefaultLimit = 400;

  ChatDisplay(ChatDisplayPort& port, ChatDisplayOptions options, ChatDisplayHooks hooks,
              SmileySource* smileys = nullptr);

  void SetOptions(const ChatDisplayOptions& options) { options_ = options; }
  const ChatDisplayOptions& Options() const { return options_; }
  void SetSmileys(SmileySource* smileys) { smileys_ = smileys; }
  // Where the avatar pictures drawn before the speaker's ID come from.
  void SetAvatarRtf(std::function<std::string(const std::string& file)> avatar_rtf) {
    hooks_.avatarRtf = std::move(avatar_rtf);
  }

  // Streams RTF in at the end (the selection is always there).
  void InsertRtf(std::string_view rtf);
  // While room lines wait, the batch that renders them scrolls.
  void ScrollToEnd();
  // While "Scroll" is checked and the display has at least `limit` lines
  // (the chat buffer when 0), deletes its first 300 characters. While room
  // lines wait, the batch that renders them trims after them.
  void TrimDisplay(int limit);

  // Takes one incoming room line for the next batch. Returns whether it is
  // shown (not for an ignored speaker, a repeat of the last shown line, or
  // no text); the repeat check of the next line sees it at once.
  bool QueueRoomLine(const ChatSpeaker& speaker, const DecodedLine& line, bool isEmote);
  // Renders the waiting room lines in one update, trims the display to its
  // buffer (TrimDisplay, inside the same update) and scrolls to the end.
  // While "Scroll" is checked only the last chat-buffer-full is rendered:
  // the trim would delete the earlier ones anyway; they count as skipped.
  void FlushPending();
  std::size_t WaitingLines() const { return queued_.size(); }
  // Shown room lines that were never rendered, since the start.
  std::int64_t SkippedLines() const { return skipped_; }
  // QueueRoomLine, then renders the waiting lines at once (trimming only
  // when a trim was asked for while they waited).
  bool ShowRoomLine(const ChatSpeaker& speaker, const DecodedLine& line, bool isEmote);

  // An own line is being rendered (blocks the resume by mouse press).
  void BeginOwnLine() { ownLineRendering_ = true; }
  // The avatar picture of `avatarName` and one space, while avatars are on
  // and the picture is on disk.
  void InsertAvatar(std::string_view avatarName);
  bool OwnLineRendering() const { return ownLineRendering_; }
  // Ends a line: a space (own lines), a new paragraph, the selection back
  // to Arial at the base size without style, scrolled to the end.
  void FinishLine(bool ownLine);

  // --- pause and resume
  bool Paused() const { return paused_; }
  bool ScrollChecked() const { return scrollChecked_; }
  // A mouse button pressed in the display: "Scroll" is unchecked.
  void OnDisplayMousePress();
  // The mouse moved in the display while a button is held: pause.
  void OnDisplayMouseDrag();
  // A mouse press in the input box: resumes a pause.
  void OnInputMousePress();
  // The "Scroll" menu item was chosen.
  void OnScrollMenu();
  // The main window's periodic timer.
  void OnTimerTick(bool displayHasFocus);

  // --- Find, Save Chat Text, Clear Chat Text, sent lines
  // Searches the display as described at FindInText and selects the match;
  // otherwise shows "Unable to find" with the text. Returns whether found.
  bool Find(std::string_view needle, std::size_t selStart, std::size_t selLength,
            bool matchCase);
  // The display's lines as the file "Save Chat Text" writes (CR LF ends).
  std::string TextForSaving() const;
  // Waiting room lines are dropped (counted as skipped), then the display
  // is emptied.
  void ClearChatText();
  void CountSentLine();
  int SentLines() const { return sentLines_; }

  const std::string& LastShownText() const { return lastShown_; }
  // The next line is not tested against the lines before it (a cleared
  // display, or a line that must not count as the last shown one).
  void ForgetLastShown() { lastShown_.clear(); }
  const TextStyle& Selection() const { return selection_; }

 private:
  struct QueuedLine {
    ChatSpeaker speaker;
    DecodedLine line;
    bool isEmote = false;
  };
  int LineLimit() const;
  // Drops waiting lines that the display would trim after rendering them.
  void DropOverflow();
  void RenderWaiting(bool trim);
  void RenderRoomLine(const QueuedLine& q);
  void WriteSpeaker(const ChatSpeaker& speaker, bool isEmote);
  void WriteMessage(const DecodedLine& line);
  void ApplyOffCodes(bool boldOff, bool italicOff, bool underlineOff);
  void ResetSelection();
  void Status(const std::string& text);
  void SetPaused(bool paused);
  void SetScrollChecked(bool checked);
  void DispatchPending();

  ChatDisplayPort& port_;
  ChatDisplayOptions options_;
  ChatDisplayHooks hooks_;
  SmileySource* smileys_;
  TextStyle selection_;
  std::string lastShown_;
  bool paused_ = false;
  bool scrollChecked_ = true;
  bool ownLineRendering_ = false;
  int sentLines_ = 0;
  std::deque<QueuedLine> queued_;
  std::optional<int> trimAfterFlush_;  // the limit of a trim asked for while lines wait
  std::int64_t skipped_ = 0;
};

}  // namespace zorbit
