#pragma once
// The login conversation's connection port on the real connections
// (ConnectionManager), and the wiring of the YMSG login answer.
#include <functional>
#include <string>

#include "protocol/connection/connection_manager.h"
#include "protocol/connection/packet_log.h"
#include "protocol/login/login_ports.h"

namespace zorbit {

class LoginSession;

class ConnectionLoginPort : public LoginConnection {
 public:
  ConnectionLoginPort(ConnectionManager& connections, PacketLog& log)
      : connections_(connections), log_(log) {}

  // The room session's join request (`RequestJoinRoom`). Without one, the
  // join packet of the active mode is sent as it is.
  void SetJoinRoom(std::function<void(const std::string&)> join) { join_ = std::move(join); }

  void Connect(ConnectionMode mode, const ConnectRequest& request) override;
  void SendPacket(std::string_view bytes) override;
  void WriteRaw(std::string_view bytes) override;
  void PrepareLogin() override;
  SessionId& Session() override { return connections_.session(); }
  void RequestJoinRoom(const std::string& room) override;

 private:
  ConnectionManager& connections_;
  PacketLog& log_;
  std::function<void(const std::string&)> join_;
};

// Hands the YMSG answer to the login request from `connections` to `session`.
void AttachLoginSession(ConnectionManager& connections, LoginSession& session);

}  // namespace zorbit
