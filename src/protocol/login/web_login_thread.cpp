#include "protocol/login/web_login_thread.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include "protocol/login/web_login.h"

namespace zorbit {
namespace {

constexpr std::size_t kMaxProxyAnswer = 16 * 1024;

// Reads until `done` says the bytes are complete, the peer closes, the
// deadline passes, `cancel` is set or `cap` bytes have arrived.
template <typename Done>
std::string ReadUntil(QTcpSocket& socket, const CancelToken& cancel, int wait_ms, std::size_t cap, Done done) {
  std::string got;
  const QDeadlineTimer deadline(wait_ms);
  while (got.size() < cap && !done(got)) {
    if (socket.bytesAvailable() == 0) {
      if (socket.state() != QAbstractSocket::ConnectedState) break;
      WaitUntil(cancel, deadline, [&socket] {
        return socket.bytesAvailable() > 0 || socket.state() != QAbstractSocket::ConnectedState;
      });
      // Closed by the peer, timed out or cancelled; take what is buffered.
      if (socket.bytesAvailable() == 0) break;
    }
    const QByteArray chunk = socket.read(static_cast<qint64>(cap - got.size()));
    if (chunk.isEmpty() && socket.state() != QAbstractSocket::ConnectedState) break;
    got.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
  }
  return got;
}

bool SendAll(QTcpSocket& socket, const CancelToken& cancel, const std::string& bytes, int wait_ms) {
  if (socket.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    return false;
  }
  return WaitUntil(cancel, QDeadlineTimer(wait_ms), [&socket] {
           return socket.bytesToWrite() == 0 || socket.state() != QAbstractSocket::ConnectedState;
         }) &&
         socket.bytesToWrite() == 0;
}

// Connects (looking the name up without blocking the wait) within `wait_ms`.
bool ConnectTo(QTcpSocket& socket, const CancelToken& cancel, const std::string& host, int port, int wait_ms) {
  socket.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
  WaitUntil(cancel, QDeadlineTimer(wait_ms), [&socket] {
    return socket.state() == QAbstractSocket::ConnectedState || socket.state() == QAbstractSocket::UnconnectedState;
  });
  return socket.state() == QAbstractSocket::ConnectedState;
}

}  // namespace

WebLoginResult RunWebLogin(const WebLoginJob& job, const CancelToken& cancel) {
  WebLoginResult result;
  bool port_ok = false;
  const int port = QString::fromStdString(job.port_text).toInt(&port_ok);
  if (!port_ok || port <= 0 || port > 65535) return result;

  QTcpSocket socket;
  std::string answer;
  if (job.proxy.enabled) {
    if (job.proxy.port <= 0 || job.proxy.port > 65535) return result;
    if (!ConnectTo(socket, cancel, job.proxy.address, job.proxy.port, job.wait_ms)) return result;
    if (!SendAll(socket, cancel, BuildWebLoginTunnelRequest(job.host, port), job.wait_ms)) return result;
    const std::string proxy_answer = ReadUntil(socket, cancel, job.wait_ms, kMaxProxyAnswer, AnswerHeadComplete);
    if (ProxyAnswerRefuses(proxy_answer)) {
      socket.abort();
      return result;
    }
  } else {
    if (!ConnectTo(socket, cancel, job.host, port, job.wait_ms)) return result;
  }
  if (socket.state() == QAbstractSocket::ConnectedState &&
      SendAll(socket, cancel,
              BuildWebLoginRequest(job.id, job.host_header.empty() ? job.host : job.host_header,
                                   job.encoded_password),
              job.wait_ms)) {
    answer = ReadUntil(socket, cancel, job.wait_ms, job.max_answer_bytes, AnswerHeadComplete);
  }
  socket.abort();

  result.cookie = ParseWebLoginCookie(answer);
  result.success = IsGoodCookie(result.cookie);
  if (!result.success) result.cookie.clear();
  return result;
}

TDHTML_Authenticiation::TDHTML_Authenticiation(QObject* parent) : QObject(parent) {
  qRegisterMetaType<zorbit::WebLoginResult>();
}

TDHTML_Authenticiation::~TDHTML_Authenticiation() = default;

bool TDHTML_Authenticiation::Start(WebLoginJob job) {
  if (Running()) return false;
  jobs_.Start(std::move(job), &RunWebLogin, [this](JobOutcome<WebLoginResult> outcome) {
    if (!outcome.ok()) qWarning("Web login failed: %s", outcome.error.c_str());
    emit Finished(outcome.result);
  });
  return true;
}

}  // namespace zorbit

#include "moc_web_login_thread.cpp"
