#pragma once
// The drawing game's client side ("Pictionary" window's logic), on the
// user-interface thread with a non-blocking socket: connects, logs in,
// sends strokes (coordinates clamped to the board) and reports the strokes
// the server relays. Widget-free.
#include <QObject>
#include <QTcpSocket>
#include <string>

#include "peer/draw_wire.h"

namespace zorbit {

class DrawClient : public QObject {
  Q_OBJECT
 public:
  explicit DrawClient(QObject* parent = nullptr);

  // "Attempt Connection": the colour goes back to "black".
  void Connect(const std::string& host, quint16 port, const std::string& own_id);
  void Disconnect();
  // One stroke from the board; coordinates outside it are moved onto it.
  void SendStroke(int x1, int y1, int x2, int y2);
  void SetColour(const std::string& colour) { colour_ = colour; }
  const std::string& colour() const { return colour_; }
  bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

 signals:
  void status(const std::string& text);
  void connectEnabled(bool on);
  void stroke(const std::string& name, int x1, int y1, int x2, int y2, const std::string& colour);

 private:
  void Read();

  QTcpSocket socket_;
  DrawClientReader reader_;
  std::string own_id_;
  std::string colour_ = "black";
};

// The pen of a relayed colour word: "red", "green", "blue" (navy),
// "white", anything else black; as 0xRRGGBB.
unsigned DrawPenColour(const std::string& colour);

}  // namespace zorbit
