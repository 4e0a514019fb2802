/*
 * Adapts ConnectionManager to the login conversation's connection port, mostly by forwarding; raw
 * writes, login preparation and room joins add their own steps.
 */
#include "protocol/login/connection_login_port.h"

#include "protocol/login/login_session.h"
#include "protocol/packet_builders.h"

namespace zorbit {

void ConnectionLoginPort::Connect(ConnectionMode mode, const ConnectRequest& request) {
  connections_.Connect(mode, LoginDetails{request.own_id, request.password, request.cookie, request.room});
}

void ConnectionLoginPort::SendPacket(std::string_view bytes) { connections_.SendPacket(bytes); }

void ConnectionLoginPort::WriteRaw(std::string_view bytes) {
  QTcpSocket& socket = connections_.socket(connections_.mode());
  // Nothing is written or logged for empty bytes or a socket that is not connected. A raw write is
  // logged but bypasses SendPacket.
  if (bytes.empty() || socket.state() != QAbstractSocket::ConnectedState) return;
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  log_.LogPacket(bytes, PacketDirection::kOutgoing);
}

void ConnectionLoginPort::PrepareLogin() {
  // `PendingInput` is emptied by Connect, which starts every new stream.
  connections_.set_conn_state(ConnectionManager::kLoginSent);
  connections_.dhtml().disconnectFromHost();
}

void ConnectionLoginPort::RequestJoinRoom(const std::string& room) {
  // A room session's join, when set, takes precedence over sending the bare join packet.
  if (join_) {
    join_(room);
    return;
  }
  connections_.SendPacket(BuildJoinRoom(connections_.Context(), room));
}

void AttachLoginSession(ConnectionManager& connections, LoginSession& session) {
  // The handler keeps a reference, so `session` must outlive its use by `connections`.
  connections.SetLoginAnswerHandler([&session](std::string_view bytes) { session.OnLoginAnswer(bytes); });
}

}  // namespace zorbit
