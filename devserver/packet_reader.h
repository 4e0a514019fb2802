#pragma once
// The read loop of the bundled server's YCHT and CRVN chat ports: appends
// what a socket has to its connection's buffer and hands each whole packet
// on, one at a time.
#include <QTcpSocket>

#include <cstddef>
#include <functional>
#include <string>

#include "protocol/packet_frame.h"

namespace zorbit::devserver {

// `buffer` finds the connection's input buffer, and is asked again after
// every packet because a handler may end the connection (it then returns
// nullptr). More than `max_input` unread bytes, or bytes that are not a
// packet of `protocol`, abort the connection.
void ReadPackets(QTcpSocket* socket, WireProtocol protocol, std::size_t max_input,
                 const std::function<std::string*()>& buffer,
                 const std::function<void(const Frame&, const std::string& packet)>& handle);

}  // namespace zorbit::devserver
