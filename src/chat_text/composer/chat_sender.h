#pragma once
// `SendChatText`: the send path of room chat, used by the input box, the
// command interpreter, buttons, emotes and automatic replies. A text is
// cleaned, split into pieces of 1280 characters, and each piece is composed
// and sent as one room-message packet for the active mode, then echoed into
// the display. The first piece goes at once; each later piece waits the
// "SendSpeed" delay on a timer, so the user interface keeps running.
// Texts sent while pieces are still waiting queue up behind them in order.
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

#include "chat_text/composer/composer_ports.h"
#include "chat_text/composer/composer_settings.h"

namespace zorbit {

enum class SendResult {
  kSent,            // the first piece went out (later ones may wait)
  kQueued,          // waiting behind earlier pieces
  kRefusedBlank,    // nothing but blanks and control characters
  kRefusedTooLong,  // more than kMaxSendText characters
};

class ChatSender : public QObject {
  Q_OBJECT

 public:
  // All three must outlive the sender; `settings` is read at each piece.
  ChatSender(ChatPacketSender& sender, ComposerEcho& echo, const ComposerSettings& settings,
             QObject* parent = nullptr);

  SendResult SendChatText(const std::string& text, bool isEmote, bool sendPlain);

  // Pieces still waiting for their turn.
  std::size_t PendingPieces() const { return queue_.size(); }
  // Drops the waiting pieces (disconnect, leaving the room).
  void CancelPending();
  // True from the start of a piece's composition until its echo is done.
  bool RenderingOwnLine() const { return rendering_; }

  // The clock of the ltime marker (tests pin it).
  void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

 private:
  struct Piece {
    std::string text;
    bool emote = false;
    bool plain = false;
  };

  void SendPiece(const Piece& piece);
  void SendNext();

  ChatPacketSender& sender_;
  ComposerEcho& echo_;
  const ComposerSettings& settings_;
  std::function<QDateTime()> clock_;
  std::deque<Piece> queue_;
  QTimer timer_;
  bool rendering_ = false;
};

}  // namespace zorbit
