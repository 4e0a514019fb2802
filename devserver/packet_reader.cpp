/*
 * Drains a socket into its connection's buffer and cuts whole frames off the front, one at a time.
 * The buffer is looked up again before each frame, because a handler may drop the connection.
 */
#include "devserver/packet_reader.h"

namespace zorbit::devserver {

void ReadPackets(QTcpSocket* socket, WireProtocol protocol, std::size_t max_input,
                 const std::function<std::string*()>& buffer,
                 const std::function<void(const Frame&, const std::string& packet)>& handle) {
  std::string* in = buffer();
  if (!in) return;
  const QByteArray data = socket->readAll();
  in->append(data.constData(), static_cast<std::size_t>(data.size()));
  if (in->size() > max_input) {
    socket->abort();
    return;
  }
  while ((in = buffer())) {
    const Frame f = NextFrame(protocol, *in);
    if (f.status == FrameStatus::kNeedMore) return;
    if (f.status == FrameStatus::kNoPacket) {
      // Not this protocol: nothing more is read from this connection.
      if (in->size() >= 4) socket->abort();
      return;
    }
    // The frame is copied out and erased before `handle` runs, so a handler that writes to the
    // buffer cannot see it again.
    const std::string packet = in->substr(0, f.length);
    in->erase(0, f.length);
    handle(f, packet);
  }
}

}  // namespace zorbit::devserver
