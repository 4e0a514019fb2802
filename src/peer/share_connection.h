#pragma once
// One connection of the file share server as plain logic: bytes in, what to
// do out. The socket side (share_server.h) writes the reply and streams the
// file; tests drive this object without sockets.
#include <cstdint>
#include <string>
#include <string_view>

#include "peer/share_wire.h"

namespace zorbit {

struct ShareReply {
  enum Action {
    kWait,      // the request is not whole yet
    kSendList,  // send `bytes`, then close
    kSendFile,  // send `bytes` (the header), then `size` bytes of `path`, then close
    kClose,     // a bad or unknown request: close without data
  } action = kWait;
  std::string bytes;
  std::string path;
  std::string name;
  std::uint64_t size = 0;
};

class ShareConnection {
 public:
  // The longest request read before giving up.
  static constexpr std::size_t kMaxRequest = 3 + kMaxShareName + 1;

  explicit ShareConnection(std::string shared_folder) : folder_(std::move(shared_folder)) {}
  // Bytes from the peer; after a reply other than kWait the connection is
  // done and further bytes get kClose.
  ShareReply Feed(std::string_view bytes);

 private:
  std::string folder_;
  std::string buffered_;
  bool done_ = false;
};

}  // namespace zorbit
