/*
 * Drives the drawing game's client connection on one QTcpSocket. Connect resets the colour, the
 * login id and the line reader, then dials the host; on connect the LOGIN line goes out.
 * SendStroke writes DRAW lines with clamped coordinates, and each readyRead feeds the reader.
 * Every relayed stroke is emitted, and the read's last line becomes the status. Disconnects and
 * errors turn the connect control back on through connectEnabled.
 */
#include "peer/draw_client.h"

#include "platform/text_search.h"

namespace zorbit {

DrawClient::DrawClient(QObject* parent) : QObject(parent) {
  // Caps how many unread bytes the socket holds.
  socket_.setReadBufferSize(256 * 1024);
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    // Strokes are small and wanted at once.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit status("Connected!");
    // own_id_ is set in Connect before dialling, so the login carries the id of the current
    // attempt.
    const std::string login = "LOGIN " + own_id_ + "\r\n";
    socket_.write(login.data(), static_cast<qint64>(login.size()));
  });
  connect(&socket_, &QTcpSocket::disconnected, this, [this] {
    emit status("Disconnected");
    emit connectEnabled(true);
  });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    // A remote close also fires disconnected, which reports it, so this avoids a second message.
    if (e == QAbstractSocket::RemoteHostClosedError) return;  // the disconnect says it
    emit status("Error Code: " + std::to_string(static_cast<int>(e)));
    emit connectEnabled(true);
  });
  connect(&socket_, &QTcpSocket::readyRead, this, &DrawClient::Read);
}

void DrawClient::Connect(const std::string& host, quint16 port, const std::string& own_id) {
  emit connectEnabled(false);
  colour_ = "black";
  own_id_ = own_id;
  // A fresh reader drops any partial line or failed state left from the previous connection.
  reader_ = DrawClientReader();
  // Any earlier connection is cut at once rather than closed gracefully before the new dial.
  socket_.abort();
  socket_.connectToHost(QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size())).trimmed(), port);
}

void DrawClient::Disconnect() { socket_.abort(); }

void DrawClient::SendStroke(int x1, int y1, int x2, int y2) {
  // Strokes made while not connected are dropped, not queued.
  if (!connected()) return;
  const Stroke s{ClampToBoard(x1), ClampToBoard(y1), ClampToBoard(x2), ClampToBoard(y2), colour_};
  const std::string line = DrawStrokeLine(s) + "\r\n";
  socket_.write(line.data(), static_cast<qint64>(line.size()));
}

void DrawClient::Read() {
  const QByteArray bytes = socket_.readAll();
  const DrawClientReader::Read read =
      reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  for (const RelayedStroke& r : read.strokes) {
    const Stroke& s = r.stroke;
    emit stroke(r.name, s.x1, s.y1, s.x2, s.y2, s.colour);
  }
  // Only the last line of a read is shown; earlier lines of the same read are overwritten.
  if (!read.last.empty()) emit status(read.last);
  // After an over-long line the reader stays failed, so the connection is cut.
  if (!read.ok) socket_.abort();
}

unsigned DrawPenColour(const std::string& colour) {
  const std::string c = markup::LowerAscii(colour);
  if (c == "red") return 0xFF0000;
  if (c == "green") return 0x008000;
  if (c == "blue") return 0x000080;
  if (c == "white") return 0xFFFFFF;
  // Any unknown or empty colour word gives a black pen.
  return 0x000000;
}

}  // namespace zorbit

#include "moc_draw_client.cpp"
