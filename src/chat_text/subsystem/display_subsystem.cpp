/*
 * Builds the chat display, its port and the day's log, turns the display's and the log's hooks
 * into Qt signals, and re-applies the display and logging settings whenever the settings hub
 * reports a change in those groups. Room lines come in through the "display" link that Install
 * adds to the incoming-line chain; that link only queues them. The display then asks for a render
 * through PostFlush, which schedules at most one render per paint interval. Notices, told lines
 * and dispatch runs are written straight to the port. The port was built with a callback that
 * flushes the display's waiting lines.
 */
#include "chat_text/subsystem/display_subsystem.h"

#include <algorithm>

#include <QTimer>

#include "platform/app_dir.h"
#include "state/command_registry.h"
#include "state/data_folders.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

// Maps the room session's colours to RGB; kBlack, and any value not listed in the switch, falls
// through to black.
Rgb ChatColourRgb(ChatColour colour) {
  switch (colour) {
    case ChatColour::kRed: return Rgb{255, 0, 0};
    case ChatColour::kBlue: return Rgb{0, 0, 255};
    case ChatColour::kBlack: break;
  }
  return Rgb{0, 0, 0};
}

}  // namespace

// port_ is declared before display_, so it is built first and display_ can be handed it; the
// port's flush lambda only touches display_ when it is called later, after construction.
DisplaySubsystem::DisplaySubsystem(SettingsHub& hub, ChatDisplayPort& port, QObject* parent)
    : QObject(parent),
      hub_(hub),
      port_(port, [this] { display_.FlushPending(); }),
      display_(port_, ChatDisplayOptions{},
               ChatDisplayHooks{
                   .status = [this](const std::string& t) { emit statusText(t, StatusTone::kNormal); },
                   .showMessage = [this](const std::string& t) { emit message(t); },
                   .setPaused = [this](bool on) { emit pausedChanged(on); },
                   .dispatchPending = [this] { emit pendingInputWanted(); },
                   .scrollChecked = [this](bool on) { emit scrollChecked(on); },
                   .focusInput = [this] { emit inputFocusWanted(); },
                   .showSentLines = [this](int n) { emit sentLinesChanged(n); },
                   .avatarRtf = nullptr,
                   .lineShown = nullptr,
                   .flushWanted = [this] { PostFlush(); },
               }),
      log_(ChatLog::Hooks{
          .logsFolder = [] { return EnsureFolder(DataFolder::Logs, AppDir()); },
          .shortDate = nullptr,
          .reportError = [this](const std::string& t) { emit statusText(t, StatusTone::kAlert); },
      }) {
  // From here on, ApplySettings runs each time the hub notifies a change in the display or logging
  // group.
  hub_.Subscribe(this, SettingsGroup::kDisplay | SettingsGroup::kLogging, [this] { ApplySettings(); });
}

// Waiting lines are rendered when the event loop next gets control, but no
// more often than a screen repaints: in a flood the loop turns far more
// often than that, and every batch would render lines the next one trims.
void DisplaySubsystem::PostFlush() {
  // A request made while a render is already scheduled is dropped, because that pending render
  // takes every line waiting by then.
  if (flushPosted_) return;
  flushPosted_ = true;
  auto flush = [this] {
    // The flag is cleared before rendering, so a request raised during FlushPending schedules a
    // fresh render. The timer restarts here, so the next interval is measured from this render.
    flushPosted_ = false;
    sinceFlush_.start();
    display_.FlushPending();
  };
  // Before the first render the timer is invalid, which counts as a full interval gone. Example: a
  // render 10 ms ago gives a 6 ms timer; one 20 ms ago queues at once.
  const qint64 since = sinceFlush_.isValid() ? sinceFlush_.elapsed() : kPaintIntervalMs;
  if (since >= kPaintIntervalMs) {
    // A queued call runs on the event loop's next turn rather than inside the caller's stack.
    QMetaObject::invokeMethod(this, flush, Qt::QueuedConnection);
  } else {
    // With this as the timer's context, the render is dropped if the subsystem is destroyed first.
    QTimer::singleShot(static_cast<int>(kPaintIntervalMs - since), this, flush);
  }
}

void DisplaySubsystem::ApplySettings() {
  const SettingsModel& s = hub_.settings();
  ChatDisplayOptions display;
  // The settings keep colours as integers, and each one is converted through RgbFromWindowsColour.
  display.alertIdColour = RgbFromWindowsColour(static_cast<std::uint32_t>(s.alertIdColour));
  display.buddyIdColour = RgbFromWindowsColour(static_cast<std::uint32_t>(s.buddyColour));
  display.theirIdColour = RgbFromWindowsColour(static_cast<std::uint32_t>(s.otherIdColour));
  display.chatBuffer = s.EffectiveChatBuffer();
  display.visagioOn = s.visagioOn;
  // The options are built fresh each time, so any field not set here takes its ChatDisplayOptions
  // default.
  display_.SetOptions(display);
  log_.SetEnabled(s.paranoidLogging);
}

DecodeOptions DisplaySubsystem::CurrentDecodeOptions() const {
  const SettingsModel& s = hub_.settings();
  DecodeOptions o;
  // Plain wins over the user's size, and when neither is set every font and size is shown.
  if (s.fontDisplayPlain) {
    o.fontOption = FontOption::Plain;
  } else if (s.fontDisplayUserSize) {
    o.fontOption = FontOption::UserFontSize;
  } else {
    o.fontOption = FontOption::AllFontsAndSizes;
  }
  // "Custom Size" runs from 1 to 16; an unset size reads as the base size.
  o.customSize = s.customFontSize >= 1 ? std::min(s.customFontSize, 16) : 10;
  o.displayTattoos = s.displayTattoos;
  o.autoRemoveSpaces = s.autoRemoveSpaces;
  o.forceLowercase = s.forceLowercase;
  // Avatars follow visagioOn, the same flag that ApplySettings hands to the display.
  o.avatarsOn = s.visagioOn;
  return o;
}

void DisplaySubsystem::Install(IncomingLineChain& chain) {
  // The chain reads the options through a callback, so each line is decoded with the settings in
  // force at that moment, and a settings change needs no new install.
  chain.SetOptions([this] { return CurrentDecodeOptions(); });
  // A line on its way keeps the display at its end, like every arrival.
  chain.Add(
      LineStage::kReceived, "scroll",
      [this](LineContext&) {
        // Every received line moves the display to its end before it is decoded or shown.
        display_.ScrollToEnd();
        return LinkResult::kContinue;
      },
      -1000);
  chain.Add(LineStage::kShow, "display", [this](LineContext& c) {
    // Private lines go to their PM windows.
    if (c.line.kind != IncomingKind::kRoom) return LinkResult::kContinue;
    // A room line with nothing decoded stops the chain, so later show links never see it.
    if (!c.decoded) return LinkResult::kStop;
    // An empty identity falls back to the raw sender.
    if (c.who.id.empty()) c.who.id = c.line.sender;
    // The line is only queued here; shown records what QueueRoomLine returned, and rendering waits
    // for the next flush.
    c.shown = display_.QueueRoomLine(c.who, *c.decoded, c.line.emote);
    return LinkResult::kContinue;
  });
}

void DisplaySubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"clear chat text", [this](const CommandCall&) { display_.ClearChatText(); }});
  commands.Add({"scroll", [this](const CommandCall&) { display_.OnScrollMenu(); }});
}

void DisplaySubsystem::WriteLine(const std::string& text, bool red) {
  TextStyle style;
  if (red) style.colour = Rgb{255, 0, 0};
  // Begin and end bracket the insert as one update. An empty text still ends a paragraph, which
  // leaves a blank line.
  port_.BeginUpdate();
  if (!text.empty()) port_.InsertText(text, style);
  port_.NewParagraph(TextStyle{});
  port_.EndUpdate();
  port_.ScrollToEnd();
}

void DisplaySubsystem::ChatWrite(const std::string& text, ChatStyle style) {
  TextStyle s;
  s.colour = ChatColourRgb(style.colour);
  s.bold = style.bold;
  s.italic = style.italic;
  // Writes only a piece of a line; ChatNewLine ends the paragraph and scrolls.
  port_.InsertText(text, s);
}

void DisplaySubsystem::ChatNewLine() {
  port_.NewParagraph(TextStyle{});
  port_.ScrollToEnd();
}

void DisplaySubsystem::WriteTold(const std::string& id, const std::string& text, bool whole_line) {
  TextStyle told;
  told.colour = Rgb{0, 0, 0xDD};
  told.bold = true;
  TextStyle said = told;
  // Without whole_line, only the "You tell" part stays bold blue, and the text itself is plain
  // purple.
  if (!whole_line) {
    said = TextStyle{};
    said.colour = Rgb{128, 0, 128};
  }
  port_.BeginUpdate();
  port_.InsertText("You tell " + id + ": ", told);
  port_.InsertText(text, said);
  port_.NewParagraph(TextStyle{});
  port_.EndUpdate();
  // Scrolls through the display's own scroll, not the port's as WriteLine does.
  ScrollToEnd();
}

void DisplaySubsystem::SetScrollOn(bool on) {
  // OnScrollMenu toggles the state, so it is called only when the wanted state differs; an
  // unconditional call would flip it back when it already matched.
  if (on != display_.ScrollChecked()) display_.OnScrollMenu();
}

void DisplaySubsystem::AppendChatRuns(const std::vector<ChatRun>& runs) {
  port_.BeginUpdate();
  for (const ChatRun& run : runs) {
    // Empty runs are skipped, but the paragraph is still ended, so a list made only of empty runs
    // leaves a blank line.
    if (run.text.empty()) continue;
    TextStyle style;
    style.colour = run.colour;
    style.bold = run.bold;
    style.italic = run.italic;
    port_.InsertText(run.text, style);
  }
  port_.NewParagraph(TextStyle{});
  port_.EndUpdate();
  port_.ScrollToEnd();
}

bool DisplaySubsystem::ProcessGamesMessages() const { return hub_.settings().processGamesMessages; }

}  // namespace zorbit

#include "moc_display_subsystem.cpp"
