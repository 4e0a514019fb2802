#pragma once
// `LogPacket`: the one tap that every sent packet and every received chunk
// handed to a dispatcher passes. The packet viewer subscribes while it is
// open; with no subscriber a call costs one test of an empty list.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbit {

enum class PacketDirection { kOutgoing = 0, kIncoming = 1 };

class PacketLog {
 public:
  using Subscriber = std::function<void(std::string_view bytes, PacketDirection)>;

  // Returns an id for Unsubscribe.
  int Subscribe(Subscriber subscriber);
  void Unsubscribe(int id);
  bool HasSubscribers() const { return !subscribers_.empty(); }

  // Passes the bytes to every subscriber, in the order they subscribed. A
  // subscriber may unsubscribe (itself or another) while being called.
  void LogPacket(std::string_view bytes, PacketDirection direction);

 private:
  std::vector<std::pair<int, Subscriber>> subscribers_;
  int next_id_ = 1;
};

}  // namespace zorbit
