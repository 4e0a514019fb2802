#include "protocol/login/web_login_thread.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include "protocol/login/web_login.h"

namespace zorbit {
namespace {

constexpr std::size_t kMaxProxyAnswer = 16 * 1024;

// Reads until `done` says the bytes are complete, the peer closes, the
// deadline passes or `cap` bytes have arrived.
template <typename Done>
std::string ReadUntil(QTcpSocket& socket, int wait_ms, std::size_t cap, Done done) {
  std::string got;
  QDeadlineTimer deadline(wait_ms);
  while (got.size() < cap && !done(got)) {
    if (socket.bytesAvailable() == 0) {
      if (socket.state() != QAbstractSocket::ConnectedState) break;
      const qint64 left = deadline.remainingTime();
      if (left <= 0 || !socket.waitForReadyRead(static_cast<int>(left))) {
        // Closed by the peer or timed out; take what is buffered.
        if (socket.bytesAvailable() == 0) break;
      }
    }
    const QByteArray chunk = socket.read(static_cast<qint64>(cap - got.size()));
    if (chunk.isEmpty() && socket.state() != QAbstractSocket::ConnectedState) break;
    got.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
  }
  return got;
}

bool SendAll(QTcpSocket& socket, const std::string& bytes, int wait_ms) {
  if (socket.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    return false;
  }
  QDeadlineTimer deadline(wait_ms);
  while (socket.bytesToWrite() > 0) {
    const qint64 left = deadline.remainingTime();
    if (left <= 0 || !socket.waitForBytesWritten(static_cast<int>(left))) return false;
  }
  return true;
}

}  // namespace

WebLoginResult RunWebLogin(const WebLoginJob& job) {
  WebLoginResult result;
  bool port_ok = false;
  const int port = QString::fromStdString(job.port_text).toInt(&port_ok);
  if (!port_ok || port <= 0 || port > 65535) return result;

  QTcpSocket socket;
  std::string answer;
  if (job.proxy.enabled) {
    if (job.proxy.port <= 0 || job.proxy.port > 65535) return result;
    socket.connectToHost(QString::fromStdString(job.proxy.address), static_cast<quint16>(job.proxy.port));
    if (!socket.waitForConnected(job.wait_ms)) return result;
    if (!SendAll(socket, BuildWebLoginTunnelRequest(job.host, port), job.wait_ms)) return result;
    const std::string proxy_answer = ReadUntil(socket, job.wait_ms, kMaxProxyAnswer, AnswerHeadComplete);
    if (ProxyAnswerRefuses(proxy_answer)) {
      socket.abort();
      return result;
    }
  } else {
    socket.connectToHost(QString::fromStdString(job.host), static_cast<quint16>(port));
    if (!socket.waitForConnected(job.wait_ms)) return result;
  }
  if (socket.state() == QAbstractSocket::ConnectedState &&
      SendAll(socket,
              BuildWebLoginRequest(job.id, job.host_header.empty() ? job.host : job.host_header,
                                   job.encoded_password),
              job.wait_ms)) {
    answer = ReadUntil(socket, job.wait_ms, job.max_answer_bytes, AnswerHeadComplete);
  }
  socket.abort();

  result.cookie = ParseWebLoginCookie(answer);
  result.success = IsGoodCookie(result.cookie);
  if (!result.success) result.cookie.clear();
  return result;
}

TDHTML_Authenticiation::TDHTML_Authenticiation(WebLoginJob job, QObject* parent)
    : QThread(parent), job_(std::move(job)) {
  qRegisterMetaType<zorbit::WebLoginResult>();
}

void TDHTML_Authenticiation::run() { emit Finished(RunWebLogin(job_)); }

}  // namespace zorbit
