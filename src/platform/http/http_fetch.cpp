#include "platform/http/http_fetch.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>

namespace zorbit {
namespace {

constexpr qint64 kReadPiece = 64 * 1024;

HttpFetchResult Ended(HttpFetchOutcome outcome) {
  HttpFetchResult r;
  r.outcome = outcome;
  return r;
}

// Why a wait ended without its condition.
HttpFetchOutcome WaitFailure(const CancelToken& cancel, HttpFetchOutcome otherwise) {
  return cancel.Cancelled() ? HttpFetchOutcome::kCancelled : otherwise;
}

}  // namespace

HttpFetchResult FetchHttp(const HttpFetchJob& job, const CancelToken& cancel) {
  if (job.host.empty() || job.port == 0) return Ended(HttpFetchOutcome::kConnectFailed);
  const QDeadlineTimer overall(std::max(job.overall_ms, 0));
  const QDeadlineTimer connect_deadline(std::min<qint64>(std::max(job.connect_ms, 0), overall.remainingTime()));

  QTcpSocket socket;
  socket.connectToHost(QString::fromStdString(job.host), job.port);
  const bool connected = WaitUntil(cancel, connect_deadline, [&socket] {
    return socket.state() == QAbstractSocket::ConnectedState || socket.state() == QAbstractSocket::UnconnectedState;
  });
  if (!connected || socket.state() != QAbstractSocket::ConnectedState) {
    socket.abort();
    return Ended(WaitFailure(cancel, HttpFetchOutcome::kConnectFailed));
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
    if (socket.bytesAvailable() > 0) {
      const QByteArray piece = socket.read(kReadPiece);
      received += static_cast<std::size_t>(piece.size());
      if (job.on_received) job.on_received(received);
      if (reader.Feed(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size()))) !=
          HttpAnswerState::kNeedsMore) {
        break;
      }
      continue;
    }
    if (socket.state() != QAbstractSocket::ConnectedState) {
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
  if (reader.state() != HttpAnswerState::kComplete) {
    result.outcome = HttpFetchOutcome::kBadAnswer;
    result.failure = reader.failure();
    result.status = reader.status();
    return result;
  }
  result.outcome = HttpFetchOutcome::kAnswered;
  result.status = reader.status();
  result.body = reader.body();
  return result;
}

std::string HttpHostValue(const std::string& host, quint16 port) {
  return port == 80 ? host : host + ":" + std::to_string(port);
}

std::string HttpHeaderValue(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

}  // namespace zorbit
