#pragma once
// The server end of a flood benchmark: a loopback listener whose thread
// accepts one client, writes the given bytes as fast as the socket takes
// them and keeps the connection open until the peer is destroyed; and the
// server's room-message packet.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

// Service 168 with the room, the sender and the text.
inline std::string YmsgRoomPacket(const std::string& sender, const std::string& text) {
  const std::string payload = std::string("104\xC0\x80Lobby:1\xC0\x80") + "109\xC0\x80" + sender +
                              "\xC0\x80" "117\xC0\x80" + text + "\xC0\x80";
  auto be16 = [](std::size_t n) {
    return std::string{static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)};
  };
  return std::string("YMSG\x00\x0B\x00\x00", 8) + be16(payload.size()) + be16(168) +
         std::string(8, '\0') + payload;
}

// Listens on 127.0.0.1; the thread accepts one client, writes the flood and
// keeps the connection open until told to stop.
class FloodPeer {
 public:
  explicit FloodPeer(std::string bytes) : bytes_(std::move(bytes)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      const int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) return;
      for (std::size_t at = 0; at < bytes_.size();) {
        const ssize_t n = ::send(c, bytes_.data() + at, bytes_.size() - at, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ::close(c);
    });
  }
  ~FloodPeer() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    thread_.join();
    ::close(listen_);
  }
  quint16 port() const { return port_; }

 private:
  std::string bytes_;
  int listen_ = -1;
  quint16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

