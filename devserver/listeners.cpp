/*
 * Accepts TCP connections for the YMSG chat ports and the web login port. Each YMSG connection
 * gets its own session. The session is attached to the room relay and to whichever PM, buddy,
 * room-list and webcam relays are set, is fed every read, and is detached when the socket is
 * destroyed. The web port gathers one HTTP request per connection, up to kMaxRequestBytes, and
 * asks each route in order for an answer, falling back to the login handler. The answer goes out
 * whole, paced, as a first piece and then the rest, or followed by filler. Helper functions parse
 * the request line and Content-Length and build plain 200 answers.
 */
#include "devserver/listeners.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "devserver/rooms/room_lists_relay.h"
#include "devserver/web_cookies.h"

namespace zorbit::devserver {

YmsgListener::YmsgListener(ChatPort port, const Accounts& accounts, RoomModel& rooms, RoomRelay& relay,
                           PmRelay* pm, QObject* parent)
    : QObject(parent), chat_port_(port), accounts_(accounts), rooms_(rooms), relay_(relay), pm_(pm) {
  connect(&server_, &QTcpServer::newConnection, this, &YmsgListener::OnNewConnection);
}

bool YmsgListener::Listen(const QHostAddress& address, quint16 port) { return server_.listen(address, port); }

void YmsgListener::OnNewConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // With the listener as parent, sockets still open are deleted along with it, which fires their
    // destroyed handler.
    socket->setParent(this);
    // Shared by the read and destroyed handlers, so the session lives until its socket is
    // destroyed.
    auto session = std::make_shared<YmsgSession>(chat_port_, accounts_, rooms_);
    QPointer<QTcpSocket> weak(socket);
    relay_.Attach(
        session.get(),
        [weak](const std::string& bytes) {
          // The weak pointer turns writes for an already deleted socket into nothing.
          if (weak) weak->write(bytes.data(), static_cast<qint64>(bytes.size()));
        },
        // A socket already gone counts as full: its streams wait for the
        // detach.
        [weak]() -> std::size_t {
          return weak ? static_cast<std::size_t>(weak->bytesToWrite()) : SIZE_MAX;
        });
    if (pm_) pm_->Attach(*session);
    if (buddies_) buddies_->Attach(*session);
    if (room_lists_) room_lists_->Attach(*session);
    if (webcam_) webcam_->Attach(*session);
    // Each drained write lets the relay resume the streams it held back for this session.
    connect(socket, &QTcpSocket::bytesWritten, socket,
            [relay = &relay_, key = session.get()] { relay->Drained(key); });
    connect(socket, &QTcpSocket::readyRead, socket, [socket, session] {
      const QByteArray bytes = socket->readAll();
      // A direct reply from the session goes back on the same socket without passing through the
      // relay.
      const std::string reply = session->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      if (!reply.empty()) socket->write(reply.data(), static_cast<qint64>(reply.size()));
    });
    // The session (and its room place) goes with the socket; the relay
    // forgets the connection first, so the session's leave is told only to
    // the others. No context object: the listener may be half destroyed
    // when its sockets go, and the relay outlives it.
    connect(socket, &QObject::destroyed, [relay = &relay_, buddies = buddies_, session] {
      relay->Detach(session.get());
      if (buddies) buddies->ConnectionClosed(*session);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

WebLoginListener::WebLoginListener(const Accounts& accounts, QObject* parent)
    : QObject(parent), accounts_(accounts) {
  connect(&server_, &QTcpServer::newConnection, this, &WebLoginListener::OnNewConnection);
}

bool WebLoginListener::Listen(const QHostAddress& address, quint16 port) { return server_.listen(address, port); }

void WebLoginListener::OnNewConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    auto head = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
      // Reads only what still fits under kMaxRequestBytes, so the buffer never grows past the
      // limit.
      head->append(socket->read(kMaxRequestBytes - head->size()));
      const qsizetype end = head->indexOf("\r\n\r\n");
      // Waits for more bytes while the head is unfinished and there is still room.
      if (end < 0 && head->size() < kMaxRequestBytes) return;
      if (end < 0) {
        socket->write("HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n\r\n");
      } else {
        const std::string_view head_text(head->constData(), static_cast<std::size_t>(end));
        // A body (the form of a POST) as long as its Content-Length says.
        const qsizetype body_at = end + 4;
        const qsizetype length = RequestBodyLength(head_text);
        // Compared with the space left after the head. An unreadable Content-Length arrives as
        // kMaxRequestBytes + 1, and since body_at is at least 4 it always takes this branch.
        if (length > kMaxRequestBytes - body_at) {
          socket->write("HTTP/1.1 413 Content Too Large\r\nConnection: close\r\n\r\n");
        } else {
          // Waits until the whole body has arrived.
          if (head->size() < body_at + length) return;
          const std::string_view body(head->constData() + body_at, static_cast<std::size_t>(length));
          std::optional<WebAnswer> answer;
          for (const WebRoute& route : routes_) {
            answer = route(head_text, body);
            if (answer) break;
          }
          // The login handler runs only when no route answered; it gives 404 for any other target.
          if (!answer) answer = WebAnswer{AnswerHttpRequest(accounts_, head_text)};
          // Dropping readyRead keeps further bytes from starting a second answer on this
          // connection.
          disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
          Send(socket, std::move(*answer));
          return;
        }
      }
      // Reached only after a 431 or 413 answer.
      disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
      socket->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void WebLoginListener::Send(QTcpSocket* socket, WebAnswer answer) {
  // The first piece goes out and is flushed now. The rest comes back through Send after pace_ms
  // (at least 1), where first_piece is 0, so one of the cases below handles it.
  if (answer.first_piece > 0 && answer.first_piece < answer.bytes.size()) {
    socket->write(answer.bytes.data(), static_cast<qint64>(answer.first_piece));
    socket->flush();
    answer.bytes.erase(0, answer.first_piece);
    answer.first_piece = 0;
    QTimer::singleShot(std::max(1, answer.pace_ms), socket,
                       [this, socket, rest = std::move(answer)]() mutable { Send(socket, std::move(rest)); });
    return;
  }
  if (answer.filler_bytes > 0) {
    // The filler goes out a piece at a time as the socket drains.
    socket->write(answer.bytes.data(), static_cast<qint64>(answer.bytes.size()));
    // Keeps about 256 KiB or less queued: each bytesWritten tops it up with 64 KiB pieces until
    // the filler is spent, then the connection closes once everything has been written.
    auto left = std::make_shared<std::size_t>(answer.filler_bytes);
    const auto more = [socket, left] {
      static const std::string piece(64 * 1024, 'x');
      while (*left > 0 && socket->bytesToWrite() < 256 * 1024) {
        const std::size_t n = std::min(piece.size(), *left);
        socket->write(piece.data(), static_cast<qint64>(n));
        *left -= n;
      }
      if (*left == 0 && socket->bytesToWrite() == 0) socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
    return;
  }
  // Unpaced, or short enough for one piece, so it is written at once; keep_open leaves the
  // connection for the client to close.
  if (answer.pace_bytes == 0 || answer.bytes.size() <= answer.pace_bytes) {
    socket->write(answer.bytes.data(), static_cast<qint64>(answer.bytes.size()));
    if (!answer.keep_open) socket->disconnectFromHost();
    return;
  }
  // A slow server: one piece per tick; the timer goes with the socket.
  auto* timer = new QTimer(socket);
  auto rest = std::make_shared<std::string>(std::move(answer.bytes));
  // For example, 10 bytes with pace_bytes 4 go out as 4, 4 and 2 on three ticks, and then the
  // connection closes.
  const std::size_t piece = answer.pace_bytes;
  connect(timer, &QTimer::timeout, socket, [socket, timer, rest, piece] {
    const std::size_t n = std::min(piece, rest->size());
    socket->write(rest->data(), static_cast<qint64>(n));
    rest->erase(0, n);
    if (rest->empty()) {
      timer->stop();
      socket->disconnectFromHost();
    }
  });
  timer->start(std::max(1, answer.pace_ms));
}

// Takes the text between the first and the last space of a GET line, e.g. "GET /x?y HTTP/1.1"
// gives "/x?y"; any other method, or fewer than two spaces, gives an empty view.
std::string_view GetTarget(std::string_view head) {
  const std::string_view line = head.substr(0, head.find("\r\n"));
  const std::size_t first = line.find(' ');
  const std::size_t last = line.rfind(' ');
  if (first == std::string_view::npos || last <= first || line.substr(0, first) != "GET") return {};
  return line.substr(first + 1, last - first - 1);
}

std::string OkAnswer(std::string_view body, std::string_view content_type) {
  std::string out = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: ";
  out += content_type;
  out += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

// Uses the first Content-Length header, matched case-insensitively, with leading spaces skipped. A
// missing header gives 0. A value that is empty, longer than nine digits or not all digits gives
// kMaxRequestBytes + 1, so the caller rejects it; the nine-digit cap keeps stoll in range.
qsizetype RequestBodyLength(std::string_view head) {
  std::size_t pos = 0;
  while (pos < head.size()) {
    const std::size_t end = std::min(head.find("\r\n", pos), head.size());
    const std::string_view line = head.substr(pos, end - pos);
    if (LowerAscii(line.substr(0, 15)) == "content-length:") {
      std::string_view v = line.substr(15);
      while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string_view::npos) {
        return WebLoginListener::kMaxRequestBytes + 1;
      }
      return static_cast<qsizetype>(std::stoll(std::string(v)));
    }
    // Steps past the CRLF to the next header line.
    pos = end + 2;
  }
  return 0;
}

std::string AnswerHttpRequest(const Accounts& accounts, std::string_view head) {
  const std::string_view target = GetTarget(head);
  // Only login targets get an answer here.
  if (target.substr(0, 14) == "/config/login?") return WebLoginAnswer(accounts, target);
  return "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

}  // namespace zorbit::devserver

#include "moc_listeners.cpp"
