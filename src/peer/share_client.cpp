/*
 * Implements the requester's blocking transfers, each over a QTcpSocket of its own with Connect
 * and Send as shared helpers. FetchShareList sends the list request and feeds every arriving byte
 * to a ShareListingReader until the sharer closes, reading the descriptor directly through
 * ReadListingBytes to tell a close from a reset. DownloadSharedFile sends the file request, feeds
 * bytes to a ShareHeaderReader until the size is known, checks it against free space, then writes
 * exactly that many body bytes to the part file and renames it into place. The remaining functions
 * compute the paths, deadline and progress-bar scale they use.
 */
#include "peer/share_client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTcpSocket>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>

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
    // The state is checked after each wait of at most kPollMs, so a cancel or the 10-second limit
    // ends the connect within one poll.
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

// What one wait for listing bytes found.
enum class ListArrival { kData, kNothing, kClosed, kReset };

// Waits up to `ms` for bytes of the listing and reads them into `out`. The
// socket is read directly rather than through QTcpSocket, which reports a
// reset (ECONNRESET) as an ordinary close: here a close in order ends the
// listing, a reset makes it an error.
ListArrival ReadListingBytes(QTcpSocket& socket, int ms, std::string* out) {
  const int fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0) return ListArrival::kClosed;
  pollfd watch{fd, POLLIN, 0};
  const int ready = ::poll(&watch, 1, ms);
  // A time-out or an interrupted poll counts as nothing, so the caller polls again and its idle
  // timer keeps running.
  if (ready == 0 || (ready < 0 && errno == EINTR)) return ListArrival::kNothing;
  if (ready < 0) return ListArrival::kReset;
  out->resize(64 * 1024);
  const ssize_t n = ::recv(fd, out->data(), out->size(), MSG_DONTWAIT);
  if (n > 0) {
    out->resize(static_cast<std::size_t>(n));
    return ListArrival::kData;
  }
  out->clear();
  // recv returning 0 is an orderly close; any error other than would-block or interrupt,
  // ECONNRESET among them, counts as a reset.
  if (n == 0) return ListArrival::kClosed;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return ListArrival::kNothing;
  return ListArrival::kReset;
}

}  // namespace

ShareListResult FetchShareList(const ShareListJob& job, const CancelToken& cancel) {
  ShareListResult result;
  QElapsedTimer clock;
  clock.start();
  QTcpSocket socket;
  if (!Connect(socket, job.host, job.port, cancel, &result.error)) return result;
  if (!Send(socket, ShareListRequest())) {
    result.error = socket.errorString().toStdString();
    return result;
  }
  ShareListingReader reader;
  const auto take = [&](std::string_view bytes) {
    if (job.received) *job.received += static_cast<std::int64_t>(bytes.size());
    return reader.Feed(bytes);
  };
  // Bytes the socket took in while the request was written.
  const QByteArray early = socket.readAll();
  // These bytes sit in QTcpSocket's own buffer, which the direct reads below bypass, so they must
  // be taken here first or they would be lost.
  if (!take(std::string_view(early.constData(), static_cast<std::size_t>(early.size())))) {
    result.error = "listing too long";
    return result;
  }
  QElapsedTimer idle;
  idle.start();
  std::string bytes;
  for (;;) {
    if (cancel.Cancelled()) return result;
    const ListArrival got = ReadListingBytes(socket, CancelToken::kPollMs, &bytes);
    if (got == ListArrival::kClosed) break;  // the server closed: the list is whole
    if (got == ListArrival::kReset) {
      result.error = "the connection was reset before the listing ended";
      return result;
    }
    // Only a wait without data counts against timeout_ms, and any data restarts idle; the overall
    // deadline below keeps running either way.
    if (got == ListArrival::kData) {
      idle.restart();
      if (!take(bytes)) {
        result.error = "listing too long";
        return result;
      }
    } else if (idle.elapsed() > job.timeout_ms) {
      result.error = "timed out";
      return result;
    }
    if (clock.elapsed() > job.deadline_ms) {
      result.error = "the listing took too long";
      return result;
    }
  }
  result.names = reader.Finish();
  result.ok = !reader.failed();
  if (!result.ok) result.error = "listing too long";
  return result;
}

std::int64_t DownloadDeadline::ForSize(std::uint64_t size) const {
  // At most 2^40 bytes/s, so the remainder times 1000 below cannot overflow.
  const std::uint64_t rate =
      static_cast<std::uint64_t>(std::clamp<std::int64_t>(slowest_bytes_per_s, 1, std::int64_t{1} << 40));
  const std::uint64_t ceiling = static_cast<std::uint64_t>(std::max<std::int64_t>(0, ceiling_ms));
  const std::uint64_t floor = static_cast<std::uint64_t>(std::max<std::int64_t>(0, floor_ms));
  // Whole seconds first, so size * 1000 cannot overflow.
  const std::uint64_t seconds = size / rate;
  // With the defaults a 700 MB file (734003200 bytes) at 16384 bytes/s is 44800 s, so body_ms is
  // 44800000 and the deadline 45400000 ms, about 12.6 hours, under the 86400000 ceiling; more
  // whole seconds than ceiling / 1000 take the ceiling directly.
  const std::uint64_t body_ms = seconds > ceiling / 1000 ? ceiling : seconds * 1000 + (size % rate) * 1000 / rate;
  return static_cast<std::int64_t>(std::min(ceiling, floor + std::min(body_ms, ceiling)));
}

std::optional<std::uint64_t> FreeSpaceIn(const std::string& folder) {
  const QStorageInfo storage(Q(folder));
  // Nullopt makes DownloadSharedFile skip its free-space check.
  if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0) return std::nullopt;
  return static_cast<std::uint64_t>(storage.bytesAvailable());
}

ProgressBarScale ScaleProgress(std::uint64_t size, std::uint64_t received) {
  // Sizes up to 1024 use bytes; above that the unit starts at KiB and doubles while the count
  // would exceed INT_MAX, so a size of 2^62 ends with a unit of 2^32 and a maximum of 2^30.
  std::uint64_t unit = size <= 1024 ? 1 : 1024;
  while (size / unit > static_cast<std::uint64_t>(INT_MAX)) unit *= 2;
  ProgressBarScale out;
  out.maximum = static_cast<int>(size / unit);
  out.position = static_cast<int>(std::min<std::uint64_t>(received / unit, static_cast<std::uint64_t>(out.maximum)));
  return out;
}

std::string PartPathFor(const std::string& folder, const std::string& listed) {
  const std::string path = DownloadPathFor(folder, listed);
  // The suffix matches the part file DownloadSharedFile opens.
  return path.empty() ? path : path + ".$$$";
}

std::string DownloadPathFor(const std::string& folder, const std::string& listed) {
  const std::string name = SafeDownloadName(listed);
  if (name.empty()) return {};
  const QString root = QDir::cleanPath(QFileInfo(Q(folder)).absoluteFilePath());
  const QString path = QDir::cleanPath(root + QLatin1Char('/') + Q(name));
  // The cleaned path must lie strictly below the folder, so a name that cleans to the folder
  // itself or to a path outside it gives "".
  if (!path.startsWith(root + QLatin1Char('/'))) return {};
  const QByteArray b = path.toLocal8Bit();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

DownloadResult DownloadSharedFile(const DownloadJob& job, const CancelToken& cancel) {
  DownloadResult result;
  QElapsedTimer clock;
  clock.start();
  const std::string final_path = DownloadPathFor(job.downloads_folder, job.name);
  if (final_path.empty()) {
    result.outcome = DownloadResult::kBadName;
    return result;
  }
  QDir().mkpath(Q(job.downloads_folder));
  QTcpSocket socket;
  // Capping the read buffer at 1 MiB keeps QTcpSocket from buffering far more than each read below
  // takes.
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
  // Until the header arrives the deadline is header_ms; ForSize then replaces it, both measured
  // from the start of clock.
  std::int64_t deadline_ms = job.deadline.header_ms;
  const auto fail = [&](DownloadResult::Outcome why) {
    result.outcome = why;
    if (part.isOpen()) {
      part.close();
      // A cancelled download leaves nothing behind; other failures keep
      // their part until the client ends.
      if (why == DownloadResult::kCancelled) part.remove();
    }
    return result;
  };
  QElapsedTimer idle;
  idle.start();
  while (!have_header || body < size) {
    if (cancel.Cancelled()) return fail(DownloadResult::kCancelled);
    if (clock.elapsed() > deadline_ms) return fail(DownloadResult::kTooSlow);
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(CancelToken::kPollMs)) {
      // A closed connection with nothing buffered is kRefused before the header and kTruncated
      // after it.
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
    if (job.progress) job.progress->received.fetch_add(bytes.size());
    std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!have_header) {
      std::string_view rest;
      const auto status = header.Feed(data, &rest);
      if (status == ShareHeaderReader::kNeedMore) continue;
      if (status == ShareHeaderReader::kBad) return fail(DownloadResult::kBadHeader);
      have_header = true;
      size = header.size();
      result.size = size;
      if (job.progress) job.progress->size.store(static_cast<std::int64_t>(size));
      // Refused before anything is written when it would not fit.
      const auto free = job.free_space ? job.free_space(job.downloads_folder) : FreeSpaceIn(job.downloads_folder);
      if (free) {
        // For example with 100 MiB free the usable space is 36 MiB after the 64 MiB reserve, so a
        // 40 MiB file is kTooBig; an unknown free space skips the check.
        result.free = *free > kDownloadReserveBytes ? *free - kDownloadReserveBytes : 0;
        if (size > result.free) return fail(DownloadResult::kTooBig);
      }
      deadline_ms = job.deadline.ForSize(size);
      if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(DownloadResult::kWriteFailed);
      // Bytes after the header beyond the announced size are discarded, so body never exceeds size
      // and the loop ends exactly at it.
      data = rest.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(rest.size(), size)));
    }
    if (!data.empty() && part.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size()))
      return fail(DownloadResult::kWriteFailed);
    body += data.size();
  }
  socket.abort();
  if (!part.flush()) return fail(DownloadResult::kWriteFailed);
  part.close();
  // An existing file under the final name is removed first, since QFile::rename does not overwrite
  // and would fail.
  QFile::remove(Q(final_path));
  if (!QFile::rename(part.fileName(), Q(final_path))) return fail(DownloadResult::kWriteFailed);
  result.outcome = DownloadResult::kDone;
  result.path = final_path;
  return result;
}

}  // namespace zorbit
