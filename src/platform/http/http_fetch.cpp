/*
 * Runs one blocking HTTP exchange on a socket that the call owns. FetchHttp connects, either
 * straight to the host or to the proxy, and in the proxy case OpenTunnel then asks for a tunnel.
 * It writes the request in a single write call and feeds each piece it reads to an
 * HttpAnswerReader until the reader stops asking for more or the peer closes. Every wait goes
 * through WaitUntil with the cancel token and a deadline, and WaitFailure turns a wait that gave
 * up into kCancelled or the caller's outcome. Each return after connectToHost aborts the socket
 * first.
 */
#include "platform/http/http_fetch.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>

namespace zorbit {
namespace {

// Upper bound of one read; fewer bytes are taken when fewer are waiting, and each piece is counted
// and fed before the next read.
constexpr qint64 kReadPiece = 64 * 1024;

// Carries only an outcome: status stays 0, body and location stay empty, and failure stays kNone.
HttpFetchResult Ended(HttpFetchOutcome outcome) {
  HttpFetchResult r;
  r.outcome = outcome;
  return r;
}

// Why a wait ended without its condition.
HttpFetchOutcome WaitFailure(const CancelToken& cancel, HttpFetchOutcome otherwise) {
  // Cancellation wins: if the token was cancelled when the wait gave up, the result is kCancelled
  // even when the deadline had also passed.
  return cancel.Cancelled() ? HttpFetchOutcome::kCancelled : otherwise;
}

// The proxy's answer to the tunnel request is read up to this size.
constexpr std::size_t kMaxProxyHead = 16 * 1024;

// Asks the proxy the socket is connected to for a tunnel to host:port and
// reads its answer head (byte by byte, so no byte of the tunnelled answer
// is taken). kAnswered when the tunnel is open.
HttpFetchOutcome OpenTunnel(QTcpSocket& socket, const HttpFetchJob& job, const QDeadlineTimer& overall,
                            const CancelToken& cancel) {
  const std::string ask = "CONNECT " + job.host + ":" + std::to_string(job.port) + " HTTP/1.0\r\nHost: " +
                          job.host + ":" + std::to_string(job.port) + "\r\n\r\n";
  // A short write counts as failure; the rest is not retried.
  if (socket.write(ask.data(), static_cast<qint64>(ask.size())) != static_cast<qint64>(ask.size())) {
    return HttpFetchOutcome::kSendFailed;
  }
  std::string head;
  // Bytes are read one at a time. A head that reaches kMaxProxyHead without a blank line leaves
  // the loop and is judged by its first bytes like any other head.
  while (head.size() < kMaxProxyHead) {
    char c = 0;
    if (socket.bytesAvailable() > 0 && socket.getChar(&c)) {
      head.push_back(c);
      if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) break;
      continue;
    }
    // Nothing waiting and no longer connected means the proxy closed before ending its head.
    if (socket.state() != QAbstractSocket::ConnectedState) return HttpFetchOutcome::kProxyRefused;
    const bool more = WaitUntil(cancel, overall, [&socket] {
      return socket.bytesAvailable() > 0 || socket.state() != QAbstractSocket::ConnectedState;
    });
    if (!more) return WaitFailure(cancel, HttpFetchOutcome::kTimedOut);
  }
  // "HTTP/1.x 2NN": the tunnel is open.
  const bool open = head.size() >= 12 && head.compare(0, 7, "HTTP/1.") == 0 && head[8] == ' ' && head[9] == '2';
  // For "HTTP/1.1 200 Connection established", index 8 is the space and index 9 the status's first
  // digit '2'. The size check keeps both indices inside the string.
  return open ? HttpFetchOutcome::kAnswered : HttpFetchOutcome::kProxyRefused;
}

}  // namespace

HttpFetchResult FetchHttp(const HttpFetchJob& job, const CancelToken& cancel) {
  // An empty host or port 0 fails before any socket is made, reported as kConnectFailed.
  if (job.host.empty() || job.port == 0) return Ended(HttpFetchOutcome::kConnectFailed);
  // Negative times count as 0, which gives a deadline that has already expired.
  const QDeadlineTimer overall(std::max(job.overall_ms, 0));
  // The connect deadline is the smaller of connect_ms and what is left of overall. For example,
  // connect_ms 10000 with overall_ms 3000 allows about 3000.
  const QDeadlineTimer connect_deadline(std::min<qint64>(std::max(job.connect_ms, 0), overall.remainingTime()));

  // A proxy is used only when both its host and its port are set; either one alone is ignored.
  const bool proxied = !job.proxy_host.empty() && job.proxy_port != 0;
  QTcpSocket socket;
  if (proxied) {
    socket.connectToHost(QString::fromStdString(job.proxy_host), job.proxy_port);
  } else {
    socket.connectToHost(QString::fromStdString(job.host), job.port);
  }
  // The wait ends on connected or on a fall back to unconnected (refused, unreachable); the state
  // check below tells the two apart.
  const bool connected = WaitUntil(cancel, connect_deadline, [&socket] {
    return socket.state() == QAbstractSocket::ConnectedState || socket.state() == QAbstractSocket::UnconnectedState;
  });
  if (!connected || socket.state() != QAbstractSocket::ConnectedState) {
    socket.abort();
    return Ended(WaitFailure(cancel, HttpFetchOutcome::kConnectFailed));
  }

  if (proxied) {
    const HttpFetchOutcome tunnel = OpenTunnel(socket, job, overall, cancel);
    if (tunnel != HttpFetchOutcome::kAnswered) {
      socket.abort();
      return Ended(tunnel);
    }
  }
  const qint64 size = static_cast<qint64>(job.request.size());
  if (socket.write(job.request.data(), size) != size) {
    socket.abort();
    return Ended(HttpFetchOutcome::kSendFailed);
  }
  HttpAnswerReader reader(job.limits);
  std::size_t received = 0;
  if (job.on_received) job.on_received(received);
  // Reading starts at once: a server may answer (and close) before it has
  // read the whole request.
  for (;;) {
    // Buffered bytes are drained before the state is checked, so bytes that arrived just before
    // the peer closed are still fed to the reader.
    if (socket.bytesAvailable() > 0) {
      const QByteArray piece = socket.read(kReadPiece);
      received += static_cast<std::size_t>(piece.size());
      if (job.on_received) job.on_received(received);
      // Complete or failed both end reading; bytes still on the socket are dropped by the abort
      // below.
      if (reader.Feed(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size()))) !=
          HttpAnswerState::kNeedsMore) {
        break;
      }
      continue;
    }
    if (socket.state() != QAbstractSocket::ConnectedState) {
      // Peer closed: Finish tells the reader no more bytes will come, and its state then decides
      // the outcome below.
      reader.Finish();
      break;
    }
    const bool more = WaitUntil(cancel, overall, [&socket] {
      return socket.bytesAvailable() > 0 || socket.state() != QAbstractSocket::ConnectedState;
    });
    if (!more) {
      socket.abort();
      return Ended(WaitFailure(cancel, HttpFetchOutcome::kTimedOut));
    }
  }
  socket.abort();
  HttpFetchResult result;
  // Any state other than kComplete gives kBadAnswer, with the reader's failure and whatever status
  // it parsed.
  if (reader.state() != HttpAnswerState::kComplete) {
    result.outcome = HttpFetchOutcome::kBadAnswer;
    result.failure = reader.failure();
    result.status = reader.status();
    return result;
  }
  result.outcome = HttpFetchOutcome::kAnswered;
  result.status = reader.status();
  result.body = reader.body();
  // A null pointer means the answer had no such header, and location stays empty.
  if (const std::string* location = reader.Header("Location")) result.location = *location;
  return result;
}

std::string HttpHostValue(const std::string& host, quint16 port) {
  return port == 80 ? host : host + ":" + std::to_string(port);
}

std::string HttpHeaderValue(std::string_view text) {
  std::string out;
  for (char c : text) {
    // CR and LF are dropped, not replaced, so "a\r\nb" becomes "ab".
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

}  // namespace zorbit
