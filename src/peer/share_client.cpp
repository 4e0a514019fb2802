#include "peer/share_client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include "peer/share_wire.h"

namespace zorbit {
namespace {

QString Q(const std::string& s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }

// Connects within 10 s; false on failure, cancel or time-out.
bool Connect(QTcpSocket& socket, const std::string& host, std::uint16_t port, const CancelToken& cancel,
             std::string* error) {
  socket.connectToHost(Q(host), port);
  QElapsedTimer clock;
  clock.start();
  while (socket.state() != QAbstractSocket::ConnectedState) {
    if (cancel.Cancelled() || clock.elapsed() > 10000 || socket.state() == QAbstractSocket::UnconnectedState) {
      *error = socket.errorString().toStdString();
      return false;
    }
    socket.waitForConnected(CancelToken::kPollMs);
  }
  return true;
}

bool Send(QTcpSocket& socket, const std::string& bytes) {
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(1000)) return false;
  return true;
}

}  // namespace

ShareListResult FetchShareList(const ShareListJob& job, const CancelToken& cancel) {
  ShareListResult result;
  QTcpSocket socket;
  if (!Connect(socket, job.host, job.port, cancel, &result.error)) return result;
  if (!Send(socket, ShareListRequest())) {
    result.error = socket.errorString().toStdString();
    return result;
  }
  ShareListingReader reader;
  QElapsedTimer idle;
  idle.start();
  for (;;) {
    if (cancel.Cancelled()) return result;
    if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(CancelToken::kPollMs)) {
      const QByteArray bytes = socket.readAll();
      if (job.received) *job.received += bytes.size();
      idle.restart();
      if (!reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        result.error = "listing too long";
        return result;
      }
      continue;
    }
    if (socket.state() != QAbstractSocket::ConnectedState) break;  // the server closed: the list is whole
    if (idle.elapsed() > job.timeout_ms) {
      result.error = "timed out";
      return result;
    }
  }
  result.names = reader.Finish();
  result.ok = !reader.failed();
  return result;
}

std::string DownloadPathFor(const std::string& folder, const std::string& listed) {
  const std::string name = SafeDownloadName(listed);
  if (name.empty()) return {};
  const QString root = QDir::cleanPath(QFileInfo(Q(folder)).absoluteFilePath());
  const QString path = QDir::cleanPath(root + QLatin1Char('/') + Q(name));
  if (!path.startsWith(root + QLatin1Char('/'))) return {};
  const QByteArray b = path.toLocal8Bit();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

DownloadResult DownloadSharedFile(const DownloadJob& job, const CancelToken& cancel) {
  DownloadResult result;
  const std::string final_path = DownloadPathFor(job.downloads_folder, job.name);
  if (final_path.empty()) {
    result.outcome = DownloadResult::kBadName;
    return result;
  }
  QDir().mkpath(Q(job.downloads_folder));
  QTcpSocket socket;
  socket.setReadBufferSize(1 << 20);
  if (!Connect(socket, job.host, job.port, cancel, &result.error)) {
    result.outcome = cancel.Cancelled() ? DownloadResult::kCancelled : DownloadResult::kConnectFailed;
    return result;
  }
  if (job.progress) job.progress->connected = true;
  const std::string asked = SafeDownloadName(job.name);
  if (!Send(socket, ShareFileRequest(asked))) {
    result.outcome = DownloadResult::kConnectFailed;
    return result;
  }
  QFile part(Q(final_path + ".$$$"));
  ShareHeaderReader header(asked.size());
  bool have_header = false;
  std::uint64_t size = 0;
  std::uint64_t body = 0;
  const auto fail = [&](DownloadResult::Outcome why) {
    result.outcome = why;
    if (part.isOpen()) part.close();
    return result;
  };
  QElapsedTimer idle;
  idle.start();
  while (!have_header || body < size) {
    if (cancel.Cancelled()) return fail(DownloadResult::kCancelled);
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(CancelToken::kPollMs)) {
      if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
        return fail(have_header ? DownloadResult::kTruncated : DownloadResult::kRefused);
      if (idle.elapsed() > job.idle_timeout_ms) return fail(DownloadResult::kTimedOut);
      continue;
    }
    // Never read past the announced size.
    const qint64 want = have_header ? static_cast<qint64>(std::min<std::uint64_t>(size - body, 1 << 20)) : 4096;
    const QByteArray bytes = socket.read(want);
    if (bytes.isEmpty()) continue;
    idle.restart();
    job.progress->received.fetch_add(bytes.size());
    std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!have_header) {
      std::string_view rest;
      const auto status = header.Feed(data, &rest);
      if (status == ShareHeaderReader::kNeedMore) continue;
      if (status == ShareHeaderReader::kBad) return fail(DownloadResult::kBadHeader);
      have_header = true;
      size = header.size();
      job.progress->size.store(static_cast<std::int64_t>(size));
      if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(DownloadResult::kWriteFailed);
      data = rest.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(rest.size(), size)));
    }
    if (!data.empty() && part.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size()))
      return fail(DownloadResult::kWriteFailed);
    body += data.size();
  }
  socket.abort();
  if (!part.flush()) return fail(DownloadResult::kWriteFailed);
  part.close();
  QFile::remove(Q(final_path));
  if (!QFile::rename(part.fileName(), Q(final_path))) return fail(DownloadResult::kWriteFailed);
  result.outcome = DownloadResult::kDone;
  result.path = final_path;
  result.size = size;
  return result;
}

}  // namespace zorbit
