#pragma once
// The connections of the bundled server's YCHT and CRVN chat ports: the
// read loop, which appends what a socket has to its connection's buffer and
// hands each whole packet on, one at a time, and the table of connections
// (socket -> a Conn with its input buffer `in` and logged-in `id`).
#include <QTcpSocket>

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "devserver/room_model.h"
#include "protocol/packet_frame.h"

namespace zorbit::devserver {

// `buffer` finds the connection's input buffer, and is asked again after
// every packet because a handler may end the connection (it then returns
// nullptr). More than `max_input` unread bytes, or bytes that are not a
// packet of `protocol`, abort the connection.
void ReadPackets(QTcpSocket* socket, WireProtocol protocol, std::size_t max_input,
                 const std::function<std::string*()>& buffer,
                 const std::function<void(const Frame&, const std::string& packet)>& handle);

// The input buffer of `socket`'s connection; nullptr once it is gone.
template <class Conn>
std::string* InputOf(std::map<QTcpSocket*, Conn>& conns, QTcpSocket* socket) {
  const auto it = conns.find(socket);
  return it == conns.end() ? nullptr : &it->second.in;
}

// Forgets a closed connection and takes its user out of the rooms.
template <class Conn>
void DropConnection(std::map<QTcpSocket*, Conn>& conns, RoomModel& rooms, QTcpSocket* socket) {
  const auto it = conns.find(socket);
  if (it == conns.end()) return;
  const std::string id = it->second.id;
  conns.erase(it);
  socket->deleteLater();
  if (!id.empty()) rooms.Leave(id);
}

}  // namespace zorbit::devserver
