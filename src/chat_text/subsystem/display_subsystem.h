#pragma once
// The chat display as a subsystem of the running client: owns the display
// logic and the day's log, writes the notices of the other subsystems into
// the display, ends the incoming-line chain by showing the line, and
// applies the display, decoder and logging settings live.
//
// Room lines are rendered in one batch when the event loop next gets
// control (see ChatDisplay::FlushPending); `port()` is the display's port
// behind a FlushingChatPort, so notices, the own-line echo and every other
// use of it come after the lines that arrived before them.
#include <QElapsedTimer>
#include <QObject>

#include <string>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/chat_log.h"
#include "chat_text/chat_notices.h"
#include "chat_text/chat_style.h"
#include "chat_text/flushing_chat_port.h"
#include "chat_text/incoming_line_chain.h"
#include "platform/status_tone.h"
#include "protocol/dispatch/dispatch_view.h"

namespace zorbit {

class CommandRegistry;
class SettingsHub;

class DisplaySubsystem : public QObject, public DispatchView, public ChatNotices {
  Q_OBJECT
 public:
  DisplaySubsystem(SettingsHub& hub, ChatDisplayPort& port, QObject* parent = nullptr);

  ChatDisplay& display() { return display_; }
  ChatLog& log() { return log_; }
  ChatDisplayPort& port() { return port_; }
  // Renders the room lines that wait for the next batch now (callers that
  // read the control itself, tests).
  void FlushPending() { display_.FlushPending(); }

  // The display's link at the end of the chain, and the decoder options.
  void Install(IncomingLineChain& chain);
  // "clear chat text", "scroll".
  void RegisterCommands(CommandRegistry& commands);

  // One line of the client's own notices (red when `red`).
  void WriteLine(const std::string& text, bool red = false) override;
  // The room session's writes: a piece of a line, a line end, a line.
  void ChatWrite(const std::string& text, ChatStyle style);
  void ChatNewLine();
  // "You tell " + id + ": " in bold blue, then the text in purple (quick
  // IMs and the room broadcast).
  void WriteTold(const std::string& id, const std::string& text) override { WriteTold(id, text, false); }
  // The same, all of it in bold blue when `whole_line` (the buddy list's
  // quick IM).
  void WriteTold(const std::string& id, const std::string& text, bool whole_line);
  void SetScrollOn(bool on);
  void ScrollToEnd() override { display_.ScrollToEnd(); }
  void ClearChatText() override { display_.ClearChatText(); }
  void SetParagraphCentred(bool centred) override { port_.SetParagraphCentred(centred); }
  // The one-second tick: resume scrolling when the display is idle.
  void Tick(bool display_has_focus) { display_.OnTimerTick(display_has_focus); }

  // The decoder options the settings give now.
  DecodeOptions CurrentDecodeOptions() const;

  // DispatchView.
  void AppendChatLine(const std::string& text) override { WriteLine(text); }
  void AppendChatRuns(const std::vector<ChatRun>& runs) override;
  void ScrollChatToEnd() override { display_.ScrollToEnd(); }
  void TrimChatDisplay() override { display_.TrimDisplay(0); }
  bool ProcessGamesMessages() const override;

 signals:
  void statusText(const std::string& text, zorbit::StatusTone tone);
  void message(const std::string& text);
  void pausedChanged(bool paused);
  void pendingInputWanted();
  void scrollChecked(bool checked);
  void inputFocusWanted();
  void sentLinesChanged(int count);

 private:
  void ApplySettings();
  void PostFlush();
  // About one screen repaint.
  static constexpr qint64 kPaintIntervalMs = 16;
  QElapsedTimer sinceFlush_;

  SettingsHub& hub_;
  FlushingChatPort port_;
  ChatDisplay display_;
  bool flushPosted_ = false;
  ChatLog log_;
};

}  // namespace zorbit
