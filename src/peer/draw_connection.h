#pragma once
// One connection of the drawing server as plain logic: bytes in, lines for
// the sender and for everyone out. The socket side (draw_server.h) writes
// them; tests drive this object without sockets.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "peer/draw_wire.h"

namespace zorbit {

// The login names in use, compared without regard to letter case.
class DrawNames {
 public:
  bool Claim(const std::string& name);
  void Release(const std::string& name);

 private:
  std::set<std::string> lower_;
};

class DrawConnection {
 public:
  struct Output {
    std::vector<std::string> reply;      // lines to this connection
    std::vector<std::string> broadcast;  // lines to every logged-in connection
    bool close = false;                  // close after writing `reply`
  };

  explicit DrawConnection(DrawNames& names) : names_(names) {}
  ~DrawConnection();
  DrawConnection(const DrawConnection&) = delete;
  DrawConnection& operator=(const DrawConnection&) = delete;

  Output Feed(std::string_view bytes);
  bool logged_in() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  void Line(std::string_view line, Output& out);

  DrawNames& names_;
  DrawLineReader reader_;
  std::string name_;
  bool closed_ = false;
};

}  // namespace zorbit
