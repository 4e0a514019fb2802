#pragma once
// What the other subsystems (buddies, the typed commands, the file share
// and the drawing game) reach of the private messages. The PM subsystem
// implements it; the composition root hands it to each of them.
#include <functional>
#include <string>

namespace zorbit {

class PmPort {
 public:
  // Sends a private message (split when long, the pieces queued).
  virtual void SendPm(const std::string& to, const std::string& from, const std::string& text) = 0;
  // The id messages are sent from.
  virtual std::string OwnId() = 0;
  // "/ping": times a PM to the user's own id.
  virtual void StartPing() = 0;
  // Whether the file share and the drawing game servers are on: only then
  // are their access requests handed off.
  virtual void SetPeerServiceQueries(std::function<bool()> file_share_on, std::function<bool()> drawing_on) = 0;

 protected:
  ~PmPort() = default;
};

}  // namespace zorbit
