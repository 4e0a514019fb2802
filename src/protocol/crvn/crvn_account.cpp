/*
 * Runs one account operation over a short TCP connection and judges the bytes that come back.
 * WithAccountDefaults fills empty create-account fields before the packet is built.
 * RunCrvnAccountJob connects, sends the ready-made packet and collects the answer; the connect
 * wait and the read wait share one overall deadline. JudgeAccountAnswer then turns that result
 * into the verdict the user sees, reading the answer as one CRVN frame and looking at its keys 100
 * and 200. The result struct is the only thing passed from the worker step to the judging step.
 */
#include "protocol/crvn/crvn_account.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QString>
#include <QTcpSocket>

#include "protocol/crvn_pairs.h"
#include "protocol/packet_frame.h"

namespace zorbit {
namespace {

// Fills a field only when it is empty, so a field that holds only blanks keeps them.
void Default(std::string& field, const char* value) {
  if (field.empty()) field = value;
}

}  // namespace

CrvnAccount WithAccountDefaults(CrvnAccount account) {
  Default(account.gender, "U");
  Default(account.location, "Not Specified");
  Default(account.age, "0");
  Default(account.email, "Not Specified");
  Default(account.home_page, "Not Secified");
  return account;
}

CrvnAccountResult RunCrvnAccountJob(const CrvnAccountJob& job, const CancelToken& cancel) {
  CrvnAccountResult result;
  // Started before connecting, so connect time comes out of the same budget: with overall_ms 20000
  // and a 7000 ms connect, about 13000 ms remain for reading.
  const QDeadlineTimer overall(job.overall_ms);
  QTcpSocket socket;
  socket.connectToHost(QString::fromStdString(job.host), job.port);
  // The connect wait uses the smaller of connect_ms and what is left of the overall time. It also
  // ends when the socket falls back to unconnected, which is how a refused connection stops the
  // wait early.
  WaitUntil(cancel, QDeadlineTimer(std::min<qint64>(job.connect_ms, overall.remainingTime())), [&] {
    return socket.state() == QAbstractSocket::ConnectedState || socket.state() == QAbstractSocket::UnconnectedState;
  });
  // Any state other than connected here (refused, still connecting at the deadline, cancelled)
  // leaves connected false and the answer empty.
  if (socket.state() != QAbstractSocket::ConnectedState) return result;
  result.connected = true;
  socket.write(job.packet.data(), static_cast<qint64>(job.packet.size()));
  // Read until the server closes, the answer grows too long, the deadline
  // passes or the job is cancelled.
  WaitUntil(cancel, overall, [&] {
    // Reads at most one byte past the limit, so an over-long answer shows up without being
    // buffered: with 16384 bytes already read, room is 1, and that next byte ends the wait.
    const qint64 room = static_cast<qint64>(kMaxAccountAnswer + 1 - result.answer.size());
    const QByteArray data = socket.read(room);
    result.answer.append(data.constData(), static_cast<std::size_t>(data.size()));
    if (result.answer.size() > kMaxAccountAnswer) return true;
    // Done only when the peer has closed and nothing is left buffered, so bytes that arrived just
    // before the close are still read.
    return socket.state() == QAbstractSocket::UnconnectedState && socket.bytesAvailable() == 0;
  });
  // An over-long answer never counts as closed by the server, even when the peer did close, so the
  // judge rejects it as unreadable.
  result.closed_by_server = socket.state() == QAbstractSocket::UnconnectedState &&
                            result.answer.size() <= kMaxAccountAnswer;
  // Trimmed after the flag is set, so the stored answer keeps at most kMaxAccountAnswer bytes.
  if (result.answer.size() > kMaxAccountAnswer) result.answer.resize(kMaxAccountAnswer);
  // abort drops the connection at once without flushing, whatever state the wait ended in.
  socket.abort();
  return result;
}

AccountVerdict JudgeAccountAnswer(const CrvnAccountResult& result) {
  if (!result.connected) return {false, account_text::kUnableToConnect};
  if (result.answer.empty()) return {false, account_text::kNoAnswer};
  // The pairs are read only from the first frame.length bytes, so any bytes after that frame are
  // ignored.
  const Frame frame = NextFrame(WireProtocol::kCrvn, result.answer);
  // A cut-off answer, or one the server did not close after, is rejected before any key is read.
  if (!result.closed_by_server || frame.status != FrameStatus::kWhole)
    return {false, account_text::kBadAnswer};
  const CrvnPairs pairs(CrvnPayload(std::string_view(result.answer).substr(0, frame.length)));
  const std::string ok = pairs.Get("100");
  // Key 100 decides first: an "OK" prefix means success, and any other non-empty text is a refusal
  // shown as it is. Key 200 is looked at only when key 100 is empty or missing.
  if (ok.starts_with("OK")) return {true, ok};
  if (!ok.empty()) return {false, account_text::kRefusedPrefix + ok};
  const std::string error = pairs.Get("200");
  if (!error.empty()) return {false, account_text::kRefusedPrefix + error};
  return {false, account_text::kBadAnswer};
}

}  // namespace zorbit
