/*
 * Sends room chat one piece at a time. SendChatText checks the text, splits it and queues the
 * pieces. SendNext takes the front piece and arms a single-shot timer when more are waiting.
 * SendPiece composes, builds, sends and echoes one piece. A non-empty queue or a running timer
 * means earlier pieces are pending, so new text lines up behind them. The settings are read at
 * every piece, so a change applies from the next piece on.
 */
#include "chat_text/composer/chat_sender.h"

#include <algorithm>

#include "chat_text/composer/text_splitter.h"
#include "chat_text/composer/text_transforms.h"

namespace zorbit {
namespace {

// Bounds the delay between pieces: a SendSpeed of 90000 waits 60 s, and a negative one waits 0.
constexpr int kMaxDelayMs = 60000;

}  // namespace

ChatSender::ChatSender(ChatPacketSender& sender, ComposerEcho& echo,
                       const ComposerSettings& settings, QObject* parent)
    : QObject(parent),
      sender_(sender),
      echo_(echo),
      settings_(settings),
      clock_([] { return QDateTime::currentDateTime(); }) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &ChatSender::SendNext);
}

SendResult ChatSender::SendChatText(const std::string& text, bool isEmote, bool sendPlain) {
  const std::string clean = CleanOutgoingText(text);
  // A blank text is refused before anything is counted or echoed.
  if (IsBlankText(clean)) return SendResult::kRefusedBlank;
  if (clean.size() > kMaxSendText) {
    echo_.Notice("Text not sent: it is " + std::to_string(clean.size()) +
                 " characters long, and at most " + std::to_string(kMaxSendText) +
                 " characters can be sent at once");
    return SendResult::kRefusedTooLong;
  }
  echo_.OnChatTextSent();
  // Checked before pushing, because the new pieces themselves would otherwise make the queue look
  // busy.
  const bool waiting = !queue_.empty() || timer_.isActive();
  for (auto& piece : SplitChatText(clean)) queue_.push_back({std::move(piece), isEmote, sendPlain});
  if (waiting) return SendResult::kQueued;
  SendNext();
  return SendResult::kSent;
}

void ChatSender::CancelPending() {
  queue_.clear();
  timer_.stop();
}

void ChatSender::SendNext() {
  if (queue_.empty()) return;
  // Popped before SendPiece, so PendingPieces counts only the pieces still waiting.
  const Piece piece = std::move(queue_.front());
  queue_.pop_front();
  SendPiece(piece);
  // With nothing left, no timer runs, so the next SendChatText sends at once.
  if (!queue_.empty()) timer_.start(std::clamp(settings_.sendSpeedMs, 0, kMaxDelayMs));
}

void ChatSender::SendPiece(const Piece& piece) {
  // Cleared on both exits below, so RenderingOwnLine covers only this piece.
  rendering_ = true;
  const PacketContext ctx = sender_.Context();
  const ComposedLine line = ComposeChatLine(piece.text, piece.emote, piece.plain, settings_,
                                            ctx.mode, ctx.own_id, OleDateTime(clock_()));
  // An echo is only requested in CRVN mode.
  const bool echoRequest = settings_.requestEchoChat && ctx.mode == ConnectionMode::kCrvn;
  const std::string packet =
      BuildRoomMessage(ctx, sender_.CurrentRoom(), line.line, line.kind, echoRequest);
  if (packet.empty()) {
    // The only way a room message cannot be built is a payload the 16-bit
    // length field cannot state.
    echo_.Notice("Line not sent: the packet would be longer than the protocol allows");
    rendering_ = false;
    return;
  }
  // The URL and the log entry come before the packet; the warnings and the echo come after it.
  if (!line.url.empty()) echo_.AddUrl(line.url);
  if (settings_.autoLogging) echo_.LogOwnLine(ctx.own_id, line.echo.plainText);
  sender_.SendPacket(packet);
  for (const auto& w : line.warnings) echo_.Notice(w);
  echo_.EchoOwnLine(line.echo);
  rendering_ = false;
}

}  // namespace zorbit

#include "moc_chat_sender.cpp"
